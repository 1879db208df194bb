/*
 * Replaces a file by writing a uniquely named temporary in the target's folder, flushing it,
 * renaming it over the target and flushing the folder. The calls go Open, WriteAll, Sync, Replace;
 * after any failure the later ones refuse, and Error keeps the first failure's code. The temporary
 * holds an exclusive flock until it is closed, which RemoveStale uses to tell a live temporary
 * from a left-over one.
 */
#include "platform/replacing_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vellumo {

namespace {

// Hidden and short, so a name at the file system's length limit still works.
const QString kTempPrefix = QStringLiteral(".vellumo-");
const QString kTempSuffix = QStringLiteral(".tmp");

} // namespace

// Made absolute at once, so a later change of working folder does not move the target.
ReplacingFile::ReplacingFile(const QString& targetHostPath) : m_strTarget(QFileInfo(targetHostPath).absoluteFilePath()) {}

ReplacingFile::~ReplacingFile()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
    if (!m_strTempPath.isEmpty())
        ::unlink(QFile::encodeName(m_strTempPath).constData());
}

// Only the first error is kept; a failure with no errno becomes EIO, so Error is nonzero after any
// failure.
bool ReplacingFile::Fail(int error)
{
    if (m_nError == 0)
        m_nError = error != 0 ? error : EIO;
    return false;
}

// The name comes from a random 32-bit number in base 36. O_EXCL never takes an existing file;
// after 16 clashes Open gives up with EEXIST. The 0666 mode is narrowed by the umask.
bool ReplacingFile::Open()
{
    const QString folder = QFileInfo(m_strTarget).absolutePath();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path = folder + u'/' + kTempPrefix + QString::number(QRandomGenerator::global()->generate(), 36)
                             + kTempSuffix;
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Held while we write: whoever cleans up sees the file is in use.
            ::flock(fd, LOCK_EX);
            m_nFd = fd;
            m_strTempPath = path;
            return true;
        }
        if (errno != EEXIST)
            return Fail(errno);
    }
    return Fail(EEXIST);
}

bool ReplacingFile::WriteAll(const char* data, qsizetype size)
{
    if (m_nFd < 0 || m_nError != 0)
        return Fail(EBADF);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_nFd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as EIO rather than looping forever.
        if (n <= 0)
            return Fail(n < 0 ? errno : EIO);
        done += n;
    }
    return true;
}

bool ReplacingFile::Sync()
{
    if (m_nFd < 0 || m_nError != 0)
        return Fail(EBADF);
    return ::fsync(m_nFd) == 0 || Fail(errno);
}

bool ReplacingFile::Replace()
{
    if (m_nFd < 0 || m_nError != 0)
        return Fail(EBADF);
    // Closed before the rename so that a late write error reported by close stops the replacement.
    const int closed = ::close(m_nFd);
    m_nFd = -1;
    if (closed != 0)
        return Fail(errno);
    if (::rename(QFile::encodeName(m_strTempPath).constData(), QFile::encodeName(m_strTarget).constData()) != 0)
        return Fail(errno);
    // The temporary's name is gone after the rename; clearing it keeps the destructor from
    // unlinking it.
    m_strTempPath.clear();
    int error = 0;
    // A folder that cannot be synced fails the call, though the target is already replaced.
    return SyncFolder(QFileInfo(m_strTarget).absolutePath(), &error) || Fail(error);
}

bool ReplacingFile::Write(const QString& targetHostPath, const QByteArray& bytes, int* error)
{
    ReplacingFile file(targetHostPath);
    // On any failure the destructor closes and removes the temporary.
    const bool kept = file.Open() && file.WriteAll(bytes.constData(), bytes.size()) && file.Sync() && file.Replace();
    if (!kept && error)
        *error = file.Error();
    return kept;
}

void ReplacingFile::RemoveStale(const QString& hostFolder)
{
    const QDir folder(hostFolder);
    const QStringList names = folder.entryList({kTempPrefix + u'*' + kTempSuffix}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        // O_NOFOLLOW keeps a symbolic link matching the pattern from being followed.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // Only a file no writer holds any more is left over.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
}

bool SyncFolder(const QString& hostFolder, int* error)
{
    const int fd = ::open(QFile::encodeName(hostFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    if (!synced)
        *error = errno;
    ::close(fd);
    return synced;
}

} // namespace vellumo
