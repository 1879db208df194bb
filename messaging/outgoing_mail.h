#pragma once

#include "messaging/address_list.h"

#include <QString>
#include <vector>

namespace vellumo::messaging {

constexpr std::int32_t IMPORTANCE_LOW = 0;
constexpr std::int32_t IMPORTANCE_NORMAL = 1;

// The header that tells the desktop transport where the attached file lies,
// so the user's mail client attaches the file itself. Only desktop accounts
// write it: the other transports would send the local path along.
inline constexpr char kKeptFileHeader[] = "X-Vellumo-File";

// One message as it goes into an outbox.
struct OutgoingMail {
    MailAddress from;
    std::vector<MailAddress> to;
    QString subject;            // empty: no Subject field
    QString body;
    std::int32_t importance = IMPORTANCE_NORMAL;
    struct Attachment {
        QString name;           // file name shown to the reader
        QString hostPath;       // the file, read as the message is written
    };
    std::vector<Attachment> attachments;
    bool namesKeptFile = false; // write kKeptFileHeader with the first attachment's path
};

} // namespace vellumo::messaging
