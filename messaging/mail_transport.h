#pragma once

#include "messaging/mail_account.h"
#include "messaging/send_limits.h"

#include <QString>
#include <memory>

namespace vellumo::messaging {

// Hands outbox messages to the world, one account's way.
class MailTransport {
public:
    virtual ~MailTransport() = default;

    // Sends the message file (a Maildir message with LF line ends). False with
    // what went wrong in *reason, the server's own words where there are some.
    virtual bool Send(const QString& messagePath, QString* reason) = 0;
    // What the user is told the message went to: "smtp.example.org:587", the
    // sendmail program, the desktop mail client.
    virtual QString Where() const = 0;
    // The server stopped answering within the run's limits: nothing more of
    // this run goes there.
    virtual bool ServerSilent() const { return false; }
};

// The account's transport; null for an account whose mail waits in the outbox.
// A transport that is not configured well enough still comes back: its Send
// fails with the reason. The limits end a transfer under way.
std::unique_ptr<MailTransport> MakeTransport(const MailAccount& account, const SendLimits& limits);

} // namespace vellumo::messaging
