// The tests' own driver of modal screens: a failing test must end, not hang.
#include "tests/support/modal_driver.h"

#include <QDialog>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using vellumo::test::ModalDriver;

namespace {

int g_result = -1;

// A screen that opens only after the driver gave up on it, as a slow build's
// Send To screen does under load; g_result is how the screen ended.
void OpenAfterTheDriverGaveUp()
{
    ModalDriver driver([](QWidget*) {}, 50);
    QTest::qWait(300);
    QDialog late;
    late.setModal(true);
    g_result = late.exec();
}

TEST(ModalDriverTest, AScreenThatOpensAfterTheTimeoutIsClosedAndTheTestFails)
{
    EXPECT_NONFATAL_FAILURE(OpenAfterTheDriverGaveUp(), "no modal window opened within 50 ms");
    EXPECT_EQ(g_result, int(QDialog::Rejected));
}

} // namespace
