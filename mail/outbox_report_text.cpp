/*
 * Turns an outbox sender's report into text for the user: failure lines merged when their text is
 * identical, and a notice whose content depends on whether the user asked for the run.
 */
#include "mail/outbox_report_text.h"

#include <QStringList>

namespace vellumo {

namespace {

QString Emails(int count)
{
    // Singular only for exactly one: Emails(1) is "1 email", Emails(0) is "0 emails".
    return count == 1 ? QStringLiteral("1 email") : QStringLiteral("%1 emails").arg(count);
}

} // namespace

QStringList OutboxFailureLines(const messaging::OutboxReport& report)
{
    QStringList lines;
    QList<int> counts;
    for (const messaging::OutboxFailure& failure : report.failures) {
        const QString line = failure.where.isEmpty()
            ? QStringLiteral("%1: %2").arg(failure.account, failure.reason)
            : QStringLiteral("%1 (%2): %3").arg(failure.account, failure.where, failure.reason);
        // Failures whose account, server and reason give the same text share one line, kept in
        // first-seen order; counts runs parallel to lines.
        const qsizetype at = lines.indexOf(line);
        if (at < 0) {
            lines << line;
            counts << 1;
        } else {
            ++counts[at];
        }
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Three identical failures become one line ending in " (3 emails)"; a failure seen once
        // gets no count.
        if (counts[i] > 1)
            lines[i] += QStringLiteral(" (%1)").arg(Emails(counts[i]));
    }
    return lines;
}

OutboxNotice OutboxReportNotice(const messaging::OutboxReport& report, bool asked)
{
    if (report.busy) {
        if (!asked)
            return {};
        return {QStringLiteral("Another Vellumo is sending the outbox just now. Please try again in a moment."), true};
    }
    // When the run was not asked for, only a failure the user has not yet been told of makes the
    // notice worth showing.
    bool news = asked;
    for (const messaging::OutboxFailure& failure : report.failures)
        news = news || !failure.told;
    if (!news)
        return {};
    QStringList parts;
    if (!report.failures.empty()) {
        parts << QStringLiteral("These emails could not be sent and stay in the outbox. "
                                "They are tried again at the next start and with Menu > Send Outbox.");
        parts << OutboxFailureLines(report).join(u'\n');
    }
    if (asked && report.sent > 0)
        parts << QStringLiteral("%1 sent.").arg(Emails(report.sent));
    if (asked && report.waiting > 0)
        parts << QStringLiteral("%1 %2 in the outbox of an account without a Transport in accounts.ini.")
                     .arg(Emails(report.waiting), report.waiting == 1 ? QStringLiteral("waits") : QStringLiteral("wait"));
    // Reached only when asked: an unasked notice gets this far only with a failure, which has
    // already added a part.
    if (parts.isEmpty())
        parts << QStringLiteral("The outbox is empty.");
    // A warning whenever something stays in an outbox, failed or waiting for a transport.
    return {parts.join(QStringLiteral("\n\n")), !report.failures.empty() || report.waiting > 0};
}

} // namespace vellumo
