#include "platform/worker_queue.h"

#include <QCoreApplication>
#include <QEvent>

namespace vellumo {

WorkerQueue::WorkerQueue(QObject* parent) : QObject(parent)
{
    // One at a time: jobs on the same files never overtake one another.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

WorkerQueue::~WorkerQueue()
{
    m_pool.clear();
    m_pool.waitForDone();
}

void WorkerQueue::Finish()
{
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void WorkerQueue::Answered()
{
    if (--m_nPending == 0)
        emit Idle();
}

} // namespace vellumo
