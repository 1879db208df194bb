#pragma once

#include "platform/messaging/entry_id.h"
#include "platform/messaging/mail_account.h"
#include "platform/messaging/mapi_message.h"
#include "platform/messaging/property_bag.h"

namespace vellumo::mapi {

// A folder of a store (outbox or sent items), one Maildir of the store's tree.
class MapiFolder {
public:
    MapiFolder(MailAccount account, QString storePath, FolderKind kind, bool writable);

    // PR_ENTRYID and PR_DISPLAY_NAME_W.
    HRESULT GetProps(const std::vector<ULONG>& tags, ULONG flags, std::vector<PropValue>* values) const;
    // Needs a folder opened with MAPI_MODIFY.
    HRESULT CreateMessage(const QUuid* iid, ULONG flags, std::unique_ptr<MapiMessage>* message);

    FolderKind Kind() const { return m_kind; }
    QString MaildirPath() const;

private:
    MailAccount m_account;
    QString m_storePath;
    FolderKind m_kind;
    bool m_writable;
    PropertyBag m_props;
};

} // namespace vellumo::mapi
