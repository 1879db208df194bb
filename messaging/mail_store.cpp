/*
 * Holds the accounts read from accounts.ini and locates each account's Maildir++ store, <mail
 * root>/<folderName> with the .Outbox and .Sent subfolders. Load must run before Accounts or
 * FindAccount can return anything. Deliver checks the message, makes the folders through Open,
 * then renders the MIME message into the outbox. A failed send is kept as a text note in
 * <outbox>/failed/, which NoteFailure writes, Failure reads and ForgetFailure removes.
 */
#include "messaging/mail_store.h"

#include "platform/device_file_system.h"
#include "messaging/accounts_file.h"
#include "messaging/messaging_log.h"
#include "messaging/render_mime_message.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcMessaging, "vellumo.messaging")

namespace vellumo::messaging {

namespace {

const QString kOutbox = QStringLiteral(".Outbox");
const QString kSent = QStringLiteral(".Sent");
const QString kFailures = QStringLiteral("/failed/");

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

bool HasLineBreak(const MailAddress& address)
{
    return HasLineBreak(address.name) || HasLineBreak(address.address);
}

} // namespace

MailStore::MailStore(QString mailRoot) : m_mailRoot(std::move(mailRoot)) {}

QString MailStore::DeviceMailRoot()
{
    return Device().Root().rootHost + QStringLiteral("/Mail");
}

bool MailStore::Load(QString* error)
{
    return LoadAccounts(m_mailRoot, &m_accounts, error);
}

// The match is case-sensitive. Because every name contains the empty string, an empty name gives
// the first account; with no accounts the result is null.
const MailAccount* MailStore::FindAccount(const QString& name) const
{
    // An account named exactly wins over one whose name merely contains it, so
    // "Mail" never sends from "Work Mail" listed before it.
    const MailAccount* contained = nullptr;
    for (const MailAccount& account : m_accounts) {
        if (account.displayName == name)
            return &account;
        if (!contained && account.displayName.contains(name))
            contained = &account;
    }
    return contained;
}

Maildir MailStore::Outbox(const MailAccount& account) const
{
    // folderName, not the section, forms the path, so a section name cannot reach outside the mail
    // root.
    return Maildir(m_mailRoot + u'/' + account.folderName + u'/' + kOutbox);
}

Maildir MailStore::Sent(const MailAccount& account) const
{
    return Maildir(m_mailRoot + u'/' + account.folderName + u'/' + kSent);
}

bool MailStore::Open(const MailAccount& account, QString* error) const
{
    // The store folder is made before its two subfolders.
    if (!Maildir(m_mailRoot + u'/' + account.folderName).Create(error))
        return false;
    for (const Maildir& folder : {Outbox(account), Sent(account)}) {
        if (!folder.Create(error))
            return false;
        // Maildir++ marks its subfolders so that readers treat them as folders.
        QFile mark(folder.Path() + QStringLiteral("/maildirfolder"));
        // An existing mark is left untouched; a new one is an empty file, closed when mark goes
        // out of scope.
        if (!mark.exists() && !mark.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("cannot write %1").arg(mark.fileName());
            return false;
        }
    }
    return true;
}

bool MailStore::Deliver(const MailAccount& account, const OutgoingMail& mail, QString* deliveredPath,
                        QString* error) const
{
    // Every header text is checked before any folder is made, so a refused message leaves nothing
    // on disk.
    bool lineBreak = HasLineBreak(mail.subject) || HasLineBreak(mail.from);
    for (const MailAddress& to : mail.to)
        lineBreak = lineBreak || HasLineBreak(to);
    // The generator writes a file name parameter as it is, line breaks included.
    for (const OutgoingMail::Attachment& a : mail.attachments)
        lineBreak = lineBreak || HasLineBreak(a.name);
    if (lineBreak) {
        *error = QStringLiteral("a recipient, the subject, the sender or a file name holds a line break");
        return false;
    }
    if (mail.to.empty()) {
        *error = QStringLiteral("the message has no recipient");
        return false;
    }
    if (!Open(account, error))
        return false;
    // RenderMimeMessage writes the message into the descriptor that the outbox Maildir hands it;
    // deliveredPath receives the new message's path.
    return Outbox(account).Deliver([&](int fd, QString* e) { return RenderMimeMessage(mail, fd, e); },
                                   deliveredPath, error);
}

QString MailStore::FailurePath(const MailAccount& account, const QString& messagePath) const
{
    QString name = QFileInfo(messagePath).fileName();
    // A Maildir name carries ":2," and flags, which change when the flags change. Cutting them
    // off, so that "123.abc:2,S" becomes "123.abc", keeps one note per message whatever its flags.
    if (const qsizetype info = name.lastIndexOf(QStringLiteral(":2,")); info >= 0)
        name.truncate(info);
    return Outbox(account).Path() + kFailures + name;
}

QString MailStore::Failure(const MailAccount& account, const QString& messagePath) const
{
    QFile note(FailurePath(account, messagePath));
    // A missing or unreadable note reads as an empty string, the same as no failure.
    return note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.readAll()) : QString();
}

bool MailStore::NoteFailure(const MailAccount& account, const QString& messagePath, const QString& reason) const
{
    const QString path = FailurePath(account, messagePath);
    QSaveFile note(path);
    const QByteArray bytes = reason.toUtf8();
    // mkpath creates the failed folder on first use. QSaveFile replaces the note only on commit,
    // so a reader never sees half a note, and a short write counts as failure.
    const bool ok = QDir().mkpath(QFileInfo(path).path()) && note.open(QIODevice::WriteOnly)
        && note.write(bytes) == bytes.size() && note.commit();
    if (!ok)
        qCWarning(lcMessaging) << "cannot note why a message stays in the outbox:" << path;
    return ok;
}

void MailStore::ForgetFailure(const MailAccount& account, const QString& messagePath) const
{
    // The result is ignored: a note that does not exist needs no removal.
    QFile::remove(FailurePath(account, messagePath));
}

} // namespace vellumo::messaging
