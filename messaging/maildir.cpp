/*
 * Implements one Maildir folder's delivery protocol over POSIX calls, turning errno into error
 * text. Deliver writes through the caller's Writer into tmp/ under a UniqueName and then links the
 * file into new/. Messages lists new/ and cur/ for a reader, and MoveTo renames a message into
 * another folder's cur/ with flags. RemoveStaleTmp clears old files of UniqueName's form. Each
 * step that changes a folder syncs it before reporting success.
 */
#include "messaging/maildir.h"

#include "platform/replacing_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo::messaging {

namespace {

QString SystemError(const QString& what, const QString& path)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

bool MakeFolder(const QString& path, QString* error)
{
    // An existing entry counts only when it is a directory; a plain file of that name gets
    // ENOTDIR, so the message says why. Folders are made 0700, private to the user.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || errno == EEXIST) {
        if (QFileInfo(path).isDir())
            return true;
        errno = ENOTDIR;
    }
    *error = SystemError(QStringLiteral("cannot create the folder"), path);
    return false;
}

bool SyncFolder(const QString& path, QString* error)
{
    int code = 0;
    // The helper reports failure through a code it fills in rather than through errno; copying the
    // code into errno lets SystemError describe it.
    if (vellumo::SyncFolder(path, &code))
        return true;
    errno = code;
    *error = SystemError(QStringLiteral("cannot sync the folder"), path);
    return false;
}

} // namespace

bool Maildir::Create(QString* error) const
{
    QString parent = m_path;
    // Cuts at the last slash, so "/m/.Sent" gives "/m". A path with no slash gives an empty
    // parent, which is skipped.
    parent.truncate(parent.lastIndexOf(u'/'));
    if (!parent.isEmpty() && !QDir().mkpath(parent)) {
        *error = QStringLiteral("cannot create the folder %1").arg(parent);
        return false;
    }
    for (const QString& dir : {m_path, m_path + QStringLiteral("/cur"), m_path + QStringLiteral("/new"),
                               m_path + QStringLiteral("/tmp")}) {
        if (!MakeFolder(dir, error))
            return false;
    }
    return true;
}

QString Maildir::UniqueName()
{
    // Tells apart names made in the same millisecond by one process, whichever thread asks.
    static std::atomic<unsigned> counter{0};
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    QString host = QSysInfo::machineHostName();
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    // The protocol's escapes for the two characters a host name must not bring in.
    host.replace(u'/', QStringLiteral("\\057")).replace(u':', QStringLiteral("\\072"));
    // With ms = 5123, pid 42, counter 1 and host h, this gives "5.M123000P42Q1_vellumo.h"; the M
    // part is the millisecond remainder written as microseconds.
    return QStringLiteral("%1.M%2P%3Q%4_vellumo.%5")
        .arg(ms / 1000)
        .arg((ms % 1000) * 1000)
        .arg(qint64(::getpid()))
        .arg(++counter)
        .arg(host);
}

QString Maildir::Flags(const QString& fileName)
{
    // Uses the last ":2,", so an earlier one in the name does not count; a name without info gives
    // an empty string.
    const qsizetype info = fileName.lastIndexOf(QStringLiteral(":2,"));
    return info < 0 ? QString() : fileName.mid(info + 3);
}

QStringList Maildir::Messages() const
{
    std::vector<std::pair<QString, QString>> named;
    for (const char* part : {"/new", "/cur"}) {
        const QDir dir(m_path + QLatin1String(part));
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            named.emplace_back(name, dir.filePath(name));
    }
    // Sorts by file name first, so new/ and cur/ interleave by the time their names start with
    // rather than by folder.
    std::sort(named.begin(), named.end());
    QStringList paths;
    for (const auto& entry : named)
        paths << entry.second;
    return paths;
}

bool Maildir::MoveTo(const QString& messagePath, const Maildir& target, const QString& flags, QString* movedPath,
                     QString* error) const
{
    QString name = QFileInfo(messagePath).fileName();
    // The old info is dropped before the new flags go on: "x:2,F" moved with "S" becomes "x:2,S".
    if (const qsizetype info = name.lastIndexOf(QStringLiteral(":2,")); info >= 0)
        name.truncate(info);
    const QString to = target.Path() + QStringLiteral("/cur/") + name + QStringLiteral(":2,") + flags;
    if (::rename(QFile::encodeName(messagePath).constData(), QFile::encodeName(to).constData()) != 0) {
        *error = SystemError(QStringLiteral("cannot move the message to"), to);
        return false;
    }
    if (movedPath)
        *movedPath = to;
    // The rename is already done when a sync fails, so false here does not mean the message is
    // still at messagePath.
    return SyncFolder(target.Path() + QStringLiteral("/cur"), error)
        && SyncFolder(QFileInfo(messagePath).path(), error);
}

int Maildir::RemoveStaleTmp(qint64 maxAgeSeconds) const
{
    // Anchors only the front of UniqueName's form, so the escaped host part may be anything.
    static const QRegularExpression ours(QStringLiteral("^\\d+\\.M\\d+P\\d+Q\\d+_vellumo\\."));
    const QDir tmp(m_path + QStringLiteral("/tmp"));
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-maxAgeSeconds);
    int removed = 0;
    for (const QFileInfo& file : tmp.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (ours.match(file.fileName()).hasMatch() && file.lastModified().toUTC() < oldest
            && QFile::remove(file.filePath()))
            ++removed;
    }
    return removed;
}

bool Maildir::Deliver(const Writer& write, QString* deliveredPath, QString* error) const
{
    const QString name = UniqueName();
    const QString tmpPath = m_path + QStringLiteral("/tmp/") + name;
    const QString newPath = m_path + QStringLiteral("/new/") + name;
    const QByteArray tmpBytes = QFile::encodeName(tmpPath);
    const QByteArray newBytes = QFile::encodeName(newPath);

    // O_EXCL makes a clash with an existing tmp/ file fail instead of writing into it.
    const int fd = ::open(tmpBytes.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = SystemError(QStringLiteral("cannot create"), tmpPath);
        return false;
    }
    bool ok = write(fd, error);
    if (ok && ::fsync(fd) != 0) {
        *error = SystemError(QStringLiteral("cannot sync"), tmpPath);
        ok = false;
    }
    // The descriptor is closed on every path. A close error is reported only when nothing failed
    // before it, which keeps the first reason.
    if (::close(fd) != 0 && ok) {
        *error = SystemError(QStringLiteral("cannot close"), tmpPath);
        ok = false;
    }
    // link, unlike rename, fails when the name already exists in new/, so no message there is
    // replaced.
    if (ok && ::link(tmpBytes.constData(), newBytes.constData()) != 0) {
        *error = SystemError(QStringLiteral("cannot link into"), newPath);
        ok = false;
    }
    ::unlink(tmpBytes.constData());
    if (ok && !SyncFolder(m_path + QStringLiteral("/new"), error)) {
        // Not known to be on disk: take it back rather than report a send that may vanish.
        ::unlink(newBytes.constData());
        ok = false;
    }
    if (ok && deliveredPath)
        *deliveredPath = newPath;
    return ok;
}

} // namespace vellumo::messaging
