#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vellumo::messaging {

// What a helper program did.
struct ProgramResult {
    bool ran = false;       // started and ended by itself within the time
    int exitCode = -1;
    QByteArray out;
    QString error;          // why it failed, with its own error output; empty when it exited 0
};

// Runs `program` with `arguments` directly, never through a shell, feeding it
// the file `inputPath` (none when empty) on standard input.
ProgramResult RunProgram(const QString& program, const QStringList& arguments, const QString& inputPath,
                         int timeoutMs);

} // namespace vellumo::messaging
