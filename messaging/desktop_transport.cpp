/*
 * Hands an outbox message to the desktop mail client. It reads the stored message, builds
 * xdg-email arguments for the attachment, subject, body and each recipient, and runs the program
 * with a time limit. Success means only that RunProgram reported no error; the user finishes the
 * message in the client.
 */
#include "messaging/desktop_transport.h"

#include "messaging/program_run.h"
#include "messaging/stored_message.h"

#include <QFileInfo>

namespace vellumo::messaging {

namespace {
// 60000 ms, a one-minute limit for xdg-email to return.
constexpr int kXdgEmailMs = 60000;
}

bool DesktopTransport::Send(const QString& messagePath, QString* reason)
{
    StoredMessage message;
    if (!ReadStoredMessage(messagePath, true, &message, reason))
        return false;
    // Our texts are UTF-8 whatever the locale says.
    QStringList arguments{QStringLiteral("--utf8")};
    if (!message.keptFile.isEmpty()) {
        // The kept file is checked first, so a file removed since delivery gives a reason that
        // names it.
        if (!QFileInfo(message.keptFile).isFile()) {
            *reason = QStringLiteral("the attached file %1 is no longer there").arg(message.keptFile);
            return false;
        }
        arguments << QStringLiteral("--attach") << message.keptFile;
    }
    if (!message.subject.isEmpty())
        arguments << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        arguments << QStringLiteral("--body") << QString(message.body).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Each address as the value of --to, so none can be taken for an option.
    for (const MailAddress& to : message.to)
        arguments << QStringLiteral("--to") << to.address;
    const ProgramResult result = RunProgram(QStringLiteral("xdg-email"), arguments, QString(), kXdgEmailMs);
    if (!result.error.isEmpty()) {
        *reason = result.error;
        return false;
    }
    return true;
}

} // namespace vellumo::messaging
