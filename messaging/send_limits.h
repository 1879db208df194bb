#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <atomic>

namespace vellumo::messaging {

// How long a run over the outboxes may wait, and what ends it early: a server
// silent for `silenceMs` is given up on (and not tried again in that run), the
// whole run ends at `deadline`, and `cancel` (the program ends) stops it at once.
struct SendLimits {
    const std::atomic<bool>* cancel = nullptr;
    qint64 silenceMs = 60000;
    QDeadlineTimer deadline{QDeadlineTimer::Forever};

    bool Cancelled() const { return cancel && cancel->load(); }
    // Why the run must stop now, in words for the message that stays; empty
    // while it may go on.
    QString StopReason() const;
};

} // namespace vellumo::messaging
