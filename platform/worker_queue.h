#pragma once

#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>

namespace vellumo {

// Long work off the window's thread: jobs run one after another on a worker
// thread of the queue's own, and each job's answer runs on the thread that
// made the queue, in the order the jobs were given. Nothing here waits on the
// work but Finish.
class WorkerQueue : public QObject {
    Q_OBJECT
public:
    explicit WorkerQueue(QObject* parent = nullptr);
    // Jobs not started yet are dropped; the one under way ends first, its
    // answer dropped with the queue.
    ~WorkerQueue() override;

    // `work` runs on the worker and gives a result; `answer` takes it on this
    // queue's thread. The work must touch no widget and nothing the window's
    // thread changes meanwhile: it works on what it was given.
    template <typename Work, typename Answer>
    void Run(Work work, Answer answer)
    {
        ++m_nPending;
        m_pool.start([this, work = std::move(work), answer = std::move(answer)]() mutable {
            auto result = std::make_shared<decltype(work())>(work());
            QMetaObject::invokeMethod(this, [this, answer = std::move(answer), result]() mutable {
                answer(std::move(*result));
                Answered();
            }, Qt::QueuedConnection);
        });
    }

    // How many jobs have not been answered yet.
    int Pending() const { return m_nPending; }
    // Waits for every job and gives their answers now: what the work wrote is
    // never left without its answer (at exit).
    void Finish();

signals:
    // The last job given so far was answered.
    void Idle();

private:
    void Answered();

    QThreadPool m_pool;
    int m_nPending = 0;
};

} // namespace vellumo
