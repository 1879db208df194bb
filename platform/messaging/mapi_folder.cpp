/*
 * A folder is fixed at construction. Its entry id and display name go into a property bag that
 * GetProps reads, and its Maildir path is the store path plus the kind's subfolder. CreateMessage
 * starts a message whose submission goes to the store's outbox, whatever this folder's kind.
 */
#include "platform/messaging/mapi_folder.h"

#include "platform/messaging/message_data.h"

namespace vellumo::mapi {

MapiFolder::MapiFolder(MailAccount account, QString storePath, FolderKind kind, bool writable)
    : m_account(std::move(account)), m_storePath(std::move(storePath)), m_kind(kind), m_writable(writable)
{
    m_props.SetProps({BinaryProp(PR_ENTRYID, FolderEntryId(m_account.folderName, kind)),
                      UnicodeProp(PR_DISPLAY_NAME_W, kind == FolderKind::Outbox ? QStringLiteral("Outbox")
                                                                                : QStringLiteral("Sent Items"))});
}

QString MapiFolder::MaildirPath() const
{
    return m_storePath + u'/' + FolderSubdir(m_kind);
}

HRESULT MapiFolder::GetProps(const std::vector<ULONG>& tags, ULONG /*flags*/, std::vector<PropValue>* values) const
{
    return m_props.GetProps(tags, values);
}

HRESULT MapiFolder::CreateMessage(const QUuid* /*iid*/, ULONG /*flags*/, std::unique_ptr<MapiMessage>* message)
{
    // Comes from the constructor's writable argument. A folder that is not writable makes no
    // messages.
    if (!m_writable)
        return MAPI_E_NO_ACCESS;
    auto data = std::make_shared<MessageData>();
    data->account = m_account;
    data->outboxPath = m_storePath + u'/' + FolderSubdir(FolderKind::Outbox);
    *message = std::make_unique<MapiMessage>(std::move(data));
    return S_OK;
}

} // namespace vellumo::mapi
