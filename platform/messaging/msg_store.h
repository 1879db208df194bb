#pragma once

#include "platform/messaging/mail_account.h"
#include "platform/messaging/mapi_folder.h"
#include "platform/messaging/property_bag.h"

namespace vellumo::mapi {

// A message store: one account's Maildir tree <mail root>/<account folder>/.
class MsgStore {
public:
    MsgStore(MailAccount account, QString storePath, bool writable);

    // PR_DISPLAY_NAME_W, PR_ENTRYID, PR_DEFAULT_STORE, PR_IPM_OUTBOX_ENTRYID, PR_IPM_SENTMAIL_ENTRYID.
    HRESULT GetProps(const std::vector<ULONG>& tags, ULONG flags, std::vector<PropValue>* values) const;
    // A folder of this store by its entry identifier; MAPI_MODIFY for a folder to create messages in.
    HRESULT OpenEntry(const QByteArray& entryId, const QUuid* iid, ULONG flags, std::unique_ptr<MapiFolder>* folder);

    const MailAccount& Account() const { return m_account; }

private:
    MailAccount m_account;
    QString m_storePath;
    bool m_writable;
    PropertyBag m_props;
};

} // namespace vellumo::mapi
