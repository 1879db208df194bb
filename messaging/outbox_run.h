#pragma once

#include "messaging/outbox_report.h"
#include "messaging/send_limits.h"

namespace vellumo::messaging {

// Files this program left in a Maildir's tmp/ are taken for dead after this
// long (the Maildir convention's 36 hours) and removed.
constexpr qint64 kStaleTmpSeconds = 36 * 3600;

// Hands every outbox message of every account with a transport to that
// transport, and moves each sent one to the account's .Sent folder (cur/,
// flag S). A message that cannot be sent stays in the outbox with its reason
// noted. Only one process runs this at a time; another finds `busy`.
// Stale files of ours in the folders' tmp/ are removed first. The limits
// break off a transfer under way (its message stays in the outbox, noted
// "cancelled" when the program ends); a server that stayed silent is not tried
// again in the run, and what the run's time limit leaves stays, noted so.
OutboxReport SendOutbox(const QString& mailRoot, const SendLimits& limits);

} // namespace vellumo::messaging
