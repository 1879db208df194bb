#pragma once

#include "platform/dialog_base.h"
#include "tests/support/modal_driver.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

namespace vellumo::test {

// Runs the screen modally twice, ended once by a click on its caption's OK and
// once by Return: both end it with OK, no window manager needed.
template <class Screen>
void ExpectCaptionOkAndReturnClose()
{
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Return" : "OK");
        Screen screen;
        ModalDriver driver([&](QWidget* modal) {
            if (byKey) {
                QTest::keyClick(modal, Qt::Key_Return);
            } else {
                auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("CaptionOk"));
                ASSERT_TRUE(ok);
                EXPECT_TRUE(ok->isVisible());
                QTest::mouseClick(ok, Qt::LeftButton);
            }
            if (modal->isVisible()) {
                ADD_FAILURE() << "still open";
                ModalDriver::CloseAllModals();
            }
        });
        EXPECT_EQ(screen.DoModal(), int(IDOK));
    }
}

} // namespace vellumo::test
