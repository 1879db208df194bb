#pragma once

#include <QtGlobal>

namespace vellumo {

// How long one --send-outbox run may take: a cron job or timer must not pile up
// behind a server that answers slowly.
constexpr qint64 kSendOutboxLimitMs = 10 * 60 * 1000;

// vellumo --send-outbox: one run of the outbox sender without any window, for
// at most kSendOutboxLimitMs. Each message that stays gets a line on standard
// error; the exit code is 0 only when no message stays in any outbox.
int SendOutboxCommand();

} // namespace vellumo
