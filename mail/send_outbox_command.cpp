/*
 * Runs the outbox sender once from the command line under a deadline and reports the result as
 * plain text: problems on standard error, the sent count on standard output.
 */
#include "mail/send_outbox_command.h"

#include "mail/outbox_report_text.h"
#include "messaging/mail_store.h"
#include "messaging/outbox_run.h"

#include <QStringList>
#include <cstdio>

namespace vellumo {

int SendOutboxCommand()
{
    messaging::SendLimits limits;
    // The deadline starts counting here, so the ten-minute limit covers the whole run.
    limits.deadline = QDeadlineTimer(kSendOutboxLimitMs);
    const messaging::OutboxReport report = messaging::SendOutbox(messaging::MailStore::DeviceMailRoot(), limits);
    // A run refused because another instance is sending prints no count.
    if (report.busy) {
        std::fputs("vellumo: another Vellumo is sending the outbox\n", stderr);
        return 1;
    }
    for (const QString& line : OutboxFailureLines(report))
        std::fprintf(stderr, "vellumo: %s\n", qPrintable(line));
    if (report.waiting > 0)
        std::fprintf(stderr, "vellumo: %d wait in the outbox of an account without a Transport\n", report.waiting);
    std::printf("%d sent\n", report.sent);
    return report.failures.empty() && report.waiting == 0 ? 0 : 1;
}

} // namespace vellumo
