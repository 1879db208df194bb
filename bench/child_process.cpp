/*
 * Starts benchmark subjects as separate processes with posix_spawnp and waits for each to exit,
 * timing it from start to exit. PeakMemoryKb reuses RunChild to run GNU time around the program,
 * then reads the %M figure that GNU time writes to a scratch file.
 */
#include "bench/child_process.h"

#include <QElapsedTimer>
#include <QFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace vellumo::bench {

ChildRun RunChild(const QString& program, const QStringList& arguments, const QString& stdoutPath)
{
    // The encoded byte arrays must outlive argv, whose entries point into them, and argv ends with
    // the null that exec expects.
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        bytes.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const QByteArray out = stdoutPath.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(stdoutPath);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's descriptor 1 becomes the output file, created if needed with mode 0644 and
    // truncated.
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildRun run;
    QElapsedTimer timer;
    // The timer starts before the spawn, so process creation counts in the seconds.
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn or wait returns ok false with 0 seconds.
    if (spawned != 0)
        return run;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return run;
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    // A child that exits non-zero or is killed by a signal counts as failed, though its seconds
    // are still filled in.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

qint64 PeakMemoryKb(const QString& program, const QStringList& arguments, const QString& scratchFile)
{
    if (!RunChild(QStringLiteral("/usr/bin/time"),
                  QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), scratchFile, program}
                      << arguments)
             .ok)
        return -1;
    QFile file(scratchFile);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    // The file holds one number; a missing file or unparsable content gives -1.
    const qint64 kb = file.readAll().trimmed().toLongLong(&ok);
    return ok ? kb : -1;
}

} // namespace vellumo::bench
