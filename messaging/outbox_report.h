#pragma once

#include <QMetaType>
#include <QString>
#include <vector>

namespace vellumo::messaging {

// A message that stays in an outbox, and why.
struct OutboxFailure {
    QString account;    // the account's display name
    QString where;      // the server or program it went to
    QString reason;     // the server's reply or what went wrong
    bool told = false;  // the same reason stood at an earlier try, so the user has heard it
};

// What one run over the outboxes did.
struct OutboxReport {
    int sent = 0;
    int waiting = 0;    // messages of accounts that have no transport
    bool busy = false;  // another process was sending; nothing was tried
    std::vector<OutboxFailure> failures;
};

} // namespace vellumo::messaging

Q_DECLARE_METATYPE(vellumo::messaging::OutboxReport)
