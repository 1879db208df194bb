/*
 * Cancellation is checked before the deadline, so a run both cancelled and out of time reads as
 * cancelled.
 */
#include "messaging/send_limits.h"

namespace vellumo::messaging {

QString SendLimits::StopReason() const
{
    if (Cancelled())
        return QStringLiteral("cancelled when the program ended");
    if (deadline.hasExpired())
        return QStringLiteral("not sent: this run's time limit was reached");
    return {};
}

} // namespace vellumo::messaging
