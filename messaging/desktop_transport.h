#pragma once

#include "messaging/mail_transport.h"

namespace vellumo::messaging {

// The user's own mail client composes the message: xdg-email gets the
// recipients, subject, body and the attached file where it lies. Handed over
// once the client has been started.
class DesktopTransport : public MailTransport {
public:
    bool Send(const QString& messagePath, QString* reason) override;
    QString Where() const override { return QStringLiteral("the desktop mail client"); }
};

} // namespace vellumo::messaging
