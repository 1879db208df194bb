#pragma once

#include "platform/messaging/mail_account.h"
#include "platform/messaging/property_bag.h"

#include <QTemporaryFile>
#include <memory>

namespace vellumo::mapi {

// One attachment: its properties and, spooled in a file, its data.
struct AttachmentData {
    ULONG num = 0;
    PropertyBag props;
    std::shared_ptr<QTemporaryFile> data;  // PR_ATTACH_DATA_BIN
};

// The state of one message, shared by the objects and streams opened on it.
struct MessageData {
    MailAccount account;
    QString outboxPath;   // the Maildir a submitted message is delivered into
    PropertyBag props;
    RowSet recipients;
    std::vector<std::shared_ptr<AttachmentData>> attachments;  // saved ones
    ULONG nextAttachNum = 0;
    std::vector<std::pair<MapiNameId, ULONG>> namedIds;
    ULONG nextNamedId = 0x8000;
    bool submitted = false;
};

} // namespace vellumo::mapi
