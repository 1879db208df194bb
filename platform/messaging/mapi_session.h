#pragma once

#include "platform/messaging/mail_account.h"
#include "platform/messaging/mapi_table.h"
#include "platform/messaging/msg_store.h"

#include <memory>

namespace vellumo::mapi {

// A logged-on session: the accounts of <root>/Mail as message stores.
class MapiSession {
public:
    MapiSession(QString mailRoot, std::vector<MailAccount> accounts);

    // One row per store, in the order of accounts.ini: PR_DISPLAY_NAME_W,
    // PR_ENTRYID, PR_DEFAULT_STORE. Strings are always Unicode.
    HRESULT GetMsgStoresTable(ULONG flags, std::unique_ptr<MapiTable>* table) const;
    // Opens a store by its entry identifier, making its Maildir tree (the
    // store's own folder, .Outbox and .Sent) where missing. MAPI_BEST_ACCESS
    // (or MAPI_MODIFY) opens it for writing.
    HRESULT OpenMsgStore(ULONG uiParam, const QByteArray& entryId, const QUuid* iid, ULONG flags,
                         std::unique_ptr<MsgStore>* store) const;

    const QString& MailRoot() const { return m_mailRoot; }

private:
    QString m_mailRoot;
    std::vector<MailAccount> m_accounts;
};

} // namespace vellumo::mapi
