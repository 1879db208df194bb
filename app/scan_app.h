#pragma once

#include <QApplication>
#include <QSize>

namespace vellumo {

class RegistryHive;

// The application object: runs the main screen, and the program ends with it.
class CScanApp : public QApplication {
    Q_OBJECT
public:
    CScanApp(int& argc, char** argv, QSize clientSize, const RegistryHive& hive);

    // Runs the main screen modally; returns false, so the program ends after it.
    bool InitInstance();

private:
    QSize m_clientSize;
    const RegistryHive& m_hive;
};

} // namespace vellumo
