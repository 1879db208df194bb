#pragma once

#include "messaging/outgoing_mail.h"

#include <QString>
#include <optional>

namespace vellumo {

class CMailSession;

// Builds one message for the session's selected account and puts it into that
// account's outbox.
class COutboxMessage {
public:
    COutboxMessage() = default;
    virtual ~COutboxMessage();
    COutboxMessage(const COutboxMessage&) = delete;
    COutboxMessage& operator=(const COutboxMessage&) = delete;

    // A new message from the session's account; its sender is the account's
    // display name and address (login@ this host without one).
    bool Create(CMailSession* session, std::int32_t importance);
    // Empty texts set nothing.
    void SetSubject(const QString& subject);
    void SetBody(const QString& body);
    // Every entry of the To text becomes a recipient; false (and none added)
    // when the text is no address list.
    bool AddRecipient(const QString& toText);
    // Adds the file (device path) under the display name, else the path's last
    // part; false, with the system's reason, when the file cannot be opened.
    bool AttachFile(const QString& path, const std::optional<QString>& displayName, QString* error = nullptr);
    // Writes the message into the outbox; false, with the reason, when it is
    // not there whole.
    bool Submit(QString* error = nullptr);
    void Reset();

    bool HasMessage() const { return m_pMail.has_value(); }
    const messaging::OutgoingMail* Mail() const { return m_pMail ? &*m_pMail : nullptr; }
    const QString& Subject() const { return m_strSubject; }
    const QString& Body() const { return m_strBody; }
    std::int32_t Attachments() const { return m_nAttachments; }

private:
    QString m_strSubject;
    QString m_strBody;
    std::int32_t m_nAttachments = 0;
    CMailSession* m_pSession = nullptr;
    std::optional<messaging::OutgoingMail> m_pMail;
};

} // namespace vellumo
