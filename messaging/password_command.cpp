/*
 * Turns an account's PasswordCommand into a password by running it through RunProgram and keeping
 * the first line of its output.
 */
#include "messaging/password_command.h"

#include "messaging/program_run.h"

#include <QProcess>

namespace vellumo::messaging {

namespace {
constexpr int kPasswordCommandMs = 60000;  // a keyring may ask the user first
}

bool RunPasswordCommand(const QString& command, QString* password, QString* error)
{
    QStringList arguments = QProcess::splitCommand(command);
    if (arguments.isEmpty()) {
        *error = QStringLiteral("the account has no PasswordCommand");
        return false;
    }
    const QString program = arguments.takeFirst();
    // With no input path, the program reads standard input from the null device.
    const ProgramResult result = RunProgram(program, arguments, QString(), kPasswordCommandMs);
    if (!result.error.isEmpty()) {
        *error = QStringLiteral("PasswordCommand failed: ") + result.error;
        return false;
    }
    // With no newline, indexOf gives -1 and left takes everything; "pw\r\nrest" gives "pw".
    QByteArray line = result.out.left(result.out.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty()) {
        *error = QStringLiteral("PasswordCommand printed no password");
        return false;
    }
    *password = QString::fromUtf8(line);
    return true;
}

} // namespace vellumo::messaging
