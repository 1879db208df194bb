#include "mail/mail_session.h"

#include "mail/mail_log.h"
#include "mail/outbox_message.h"

#include <QCoreApplication>

Q_LOGGING_CATEGORY(lcMail, "vellumo.mail")

namespace vellumo {

namespace {
std::unique_ptr<CMailSession> g_session;
}

CMailSession* GetMailSession()
{
    if (!g_session)
        g_session = std::make_unique<CMailSession>();
    return g_session.get();
}

void ReleaseMailSession()
{
    g_session.reset();
}

CMailSession::~CMailSession()
{
    Close();
    if (m_pSender)
        m_pSender->Stop();
}

bool CMailSession::Open()
{
    auto store = std::make_unique<messaging::MailStore>(messaging::MailStore::DeviceMailRoot());
    QString error;
    if (!store->Load(&error)) {
        qCWarning(lcMail) << "cannot read the mail accounts:" << error;
        return false;
    }
    m_pStore = std::move(store);
    m_pAccount = nullptr;
    return true;
}

bool CMailSession::SelectAccount(const QString& account)
{
    m_pAccount = m_pStore ? m_pStore->FindAccount(account) : nullptr;
    return m_pAccount != nullptr;
}

void CMailSession::Close()
{
    m_pAccount = nullptr;
    m_pStore.reset();
}

messaging::OutboxSender* CMailSession::Sender()
{
    if (!m_pSender)
        m_pSender = std::make_unique<messaging::OutboxSender>(messaging::MailStore::DeviceMailRoot());
    return m_pSender.get();
}

int CMailSession::ListAccounts(std::span<QString> names)
{
    if (!Open())
        return 0;
    int count = 0;
    for (const messaging::MailAccount& account : m_pStore->Accounts()) {
        if (size_t(count) >= names.size())
            break;
        names[size_t(count++)] = account.displayName;
    }
    Close();
    return count;
}

bool CMailSession::SendMail(const MailRequest& request)
{
    if (!Open())
        return false;
    if (!SelectAccount(request.m_strAccount)) {
        qCDebug(lcMail) << "send: no account" << request.m_strAccount;
        Close();
        return false;
    }
    COutboxMessage message;
    if (!message.Create(this, messaging::IMPORTANCE_LOW)) {
        Close();
        return false;
    }
    message.SetSubject(request.m_strSubject);
    message.SetBody(request.m_strBody);
    // A To text with an entry that is no address has no recipients to send to.
    if (!message.AddRecipient(request.m_strTo)) {
        qCDebug(lcMail) << "send: the To text is no address list";
        Close();
        return false;
    }
    // A mail that lost its PDF on the way is no mail sent.
    if (!request.m_strAttachment.isEmpty() && !message.AttachFile(request.m_strAttachment, std::nullopt)) {
        qCDebug(lcMail) << "send: the attachment could not be added";
        Close();
        return false;
    }
    const bool submitted = message.Submit();
    Close();
    if (submitted && QCoreApplication::instance())
        Sender()->Start(false);
    return submitted;
}

} // namespace vellumo
