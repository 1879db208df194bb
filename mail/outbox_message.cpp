/*
 * Builds one outgoing mail against the selected account of a CMailSession and hands it to that
 * session's store for delivery into the outbox. Create must come first: until a mail exists the
 * setters change only the kept texts, and AddRecipient, AttachFile and Submit return false. Submit
 * also needs the same session to still hold its store and account. A successful Submit resets the
 * object, so the same mail cannot be delivered twice.
 */
#include "mail/outbox_message.h"

#include "mail/mail_log.h"
#include "mail/mail_session.h"
#include "platform/device_file_system.h"
#include "messaging/accounts_file.h"

#include <QFile>

namespace vellumo {

COutboxMessage::~COutboxMessage()
{
    Reset();
}

void COutboxMessage::Reset()
{
    m_pMail.reset();
    m_nAttachments = 0;
    m_pSession = nullptr;
    m_strBody.clear();
}

bool COutboxMessage::Create(CMailSession* session, std::int32_t importance)
{
    if (!session || !session->Account())
        return false;
    // Anything left from an earlier message is dropped before the new one is built.
    Reset();
    const messaging::MailAccount& account = *session->Account();
    messaging::OutgoingMail mail;
    mail.from = {account.displayName,
                 account.address.isEmpty() ? messaging::LocalSenderAddress() : account.address};
    mail.importance = importance;
    mail.namesKeptFile = account.transport == messaging::TransportKind::Desktop;
    m_pMail = std::move(mail);
    m_pSession = session;
    return true;
}

void COutboxMessage::SetSubject(const QString& subject)
{
    m_strSubject = subject;
    // The text is kept even when empty, but an empty one leaves the mail's subject as it was.
    if (!subject.isEmpty() && m_pMail)
        m_pMail->subject = subject;
}

void COutboxMessage::SetBody(const QString& body)
{
    m_strBody = body;
    if (!body.isEmpty() && m_pMail)
        m_pMail->body = body;
}

bool COutboxMessage::AddRecipient(const QString& toText)
{
    if (!m_pMail)
        return false;
    const auto list = messaging::ParseAddressList(toText);
    if (!list)
        return false;
    // Appended, so a second call adds to the recipients of the first.
    m_pMail->to.insert(m_pMail->to.end(), list->begin(), list->end());
    return true;
}

bool COutboxMessage::AttachFile(const QString& path, const std::optional<QString>& displayName, QString* error)
{
    if (!m_pMail)
        return false;
    const QString hostPath = Device().HostPath(path);
    // Opened here so a file that cannot be read fails the send now, not halfway
    // through writing the message.
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcMail) << "attach: cannot open" << path;
        if (error)
            *error = file.errorString();
        return false;
    }
    const QString name = displayName
        ? *displayName
        : path.mid(std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')) + 1);
    // Only the name and the host path are stored; the file opened above is closed when this method
    // returns.
    m_pMail->attachments.push_back({name, hostPath});
    ++m_nAttachments;
    return true;
}

bool COutboxMessage::Submit(QString* error)
{
    if (!m_pMail || !m_pSession || !m_pSession->Store() || !m_pSession->Account())
        return false;
    QString delivered;
    QString why;
    if (!m_pSession->Store()->Deliver(*m_pSession->Account(), *m_pMail, &delivered, &why)) {
        qCWarning(lcMail) << "the message was not put into the outbox:" << why;
        if (error)
            *error = why;
        return false;
    }
    qCDebug(lcMail) << "message delivered:" << delivered;
    // Cleared only on success; after a failure the mail stays built and Submit can be called
    // again.
    Reset();
    return true;
}

} // namespace vellumo
