/*
 * Checks OutboxReportNotice, which turns an outbox run's report and whether the user asked for the
 * run into a notice text and a warning flag. Each case pairs a report with the expected text.
 * Unasked runs show only failures not told before, while asked runs always say something.
 */
#include "mail/outbox_report_text.h"

#include <gtest/gtest.h>

using namespace vellumo;

namespace {

TEST(OutboxReportNotice, TellsFailuresOnceAndEverythingWhenAsked)
{
    // The last field is told: down is a failure the user has not heard of yet, and downAgain is
    // the same failure already told.
    const messaging::OutboxFailure down{QStringLiteral("Work"), QStringLiteral("smtp.example.org:587"),
                                   QStringLiteral("Connection refused"), false};
    messaging::OutboxFailure downAgain = down;
    downAgain.told = true;
    const QString failureLead = QStringLiteral("These emails could not be sent and stay in the outbox. They are "
                                               "tried again at the next start and with Menu > Send Outbox.\n\n");
    struct Case {
        const char* what;
        messaging::OutboxReport report;
        bool asked;
        QString text;
        bool warning;
    };
    // Reports are written positionally as sent count, waiting count, busy flag and failures.
    // Identical failures fold into one line with a count. A told failure is dropped unless asked,
    // and then the sent count follows after a blank line.
    const Case cases[] = {
        {"nothing happened", {}, false, QString(), false},
        {"sent unasked", {2, 0, false, {}}, false, QString(), false},
        {"new failure", {0, 0, false, {down}}, false, failureLead + "Work (smtp.example.org:587): Connection refused", true},
        {"same failures, two mails", {0, 0, false, {down, down}}, false,
         failureLead + "Work (smtp.example.org:587): Connection refused (2 emails)", true},
        {"heard already", {0, 0, false, {downAgain}}, false, QString(), false},
        {"heard already, but asked", {1, 0, false, {downAgain}}, true,
         failureLead + "Work (smtp.example.org:587): Connection refused\n\n1 email sent.", true},
        {"asked, all sent", {3, 0, false, {}}, true, QStringLiteral("3 emails sent."), false},
        {"asked, nothing there", {}, true, QStringLiteral("The outbox is empty."), false},
        {"asked, some wait without a transport", {0, 1, false, {}}, true,
         QStringLiteral("1 email waits in the outbox of an account without a Transport in accounts.ini."), true},
        {"busy unasked", {0, 0, true, {}}, false, QString(), false},
        {"busy asked", {0, 0, true, {}}, true,
         QStringLiteral("Another Vellumo is sending the outbox just now. Please try again in a moment."), true},
    };
    // A warning is expected exactly where failures are shown, where mail waits without a
    // transport, or where an asked run found another sender busy.
    for (const Case& c : cases) {
        const OutboxNotice notice = OutboxReportNotice(c.report, c.asked);
        EXPECT_EQ(notice.text, c.text) << c.what;
        EXPECT_EQ(notice.warning, c.warning) << c.what;
    }
}

} // namespace
