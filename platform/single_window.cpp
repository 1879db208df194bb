#include "platform/single_window.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace vellumo {

namespace {

constexpr int kAnswerMs = 3000;  // a window that is just starting needs a moment to listen

// Socket names are short and per user; the root's path makes them per root.
QString ServerName(const QString& rootHost)
{
    const QByteArray canonical = QFileInfo(rootHost).absoluteFilePath().toUtf8();
    return QStringLiteral("vellumo-")
           + QString::fromLatin1(QCryptographicHash::hash(canonical, QCryptographicHash::Sha256).toHex().left(24));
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
