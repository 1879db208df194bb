#pragma once

namespace vellumo {

// vellumo --send-outbox: one run of the outbox sender without any window. Each
// message that stays gets a line on standard error; the exit code is 0 only
// when no message stays in any outbox.
int SendOutboxCommand();

} // namespace vellumo
