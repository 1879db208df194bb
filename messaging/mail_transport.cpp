/*
 * Chooses the MailTransport for an account's TransportKind: SMTP with the account and send limits,
 * sendmail with its program path and the account's address, or the desktop client. The Outbox kind
 * gets no transport. An unknown kind gets a transport whose every Send fails and names the
 * Transport= value as written, so the problem is reported when sending.
 */
#include "messaging/mail_transport.h"

#include "messaging/desktop_transport.h"
#include "messaging/sendmail_transport.h"
#include "messaging/smtp_transport.h"

namespace vellumo::messaging {

namespace {

// An account whose Transport= we do not know: every send says so.
class UnknownTransport : public MailTransport {
public:
    explicit UnknownTransport(QString name) : m_name(std::move(name)) {}
    bool Send(const QString&, QString* reason) override
    {
        *reason = QStringLiteral("Transport=%1 is not smtp, sendmail or desktop").arg(m_name);
        return false;
    }
    QString Where() const override { return m_name; }

private:
    QString m_name;
};

} // namespace

std::unique_ptr<MailTransport> MakeTransport(const MailAccount& account, const SendLimits& limits)
{
    switch (account.transport) {
    case TransportKind::Outbox:
        // Null means messages stay in the outbox; callers must check for it before sending.
        return nullptr;
    case TransportKind::Smtp:
        return std::make_unique<SmtpTransport>(account, limits);
    case TransportKind::Sendmail:
        return std::make_unique<SendmailTransport>(account.sendmail, account.address);
    case TransportKind::Desktop:
        return std::make_unique<DesktopTransport>();
    case TransportKind::Unknown:
        break;
    }
    // Placed after the switch, so Unknown and any value outside the enum both end here.
    return std::make_unique<UnknownTransport>(account.transportName);
}

} // namespace vellumo::messaging
