/*
 * Runs a helper process to its end and folds a failed start, a timeout, a crash or a non-zero exit
 * into one error text.
 */
#include "messaging/program_run.h"

#include <QProcess>

namespace vellumo::messaging {

ProgramResult RunProgram(const QString& program, const QStringList& arguments, const QString& inputPath,
                         int timeoutMs)
{
    ProgramResult result;
    QProcess process;
    if (inputPath.isEmpty())
        process.setStandardInputFile(QProcess::nullDevice());
    else
        process.setStandardInputFile(inputPath);
    process.start(program, arguments);
    // The timeout applies to starting and then again to finishing, so one call can take up to
    // twice timeoutMs.
    if (!process.waitForStarted(timeoutMs)) {
        result.error = QStringLiteral("cannot run %1: %2").arg(program, process.errorString());
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        // A program past its time is killed and given one more second to end before the failure is
        // returned.
        process.kill();
        process.waitForFinished(1000);
        result.error = QStringLiteral("%1 did not finish in %2 seconds").arg(program).arg(timeoutMs / 1000);
        return result;
    }
    result.out = process.readAllStandardOutput();
    // Standard error is used only to explain a non-zero exit status.
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit) {
        result.error = QStringLiteral("%1 crashed").arg(program);
        return result;
    }
    result.ran = true;
    result.exitCode = process.exitCode();
    if (result.exitCode != 0) {
        result.error = QStringLiteral("%1 exited with status %2").arg(program).arg(result.exitCode);
        if (!errors.isEmpty())
            result.error += QStringLiteral(": ") + errors;
    }
    return result;
}

} // namespace vellumo::messaging
