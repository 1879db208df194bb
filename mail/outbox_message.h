#pragma once

#include "platform/messaging/mapi_message.h"

#include <QString>
#include <memory>
#include <optional>

namespace vellumo {

class CMailSession;

// Builds one message in a session's outbox and submits it.
class COutboxMessage {
public:
    COutboxMessage() = default;
    virtual ~COutboxMessage();
    COutboxMessage(const COutboxMessage&) = delete;
    COutboxMessage& operator=(const COutboxMessage&) = delete;

    // A new message in the session's outbox with the fixed properties of a sent mail.
    bool Create(CMailSession* session, std::int32_t importance);
    void SetSubject(const QString& subject);
    void SetBody(const QString& body);
    bool AddRecipient(const QString& address, mapi::ULONG recipientType);
    // Copies the file in (device path) under the display name, else the path's last part.
    bool AttachFile(const QString& path, const std::optional<QString>& displayName);
    bool Submit();
    void Reset();

    mapi::MapiMessage* Message() const { return m_pMessage.get(); }
    const QString& Subject() const { return m_strSubject; }
    const QString& Body() const { return m_strBody; }
    std::int32_t Attachments() const { return m_nAttachments; }

private:
    QString m_strSubject;
    QString m_strBody;
    std::int32_t m_nAttachments = 0;
    CMailSession* m_pSession = nullptr;
    std::unique_ptr<mapi::MapiMessage> m_pMessage;
};

} // namespace vellumo
