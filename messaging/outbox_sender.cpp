/*
 * Keeps at most one worker thread running SendOutbox and queues one follow-up run for requests
 * made meanwhile. The worker posts its report back to this object's thread, where RunDone reaps
 * the thread.
 */
#include "messaging/outbox_sender.h"

#include "messaging/outbox_run.h"

#include <QThread>

namespace vellumo::messaging {

OutboxSender::OutboxSender(QString mailRoot, QObject* parent) : QObject(parent), m_mailRoot(std::move(mailRoot))
{
    qRegisterMetaType<OutboxReport>();
}

OutboxSender::~OutboxSender()
{
    Stop();
}

void OutboxSender::Start(bool asked)
{
    if (m_thread) {
        m_again = true;
        // Later requests fold into a single follow-up run, which counts as asked if any of them
        // was.
        m_againAsked = m_againAsked || asked;
        return;
    }
    m_asked = asked;
    m_cancel = false;
    QThread* thread = QThread::create([this] {
        const OutboxReport report = SendOutbox(m_mailRoot, SendLimits{&m_cancel});
        QThread* self = QThread::currentThread();
        // Stop may have reaped this thread and a new run may have started, so the pointer is
        // compared.
        QMetaObject::invokeMethod(this, [this, self, report] {
            // A run that Stop already waited for reports nothing.
            if (m_thread == self)
                RunDone(report);
        }, Qt::QueuedConnection);
    });
    m_thread = thread;
    thread->start();
}

void OutboxSender::RunDone(const OutboxReport& report)
{
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // Read before Start can overwrite m_asked for the follow-up run.
    const bool asked = m_asked;
    if (m_again) {
        m_again = false;
        const bool againAsked = m_againAsked;
        m_againAsked = false;
        Start(againAsked);
    }
    emit Finished(report, asked);
}

void OutboxSender::Stop()
{
    if (!m_thread)
        return;
    m_cancel = true;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_again = false;
    m_againAsked = false;
}

} // namespace vellumo::messaging
