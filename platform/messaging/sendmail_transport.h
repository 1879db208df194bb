#pragma once

#include "platform/messaging/mail_transport.h"

namespace vellumo::messaging {

// The machine's own mail system: the message goes to `sendmail -t -i` (the
// account's Sendmail program), which takes the recipients from its header.
class SendmailTransport : public MailTransport {
public:
    explicit SendmailTransport(QString program) : m_program(std::move(program)) {}

    bool Send(const QString& messagePath, QString* reason) override;
    QString Where() const override { return m_program; }

private:
    QString m_program;
};

} // namespace vellumo::messaging
