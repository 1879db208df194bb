#pragma once

#include "messaging/mail_account.h"
#include "messaging/maildir.h"
#include "messaging/outgoing_mail.h"

#include <vector>

namespace vellumo::messaging {

// The accounts of <mail root>/accounts.ini, each a Maildir++ store
// "<mail root>/<folder>" with the subfolders .Outbox and .Sent.
class MailStore {
public:
    explicit MailStore(QString mailRoot);

    // <device root>/Mail.
    static QString DeviceMailRoot();

    // Reads the accounts (the file is written with one local account when missing).
    bool Load(QString* error);
    const std::vector<MailAccount>& Accounts() const { return m_accounts; }

    // The account named exactly `name`, else the first whose name contains it
    // (the first of all for an empty name); null when there is none.
    const MailAccount* FindAccount(const QString& name) const;

    Maildir Outbox(const MailAccount& account) const;
    Maildir Sent(const MailAccount& account) const;
    // Makes the store and its two folders where missing.
    bool Open(const MailAccount& account, QString* error) const;

    // Writes the message into the account's outbox. Refused when a header text
    // (sender, recipient, subject, file name) holds a line break.
    bool Deliver(const MailAccount& account, const OutgoingMail& mail, QString* deliveredPath, QString* error) const;

    // Why an outbox message could not be sent, kept beside the outbox as one
    // small file per message; empty when none is noted.
    QString Failure(const MailAccount& account, const QString& messagePath) const;
    bool NoteFailure(const MailAccount& account, const QString& messagePath, const QString& reason) const;
    void ForgetFailure(const MailAccount& account, const QString& messagePath) const;

private:
    QString FailurePath(const MailAccount& account, const QString& messagePath) const;

    QString m_mailRoot;
    std::vector<MailAccount> m_accounts;
};

} // namespace vellumo::messaging
