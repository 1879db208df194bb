#pragma once

#include "mail/mail_request.h"
#include "messaging/mail_store.h"
#include "messaging/outbox_sender.h"

#include <memory>
#include <span>

namespace vellumo {

// The screens list at most this many accounts.
constexpr int MAX_MAIL_ACCOUNTS = 10;

// The program's gateway to mail: lists the accounts and puts one message with
// a file attached into an account's outbox, from where the outbox sender hands
// it to the account's transport. Reports through return values only.
class CMailSession {
public:
    CMailSession() = default;
    ~CMailSession();
    CMailSession(const CMailSession&) = delete;
    CMailSession& operator=(const CMailSession&) = delete;

    // The accounts' display names in accounts.ini order, at most names.size();
    // the count stored (0 when the accounts cannot be read).
    int ListAccounts(std::span<QString> names);
    // True only when the message is in the account's outbox. The sender then
    // starts on it (when the program has an event loop to hear back on). False
    // with the reason, for the user, when nothing was put there.
    bool SendMail(const MailRequest& request, QString* reason = nullptr);

    // The steps the two operations are made of.
    // Reads the accounts afresh; they are held until Close.
    bool Open(QString* error = nullptr);
    // The account named exactly `account`, else the first whose name contains it.
    bool SelectAccount(const QString& account);
    void Close();

    const messaging::MailStore* Store() const { return m_pStore.get(); }
    const messaging::MailAccount* Account() const { return m_pAccount; }

    // The outbox sender of this run, made on first use.
    messaging::OutboxSender* Sender();

private:
    // Builds the message and puts it into the outbox; the session stays open.
    bool Submit(const MailRequest& request, QString* reason);

    std::unique_ptr<messaging::MailStore> m_pStore;
    const messaging::MailAccount* m_pAccount = nullptr;
    std::unique_ptr<messaging::OutboxSender> m_pSender;
};

// The process-wide facade, made on first use.
CMailSession* GetMailSession();
// Stops the outbox sender (a transfer under way is broken off; its message
// stays in the outbox) and destroys the facade.
void ReleaseMailSession();

} // namespace vellumo
