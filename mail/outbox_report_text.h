#pragma once

#include "messaging/outbox_report.h"

#include <QString>
#include <QStringList>

namespace vellumo {

// What the user is told after a run of the outbox sender.
struct OutboxNotice {
    QString text;         // empty: nothing to tell
    bool warning = false; // something stays in an outbox
};

// After a run the user asked for, how it went whatever it was; after one the
// program started itself, only failures the user has not heard of yet. One
// line per account, server and reply, however many messages share it.
OutboxNotice OutboxReportNotice(const messaging::OutboxReport& report, bool asked);

// The failure lines alone, "Account (server): reply", one per distinct failure.
QStringList OutboxFailureLines(const messaging::OutboxReport& report);

} // namespace vellumo
