#pragma once

#include "messaging/mail_transport.h"

#include <memory>

namespace vellumo::messaging {

// SMTP through vmime: STARTTLS (the default), TLS from the start, or plain when
// the account asks for none; certificates checked against the system's store
// ($SSL_CERT_FILE when set, as OpenSSL and GnuTLS read it). The password comes
// from the account's PasswordCommand. One connection serves all of an
// account's messages in a run.
class SmtpTransport : public MailTransport {
public:
    SmtpTransport(MailAccount account, const SendLimits& limits);
    ~SmtpTransport() override;

    bool Send(const QString& messagePath, QString* reason) override;
    QString Where() const override;
    bool ServerSilent() const override { return *m_silent; }

private:
    struct Connection;
    bool Connect(QString* reason);
    int Port() const;
    // What the user is told for what vmime reported.
    QString FailureReason(const std::exception& e, const std::string& lastReply) const;

    MailAccount m_account;
    SendLimits m_limits;
    std::shared_ptr<bool> m_silent = std::make_shared<bool>(false);  // set by the timeout handlers
    std::unique_ptr<Connection> m_connection;
    QString m_connectFailure;   // a failed connection is not tried again for the next message
};

} // namespace vellumo::messaging
