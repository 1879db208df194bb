#include "mail/outbox_message.h"

#include "mail/mail_log.h"
#include "mail/mail_session.h"
#include "platform/device_file_system.h"

#include <QFile>

namespace vellumo {

using namespace mapi;

namespace {

// PidLidUseTnef: the message goes out as plain MIME.
constexpr std::int32_t kUseTnefId = 0x8582;
constexpr qint64 kChunk = 4096;

} // namespace

COutboxMessage::~COutboxMessage()
{
    Reset();
}

void COutboxMessage::Reset()
{
    m_pMessage.reset();
    m_nAttachments = 0;
    m_pSession = nullptr;
    m_strBody.clear();
}

bool COutboxMessage::Create(CMailSession* session, std::int32_t importance)
{
    if (!session)
        return false;
    Reset();
    std::shared_ptr<MapiFolder> outbox = session->Outbox();
    if (!outbox)
        outbox = session->OpenOutbox(true);
    if (!outbox)
        return false;
    std::unique_ptr<MapiMessage> message;
    if (outbox->CreateMessage(nullptr, 0, &message) != S_OK)
        return false;
    m_pMessage = std::move(message);
    m_pSession = session;

    m_pMessage->SetProps({LongProp(PR_MESSAGE_FLAGS, MSGFLAG_UNSENT | MSGFLAG_FROMME)});
    std::vector<ULONG> tags;
    if (!Failed(m_pMessage->GetIDsFromNames({{PSETID_Common, MNID_ID, kUseTnefId}}, MAPI_CREATE, &tags))
        && PROP_TYPE(tags.front()) != PT_ERROR)
        m_pMessage->SetProps({BoolProp(CHANGE_PROP_TYPE(tags.front(), PT_BOOLEAN), false)});
    m_pMessage->SetProps({UnicodeProp(PR_MESSAGE_CLASS_W, QStringLiteral("IPM.Note"))});
    std::vector<PropValue> sent;
    if (session->Store() && session->Store()->GetProps({PR_IPM_SENTMAIL_ENTRYID}, MAPI_UNICODE, &sent) == S_OK)
        m_pMessage->SetProps({BinaryProp(PR_SENTMAIL_ENTRYID, sent.front().bin)});
    if (importance != IMPORTANCE_NORMAL)
        m_pMessage->SetProps({LongProp(PR_IMPORTANCE, importance)});
    m_pMessage->SetProps({LongProp(PR_MSG_STATUS, MSGSTATUS_RECTYPE_SMTP)});
    return true;
}

void COutboxMessage::SetSubject(const QString& subject)
{
    m_strSubject = subject;
    if (!subject.isEmpty() && m_pMessage)
        m_pMessage->SetProps({UnicodeProp(PR_SUBJECT_W, subject)});
}

void COutboxMessage::SetBody(const QString& body)
{
    m_strBody = body;
    if (body.isEmpty() || !m_pMessage)
        return;
    std::unique_ptr<MapiStream> stream;
    if (m_pMessage->OpenProperty(PR_BODY_W, IID_IStream, 0, MAPI_CREATE | MAPI_MODIFY, &stream) != S_OK)
        return;
    // The text's UTF-16 units with their terminating zero, in one write.
    stream->Write(body.utf16(), ULONG((body.size() + 1) * 2), nullptr);
}

bool COutboxMessage::AddRecipient(const QString& address, ULONG recipientType)
{
    if (!m_pMessage || !m_pSession)
        return false;
    const AdrList list{{LongProp(PR_RECIPIENT_TYPE, std::int32_t(recipientType)),
                        UnicodeProp(PR_EMAIL_ADDRESS_W, address)}};
    return m_pMessage->ModifyRecipients(MODRECIP_ADD, list) == S_OK;
}

bool COutboxMessage::AttachFile(const QString& path, const std::optional<QString>& displayName)
{
    if (!m_pMessage)
        return false;
    QFile file(Device().HostPath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcMail) << "attach: cannot open" << path;
        return false;
    }
    const QString name = displayName
        ? *displayName
        : path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);

    std::unique_ptr<MapiAttach> attach;
    if (m_pMessage->CreateAttach(nullptr, 0, nullptr, &attach) != S_OK)
        return false;
    if (attach->SetProps({LongProp(PR_ATTACH_METHOD, ATTACH_BY_VALUE), UnicodeProp(PR_ATTACH_LONG_FILENAME_W, name),
                          UnicodeProp(PR_ATTACH_FILENAME_W, name), LongProp(PR_RENDERING_POSITION, -1)})
        != S_OK)
        return false;
    std::unique_ptr<MapiStream> stream;
    if (attach->OpenProperty(PR_ATTACH_DATA_BIN, IID_IStream, 0, MAPI_CREATE | MAPI_MODIFY, &stream) != S_OK)
        return false;

    char buffer[kChunk];
    std::uint32_t total = 0;
    qint64 read = 0;
    while ((read = file.read(buffer, kChunk)) > 0) {
        ULONG written = 0;
        // A short copy is never kept: the attachment would be a damaged file.
        if (stream->Write(buffer, ULONG(read), &written) != S_OK || written != ULONG(read)) {
            qCDebug(lcMail) << "attach: cannot copy" << path;
            return false;
        }
        total += std::uint32_t(read);
    }
    if (read < 0) {
        qCDebug(lcMail) << "attach: cannot read" << path;
        return false;
    }
    if (stream->Commit(STGC_DEFAULT) != S_OK)
        return false;
    stream.reset();
    file.close();

    attach->SetProps({LongProp(PR_ATTACH_SIZE, std::int32_t(total))});
    if (attach->SaveChanges(KEEP_OPEN_READONLY) != S_OK)
        return false;
    ++m_nAttachments;
    return true;
}

bool COutboxMessage::Submit()
{
    if (!m_pMessage)
        return false;
    if (m_pMessage->SubmitMessage(0) != S_OK)
        return false;
    Reset();
    return true;
}

} // namespace vellumo
