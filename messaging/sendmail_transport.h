#pragma once

#include "messaging/mail_transport.h"

namespace vellumo::messaging {

// The machine's own mail system: the message goes to `sendmail -t -i` (the
// account's Sendmail program), which takes the recipients from its header. An
// account with an address sends with it as the envelope sender (`-f`), so
// bounces come back to it and SPF and DMARC see the address of the From line.
class SendmailTransport : public MailTransport {
public:
    SendmailTransport(QString program, QString envelopeSender)
        : m_program(std::move(program)), m_envelopeSender(std::move(envelopeSender))
    {
    }

    bool Send(const QString& messagePath, QString* reason) override;
    QString Where() const override { return m_program; }

private:
    QString m_program;
    QString m_envelopeSender;  // empty: sendmail's own (the login)
};

} // namespace vellumo::messaging
