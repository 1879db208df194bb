#include "messaging/sendmail_transport.h"

#include "messaging/program_run.h"

namespace vellumo::messaging {

namespace {
constexpr int kSendmailMs = 300000;  // a local MTA or msmtp may have a slow server behind it
}

bool SendmailTransport::Send(const QString& messagePath, QString* reason)
{
    QStringList arguments{QStringLiteral("-t"), QStringLiteral("-i")};
    if (!m_envelopeSender.isEmpty())
        arguments << QStringLiteral("-f") << m_envelopeSender;
    const ProgramResult result = RunProgram(m_program, arguments, messagePath, kSendmailMs);
    if (!result.error.isEmpty()) {
        *reason = result.error;
        return false;
    }
    return true;
}

} // namespace vellumo::messaging
