#pragma once

#include "messaging/address_list.h"

#include <QString>
#include <vector>

namespace vellumo::messaging {

// What a transport reads back from an outbox message.
struct StoredMessage {
    MailAddress from;
    std::vector<MailAddress> to;
    QString subject;
    QString body;       // the text part, only when asked for
    QString keptFile;   // where the attached file lies, for the desktop transport
};

// Parses the message file's header (and, with `withBody`, its text part).
bool ReadStoredMessage(const QString& path, bool withBody, StoredMessage* message, QString* error);

} // namespace vellumo::messaging
