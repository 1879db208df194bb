#pragma once

#include "mail/mail_request.h"
#include "platform/messaging/mapi_runtime.h"

#include <memory>
#include <optional>
#include <span>

namespace vellumo {

// The screens list at most this many accounts.
constexpr int MAX_MAIL_ACCOUNTS = 10;

// The program's gateway to messaging: lists the accounts and puts one message
// with a file attached into an account's outbox. Reports through return values only.
class CMailSession {
public:
    CMailSession() = default;
    ~CMailSession();
    CMailSession(const CMailSession&) = delete;
    CMailSession& operator=(const CMailSession&) = delete;

    // The display names of the message stores in store-table order, at most
    // names.size(); the count stored (0 when logon or the store table fails).
    int ListAccounts(std::span<QString> names);
    // True only when the message was submitted into the account's outbox.
    bool SendMail(const MailRequest& request);

    // The steps the two operations are made of.
    bool Initialize();
    void Uninitialize();
    bool Logon();
    // The first store whose display name contains `account` (any store for an
    // empty name); without a name, the default store.
    bool OpenStore(const std::optional<QString>& account, mapi::ULONG openFlags);
    int GetStoreNames(std::span<QString> names);
    // The folder named by the store property `tag`; with `cache` it becomes the outbox held.
    std::shared_ptr<mapi::MapiFolder> OpenStoreFolder(mapi::ULONG tag, bool cache);
    std::shared_ptr<mapi::MapiFolder> OpenOutbox(bool cache);
    void Close();

    mapi::MapiSession* Session() const { return m_pSession.get(); }
    mapi::MsgStore* Store() const { return m_pStore.get(); }
    const std::shared_ptr<mapi::MapiFolder>& Outbox() const { return m_pOutbox; }
    mapi::ULONG OpenFlags() const { return m_ulOpenFlags; }

private:
    std::unique_ptr<mapi::MapiSession> m_pSession;
    std::unique_ptr<mapi::MsgStore> m_pStore;
    std::shared_ptr<mapi::MapiFolder> m_pOutbox;
    mapi::ULONG m_ulOpenFlags = 0;
};

// The process-wide facade, made on first use.
CMailSession* GetMailSession();
// Stops messaging and destroys the facade.
void ReleaseMailSession();

} // namespace vellumo
