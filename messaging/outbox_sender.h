#pragma once

#include "messaging/outbox_report.h"

#include <QObject>
#include <atomic>

class QThread;

namespace vellumo::messaging {

// Runs SendOutbox on a worker thread, so the screen never waits on the network,
// and reports on the thread that made it.
class OutboxSender : public QObject {
    Q_OBJECT
public:
    explicit OutboxSender(QString mailRoot, QObject* parent = nullptr);
    ~OutboxSender() override;

    // Starts a run unless one is under way; then one more follows it, so a
    // message put into the outbox meanwhile is not left waiting. `asked`: the
    // user asked for this run and hears how it went, whatever it was.
    void Start(bool asked);
    // Breaks off a run under way (its message stays in the outbox) and waits for it.
    void Stop();

signals:
    void Finished(const vellumo::messaging::OutboxReport& report, bool asked);

private:
    void RunDone(const OutboxReport& report);

    QString m_mailRoot;
    std::atomic<bool> m_cancel{false};
    QThread* m_thread = nullptr;
    bool m_asked = false;
    bool m_again = false;
    bool m_againAsked = false;
};

} // namespace vellumo::messaging
