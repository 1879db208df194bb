#pragma once

#include <QString>
#include <QStringList>

namespace vellumo::bench {

// A program run to its end as a whole process, as a person runs it.
struct ChildRun {
    bool ok = false;          // started and exited with status 0
    double seconds = 0;       // from start to exit
};

// Runs `program` with `arguments`; its standard output goes to `stdoutPath`
// when one is given (else to /dev/null), its standard error stays ours.
ChildRun RunChild(const QString& program, const QStringList& arguments, const QString& stdoutPath = {});

// The peak resident memory of the program's run in KiB, -1 when it failed.
// Measured by GNU time, whose own small process starts it: a child of ours
// would count our memory as its own from before it began.
qint64 PeakMemoryKb(const QString& program, const QStringList& arguments, const QString& scratchFile);

} // namespace vellumo::bench
