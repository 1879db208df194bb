/*
 * Polls from a zero-interval timer for a newly opened modal window and hands the first one the
 * filter accepts to the step, just once. The timer fires inside whatever nested loop the modal
 * window is running, so the step acts while that window is still waiting. The timeout only stops
 * the search; it does not stop the polling.
 */
#include "tests/support/modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

namespace vellumo::test {

ModalDriver::ModalDriver(Step step, int timeoutMs) : ModalDriver([](QWidget*) { return true; }, std::move(step), timeoutMs)
{
}

ModalDriver::ModalDriver(Filter filter, Step step, int timeoutMs)
    : m_filter(std::move(filter)), m_step(std::move(step)), m_timeoutMs(timeoutMs),
      m_before(QApplication::activeModalWidget())
{
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_clock.start();
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

void ModalDriver::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    const bool opened = modal && modal != m_before && modal->isVisible();
    if (m_timedOut) {
        // Too late for the step: the window would wait for it for ever.
        if (opened)
            CloseAllModals();
        return;
    }
    if (opened && m_filter(modal)) {
        // The timer stops before the step runs, so a step that opens a modal window of its own is
        // not polled again.
        m_timer.stop();
        m_ran = true;
        m_step(modal);
        if (::testing::Test::HasFatalFailure())
            CloseAllModals();
        return;
    }
    // Past the timeout, the failure is reported once. Later polls then only close any window that
    // opens, until the driver is disarmed or destroyed.
    if (m_clock.elapsed() > m_timeoutMs) {
        m_timedOut = true;
        ADD_FAILURE() << "no modal window opened within " << m_timeoutMs << " ms";
    }
}

void ModalDriver::CloseAllModals()
{
    // Each reject ends one nested loop; the loops unwind once control returns.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isModal() && dialog->isVisible())
            dialog->reject();
    }
}

} // namespace vellumo::test
