/*
 * Represents one account's store. The constructor fixes its properties, including entry
 * identifiers for its Outbox and Sent folders. A caller reads these with GetProps and passes them
 * back to OpenEntry to get a MapiFolder on that Maildir subfolder.
 */
#include "platform/messaging/msg_store.h"

#include "platform/messaging/entry_id.h"

namespace vellumo::mapi {

MsgStore::MsgStore(MailAccount account, QString storePath, bool writable)
    : m_account(std::move(account)), m_storePath(std::move(storePath)), m_writable(writable)
{
    m_props.SetProps({UnicodeProp(PR_DISPLAY_NAME_W, m_account.displayName),
                      BinaryProp(PR_ENTRYID, StoreEntryId(m_account.folderName)),
                      BoolProp(PR_DEFAULT_STORE, m_account.isDefault),
                      BinaryProp(PR_IPM_OUTBOX_ENTRYID, FolderEntryId(m_account.folderName, FolderKind::Outbox)),
                      BinaryProp(PR_IPM_SENTMAIL_ENTRYID,
                                 FolderEntryId(m_account.folderName, FolderKind::SentItems))});
}

HRESULT MsgStore::GetProps(const std::vector<ULONG>& tags, ULONG /*flags*/, std::vector<PropValue>* values) const
{
    return m_props.GetProps(tags, values);
}

HRESULT MsgStore::OpenEntry(const QByteArray& entryId, const QUuid* /*iid*/, ULONG flags,
                            std::unique_ptr<MapiFolder>* folder)
{
    QString storeFolder;
    FolderKind kind;
    // A well-formed identifier of a folder in another account's store is rejected here as invalid.
    if (!ParseFolderEntryId(entryId, &storeFolder, &kind) || storeFolder != m_account.folderName)
        return MAPI_E_INVALID_ENTRYID;
    const bool modify = (flags & MAPI_MODIFY) != 0;
    // Writing needs both the caller's MAPI_MODIFY and a store that OpenMsgStore opened writable;
    // reading needs neither.
    if (modify && !m_writable)
        return MAPI_E_NO_ACCESS;
    *folder = std::make_unique<MapiFolder>(m_account, m_storePath, kind, modify);
    return S_OK;
}

} // namespace vellumo::mapi
