/*
 * Makes one pass over every account's outbox under a file lock that keeps other processes out.
 * SendOutbox loads the store, takes the lock and calls SendAccount for each account. SendAccount
 * clears stale tmp/ files, makes a transport only when there is mail, and either sends each
 * message and moves it to Sent or records why it stayed. The set of silent servers is shared
 * across accounts, so a server that fell silent is skipped for the rest of the run.
 */
#include "messaging/outbox_run.h"

#include "messaging/mail_store.h"
#include "messaging/mail_transport.h"
#include "messaging/messaging_log.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vellumo::messaging {

namespace {

// Holds <mail root>/.sending.lock while it lives, when no other process does.
class SendingLock {
public:
    explicit SendingLock(const QString& mailRoot)
    {
        const QByteArray path = QFile::encodeName(mailRoot + QStringLiteral("/.sending.lock"));
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // LOCK_NB makes a lock held elsewhere fail at once rather than wait. The lock goes with
        // the descriptor when the destructor closes it.
        m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~SendingLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SendingLock(const SendingLock&) = delete;
    SendingLock& operator=(const SendingLock&) = delete;
    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// Why the message is not handed to the transport now; empty when it is.
QString NotTried(const SendLimits& limits, const QSet<QString>& silentServers, const QString& where)
{
    // The run's stop reason comes first, so after cancellation or the deadline every remaining
    // message carries that reason.
    if (QString stop = limits.StopReason(); !stop.isEmpty())
        return stop;
    if (silentServers.contains(where))
        return QStringLiteral("not tried: the server did not answer earlier in this run");
    return {};
}

void SendAccount(const MailStore& store, const MailAccount& account, const SendLimits& limits,
                 QSet<QString>* silentServers, OutboxReport* report)
{
    const Maildir outbox = store.Outbox(account);
    const Maildir sent = store.Sent(account);
    QString error;
    if (!store.Open(account, &error)) {
        report->failures.push_back({account.displayName, QString(), error, false});
        return;
    }
    for (const Maildir& folder : {outbox, sent}) {
        if (const int removed = folder.RemoveStaleTmp(kStaleTmpSeconds))
            qCInfo(lcMessaging) << "removed" << removed << "stale files from" << folder.Path() + QStringLiteral("/tmp");
    }
    const QStringList messages = outbox.Messages();
    // An empty outbox returns before a transport is made, so nothing is set up for an account with
    // nothing to send.
    if (messages.isEmpty())
        return;
    std::unique_ptr<MailTransport> transport = MakeTransport(account, limits);
    if (!transport) {
        report->waiting += int(messages.size());
        return;
    }
    for (const QString& message : messages) {
        if (limits.Cancelled())
            return;
        // Flag S: sent at an earlier try whose move to Sent failed; only the move is left.
        const bool alreadySent = Maildir::Flags(QFileInfo(message).fileName()).contains(u'S');
        // Flags of "x:2,S" give "S", so such a message skips Send and goes straight to the move
        // below.
        if (!alreadySent) {
            QString reason = NotTried(limits, *silentServers, transport->Where());
            if (reason.isEmpty() && transport->Send(message, &reason)) {
                ++report->sent;
            } else {
                if (transport->ServerSilent())
                    silentServers->insert(transport->Where());
                // This is compared before NoteFailure replaces the stored reason. The same words
                // as last time mean the user has already heard them.
                const bool told = store.Failure(account, message) == reason;
                store.NoteFailure(account, message, reason);
                report->failures.push_back({account.displayName, transport->Where(), reason, told});
                continue;
            }
        }
        if (outbox.MoveTo(message, sent, QStringLiteral("S"), nullptr, &error)) {
            store.ForgetFailure(account, message);
            continue;
        }
        // Kept in the outbox but marked sent, so no later try sends it twice.
        const QString reasonToKeep = QStringLiteral("sent, but not moved to the Sent folder: ") + error;
        // A move into the outbox itself puts the message in its own cur/ with flag S, so the next
        // run finds alreadySent and only retries the move.
        if (!alreadySent)
            outbox.MoveTo(message, outbox, QStringLiteral("S"), nullptr, &error);
        const bool told = store.Failure(account, message) == reasonToKeep;
        store.NoteFailure(account, message, reasonToKeep);
        report->failures.push_back({account.displayName, transport->Where(), reasonToKeep, told});
    }
}

} // namespace

OutboxReport SendOutbox(const QString& mailRoot, const SendLimits& limits)
{
    OutboxReport report;
    MailStore store(mailRoot);
    QString error;
    if (!store.Load(&error)) {
        report.failures.push_back({QString(), QString(), error, false});
        return report;
    }
    // Taken after Load and held until the function returns, across every account.
    const SendingLock lock(mailRoot);
    if (!lock.Held()) {
        report.busy = true;
        return report;
    }
    QSet<QString> silentServers;
    for (const MailAccount& account : store.Accounts()) {
        if (limits.Cancelled())
            break;
        SendAccount(store, account, limits, &silentServers, &report);
    }
    return report;
}

} // namespace vellumo::messaging
