#pragma once

#include "platform/messaging/mail_transport.h"

#include <memory>

namespace vellumo::messaging {

// SMTP through vmime: STARTTLS (the default), TLS from the start, or plain when
// the account asks for none; certificates checked against the system's store
// ($SSL_CERT_FILE when set, as OpenSSL and GnuTLS read it). The password comes
// from the account's PasswordCommand. One connection serves all of an
// account's messages in a run.
class SmtpTransport : public MailTransport {
public:
    SmtpTransport(MailAccount account, const std::atomic<bool>* cancel);
    ~SmtpTransport() override;

    bool Send(const QString& messagePath, QString* reason) override;
    QString Where() const override;

private:
    struct Connection;
    bool Connect(QString* reason);

    MailAccount m_account;
    const std::atomic<bool>* m_cancel;
    std::unique_ptr<Connection> m_connection;
    QString m_connectFailure;   // a failed connection is not tried again for the next message
};

} // namespace vellumo::messaging
