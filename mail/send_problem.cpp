/*
 * Checks a mail request before sending and returns the first problem found as a message for the
 * user, empty when there is none.
 */
#include "mail/send_problem.h"

#include "platform/device_file_system.h"

#include <QFileInfo>

namespace vellumo {

namespace {

bool HasLineBreak(const QString& text) { return text.contains(u'\r') || text.contains(u'\n'); }

} // namespace

QString SendProblem(const MailRequest& request)
{
    // The checks run in the order To, Subject, attachment, and only the first problem is reported,
    // so a second one shows only once the first is corrected.
    if (HasLineBreak(request.m_strTo))
        return QStringLiteral("The To box holds a line break, which no e-mail address can hold. Please type the "
                              "addresses on one line.");
    if (HasLineBreak(request.m_strSubject))
        return QStringLiteral("The Subject box holds a line break, which a subject cannot hold. Please type the "
                              "subject on one line.");
    if (!request.m_strAttachment.isEmpty()) {
        // The check uses the host path; the message shows the device's form of the path.
        const QFileInfo file(Device().HostPath(request.m_strAttachment));
        // A directory or an unreadable file counts as gone, as does a missing one.
        if (!file.isFile() || !file.isReadable())
            return QStringLiteral("The PDF to attach, %1, is gone, so there is nothing to send. Please make the "
                                  "PDF again.")
                .arg(Device().ShownPath(request.m_strAttachment));
    }
    return {};
}

} // namespace vellumo
