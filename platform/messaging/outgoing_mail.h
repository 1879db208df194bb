#pragma once

#include "platform/messaging/mapi_defs.h"

#include <QStringList>

namespace vellumo::mapi {

// What a submitted message becomes on the wire.
struct OutgoingMail {
    QString fromName;
    QString fromAddress;
    QStringList to;             // each one whole address text
    QString subject;
    QString body;
    std::int32_t importance = IMPORTANCE_NORMAL;
    struct Attachment {
        QString name;           // file name shown to the reader
        QString dataPath;       // host file holding the bytes
    };
    std::vector<Attachment> attachments;
};

} // namespace vellumo::mapi
