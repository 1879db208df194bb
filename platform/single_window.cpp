#include "platform/single_window.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace {

constexpr int kAnswerMs = 3000;  // a window that is just starting needs a moment to listen

// The user's private runtime folder: $XDG_RUNTIME_DIR, else (no login
// session, as under cron) a folder of our own in the temporary folder that
// only the user can enter. Empty when that one is not ours alone.
QString RuntimeFolder()
{
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(session))
        return session;
    const QString own = QDir::tempPath() + QStringLiteral("/vellumo-runtime-%1").arg(::getuid());
    const QByteArray path = QFile::encodeName(own);
    ::mkdir(path.constData(), 0700);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()
        || (info.st_mode & 077) != 0)
        return {};
    return own;
}

// The socket is named after the root's canonical path, so that every way to
// name the root (a link, a relative path) finds the same window.
QString ServerName(const QString& rootHost)
{
    const QString folder = RuntimeFolder();
    if (folder.isEmpty())
        return {};
    const QFileInfo root(rootHost);
    const QString canonical = root.canonicalFilePath();
    const QByteArray path = (canonical.isEmpty() ? root.absoluteFilePath() : canonical).toUtf8();
    return folder + QStringLiteral("/vellumo-")
           + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24));
}

} // namespace

SingleWindow::SingleWindow(const QString& rootHost)
    : m_lock(rootHost + QStringLiteral("/vellumo.lock")), m_serverName(ServerName(rootHost))
{
    // Only a lock whose process is gone is stale, however old it is.
    m_lock.setStaleLockTime(0);
}

SingleWindow::~SingleWindow() = default;

bool SingleWindow::Acquire()
{
    return m_lock.tryLock(0);
}

void SingleWindow::Listen(std::function<void()> raise)
{
    if (m_serverName.isEmpty())
        return;
    // We hold the lock, so a socket left under this name is a dead window's.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(m_server, &QLocalServer::newConnection, this, [this, raise = std::move(raise)] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            socket->disconnectFromServer();
            socket->deleteLater();
            raise();
        }
    });
    m_server->listen(m_serverName);
}

bool SingleWindow::RaiseRunning() const
{
    if (m_serverName.isEmpty())
        return false;
    const QDeadlineTimer deadline(kAnswerMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

} // namespace vellumo
