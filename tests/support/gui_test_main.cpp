#include <QApplication>
#include <gtest/gtest.h>

// GUI tests share one application object, as the program does.
int main(int argc, char** argv)
{
    // Test listing runs outside CTest's environment too: never ask for a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
