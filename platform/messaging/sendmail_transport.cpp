#include "platform/messaging/sendmail_transport.h"

#include "platform/messaging/program_run.h"

namespace vellumo::messaging {

namespace {
constexpr int kSendmailMs = 300000;  // a local MTA or msmtp may have a slow server behind it
}

bool SendmailTransport::Send(const QString& messagePath, QString* reason)
{
    const ProgramResult result = RunProgram(m_program, {QStringLiteral("-t"), QStringLiteral("-i")}, messagePath,
                                            kSendmailMs);
    if (!result.error.isEmpty()) {
        *reason = result.error;
        return false;
    }
    return true;
}

} // namespace vellumo::messaging
