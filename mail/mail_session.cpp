/*
 * Holds the process-wide mail session and runs its two operations, listing the accounts and
 * sending one request, each as a short open, use and close of the account store. Open reads the
 * accounts into a fresh store, SelectAccount picks one from it, and Submit builds a COutboxMessage
 * against that selection and delivers it into the outbox. The store and the selected account live
 * only between Open and Close. The outbox sender is made once, on first use, and kept until the
 * session is destroyed.
 */
#include "mail/mail_session.h"

#include "mail/mail_log.h"
#include "mail/outbox_message.h"
#include "platform/device_file_system.h"

#include <QCoreApplication>

Q_LOGGING_CATEGORY(lcMail, "vellumo.mail")

namespace vellumo {

namespace {
// Owned here so that ReleaseMailSession can destroy the session, which stops the outbox sender;
// GetMailSession makes a new one afterwards on demand.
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
    // The store is dropped before the sender is stopped; the sender was made from the mail root
    // alone, not from the store.
    Close();
    if (m_pSender)
        m_pSender->Stop();
}

bool CMailSession::Open(QString* error)
{
    // A failed load leaves any store and account from an earlier Open in place; only a successful
    // one replaces them and clears the selection.
    auto store = std::make_unique<messaging::MailStore>(messaging::MailStore::DeviceMailRoot());
    QString why;
    if (!store->Load(&why)) {
        qCWarning(lcMail) << "cannot read the mail accounts:" << why;
        if (error)
            *error = why;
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
    // Open drops any store and selection already held, and Close at the end drops them again, so a
    // listing also ends a session the caller had opened.
    if (!Open())
        return 0;
    int count = 0;
    for (const messaging::MailAccount& account : m_pStore->Accounts()) {
        // Accounts past the span's size are left out: a span of 10 with 12 accounts stores and
        // returns 10.
        if (size_t(count) >= names.size())
            break;
        names[size_t(count++)] = account.displayName;
    }
    Close();
    return count;
}

bool CMailSession::SendMail(const MailRequest& request, QString* reason)
{
    QString why;
    const bool submitted = Submit(request, &why);
    // Closed whatever Submit reached, so no store stays loaded after a send, whether it failed or
    // not.
    Close();
    if (!submitted) {
        qCDebug(lcMail) << "send:" << why;
        if (reason)
            *reason = why;
        return false;
    }
    // Without an application object the sender is not started here, and the message stays in the
    // outbox.
    if (QCoreApplication::instance())
        Sender()->Start(false);
    return true;
}

bool CMailSession::Submit(const MailRequest& request, QString* reason)
{
    // Each failing step writes its own reason and returns at once, leaving the session open for
    // SendMail to close.
    QString error;
    if (!Open(&error)) {
        *reason = QStringLiteral("the mail accounts could not be read (%1)").arg(error);
        return false;
    }
    if (!SelectAccount(request.m_strAccount)) {
        *reason = QStringLiteral("there is no mail account named \"%1\"").arg(request.m_strAccount);
        return false;
    }
    COutboxMessage message;
    if (!message.Create(this, messaging::IMPORTANCE_LOW)) {
        *reason = QStringLiteral("the message could not be made");
        return false;
    }
    message.SetSubject(request.m_strSubject);
    message.SetBody(request.m_strBody);
    // A To text with an entry that is no address has no recipients to send to.
    if (!message.AddRecipient(request.m_strTo)) {
        *reason = QStringLiteral("the To text is no list of e-mail addresses");
        return false;
    }
    // A mail that lost its PDF on the way is no mail sent.
    if (!request.m_strAttachment.isEmpty() && !message.AttachFile(request.m_strAttachment, std::nullopt, &error)) {
        *reason = QStringLiteral("the PDF to attach, %1, cannot be read (%2)").arg(Device().ShownPath(request.m_strAttachment), error);
        return false;
    }
    if (!message.Submit(&error)) {
        *reason = error;
        return false;
    }
    return true;
}

} // namespace vellumo
