/*
 * Resolves a session's accounts as message stores. GetMsgStoresTable gives one row per account,
 * with an entry identifier built from its folder name. OpenMsgStore turns such an identifier back
 * into that account, makes sure its Maildir tree exists under the mail root, and returns a
 * MsgStore on it.
 */
#include "platform/messaging/mapi_session.h"

#include "platform/messaging/entry_id.h"
#include "platform/messaging/maildir.h"
#include "platform/messaging/messaging_log.h"

#include <QFile>
#include <algorithm>

namespace vellumo::mapi {

MapiSession::MapiSession(QString mailRoot, std::vector<MailAccount> accounts)
    : m_mailRoot(std::move(mailRoot)), m_accounts(std::move(accounts))
{
}

HRESULT MapiSession::GetMsgStoresTable(ULONG /*flags*/, std::unique_ptr<MapiTable>* table) const
{
    RowSet rows;
    for (const MailAccount& a : m_accounts) {
        rows.push_back({UnicodeProp(PR_DISPLAY_NAME_W, a.displayName),
                        BinaryProp(PR_ENTRYID, StoreEntryId(a.folderName)),
                        BoolProp(PR_DEFAULT_STORE, a.isDefault)});
    }
    *table = std::make_unique<MapiTable>(std::move(rows));
    return S_OK;
}

HRESULT MapiSession::OpenMsgStore(ULONG /*uiParam*/, const QByteArray& entryId, const QUuid* /*iid*/, ULONG flags,
                                  std::unique_ptr<MsgStore>* store) const
{
    QString folder;
    if (!ParseStoreEntryId(entryId, &folder))
        return MAPI_E_INVALID_ENTRYID;
    // Only a listed account is opened: the identifier is looked up, never used as a path.
    const auto it = std::find_if(m_accounts.begin(), m_accounts.end(),
                                 [&](const MailAccount& a) { return a.folderName == folder; });
    if (it == m_accounts.end())
        return MAPI_E_NOT_FOUND;

    const QString storePath = m_mailRoot + u'/' + it->folderName;
    QString error;
    // Each pass creates the store's own Maildir before the subfolder, so both Outbox and Sent sit
    // inside it; the first failure ends the open with MAPI_E_DISK_ERROR, and folders made earlier
    // stay.
    for (FolderKind kind : {FolderKind::Outbox, FolderKind::SentItems}) {
        const Maildir sub(storePath + u'/' + FolderSubdir(kind));
        if (!Maildir(storePath).Create(&error) || !sub.Create(&error)) {
            qCWarning(lcMessaging) << "cannot open the store" << it->displayName << ":" << error;
            return MAPI_E_DISK_ERROR;
        }
        // Maildir++ marks its subfolders so that readers treat them as folders.
        QFile mark(sub.Path() + QStringLiteral("/maildirfolder"));
        if (!mark.exists())
            mark.open(QIODevice::WriteOnly);
    }
    // Without either flag the store is read-only, and MsgStore::OpenEntry then refuses MAPI_MODIFY
    // on its folders.
    const bool writable = (flags & (MAPI_BEST_ACCESS | MAPI_MODIFY)) != 0;
    *store = std::make_unique<MsgStore>(*it, storePath, writable);
    return S_OK;
}

} // namespace vellumo::mapi
