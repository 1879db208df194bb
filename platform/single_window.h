#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace vellumo {

// One window per device root, so that two windows never overwrite each other's
// pages: the window holds a lock file in the root and listens on a local socket
// in the user's runtime folder; a later start on the same root, however it is
// named, asks it to come to the front instead.
class SingleWindow : public QObject {
public:
    explicit SingleWindow(const QString& rootHost);
    ~SingleWindow() override;

    // True when no other process holds the root; this one then holds it until
    // it is destroyed (or killed: the lock of a dead process counts for nothing).
    bool Acquire();
    // Answers later starts by calling `raise`; call after Acquire.
    void Listen(std::function<void()> raise);
    // Asks the window holding the root to come to the front; false when none answers.
    bool RaiseRunning() const;

private:
    QLockFile m_lock;
    QString m_serverName;
    QLocalServer* m_server = nullptr;
};

} // namespace vellumo
