/*
 * Shows the real message box over main windows of five sizes, from 176x220 to 640x480, with three
 * texts each, and checks where the box lands and what it shows. ModalDriver captures the box's
 * frame and text while it is open and closes it with Escape; the frame is then compared with
 * DeviceScreenRect.
 */
#include "platform/device_screen.h"
#include "platform/message_box.h"
#include "tests/support/gui_wait.h"
#include "tests/support/modal_driver.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace vellumo;
using vellumo::test::ModalDriver;

namespace {

// The real message box over a main window of each size class: it keeps inside
// the window, its text wrapped rather than cut.
TEST(MessageBoxTest, FitsInsideTheMainWindowAtEverySize)
{
    const QString texts[] = {
        QStringLiteral("This email has been put into the outbox of Local Mail"),
        QStringLiteral("Are your sure to delete this page?"),
        QStringLiteral("The PDF name cannot be \".\" or \"..\" and cannot contain any of the characters "
                       "\\ / : * ? \" < > | or control characters. Please specify another PDF name!"),
    };
    for (const QSize size : {QSize(176, 220), QSize(240, 268), QSize(240, 320), QSize(480, 640), QSize(640, 480)}) {
        QWidget screen;
        screen.resize(size);
        screen.move(300, 40);
        screen.show();
        ASSERT_EVENTUALLY(screen.isVisible());
        SetDeviceScreen(&screen, nullptr);
        for (const QString& text : texts) {
            // The longest text is taller than the smallest screen, wrapped or not.
            const bool mustFitHeight = size.height() > 220 || &text != &texts[2];
            SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height() << ": " << text.toStdString());
            QRect box;
            QString shown;
            ModalDriver driver([&](QWidget* modal) {
                box = modal->frameGeometry();
                shown = qobject_cast<QMessageBox*>(modal)->text();
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            MessageBox(nullptr, text, QStringLiteral("Vellumo"), MB_YESNO | MB_ICONEXCLAMATION);
            // Without this the box and text would stay empty and the checks below would prove
            // nothing.
            ASSERT_TRUE(driver.Ran());
            const QRect screenRect = DeviceScreenRect();
            EXPECT_TRUE(box.left() >= screenRect.left() && box.right() <= screenRect.right())
                << "box " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
            if (mustFitHeight) {
                EXPECT_TRUE(screenRect.contains(box)) << "box " << box.x() << "," << box.y() << " " << box.width() << "x"
                                                      << box.height();
            }
            // Every character is there; only line breaks were added.
            static const QRegularExpression space(QStringLiteral("\\s"));
            // Whitespace is stripped from both sides, so wrapping that swaps spaces for line
            // breaks still compares equal.
            EXPECT_EQ(QString(shown).remove(space), QString(text).remove(space));
        }
        // Unregistered before the screen widget is destroyed at the end of this pass.
        SetDeviceScreen(nullptr, nullptr);
    }
}

} // namespace
