/*
 * Lists the sender accounts the screens offer, leaving out the text-message store and sorting the
 * rest.
 */
#include "mail/sender_accounts.h"

#include "mail/mail_session.h"

#include <algorithm>

namespace vellumo {

namespace {
// The messaging store of text messages can't send a PDF.
const QString kSmsStore = QStringLiteral("SMS");
} // namespace

QStringList SenderAccountNames(CMailSession& session)
{
    // ListAccounts fills at most this many, so accounts after the tenth in accounts.ini are never
    // offered.
    QString names[MAX_MAIL_ACCOUNTS];
    const int count = session.ListAccounts(names);
    QStringList accounts;
    for (int i = 0; i < count; ++i) {
        // Compared exactly, case included.
        if (names[i] != kSmsStore)
            accounts << names[i];
    }
    std::stable_sort(accounts.begin(), accounts.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return accounts;
}

} // namespace vellumo
