#pragma once

#include <QString>

namespace vellumo {

// What the mail screens hand the messaging facade to send.
struct MailRequest {
    QString m_strAccount;     // the first store whose display name contains it sends
    QString m_strSubject;
    QString m_strTo;          // the whole To text, one address
    QString m_strBody;
    QString m_strAttachment;  // device path of the file to attach
};

} // namespace vellumo
