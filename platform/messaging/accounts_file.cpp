/*
 * Reads the mail accounts from an INI file under the mail root, writing a default file with one
 * local account first when there is none. ParseAccounts turns the text into MailAccount entries in
 * file order; AccountFolderName gives each section a folder name, and LocalSenderAddress builds
 * the login@host address the default file uses. A parsed list that has any accounts ends with
 * exactly one of them marked default.
 */
#include "platform/messaging/accounts_file.h"

#include "platform/messaging/messaging_log.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace vellumo::mapi {

namespace {

const QString kLocalMail = QStringLiteral("Local Mail");

// Case-insensitive; any other value, the empty one included, is false.
bool IsTrue(const QString& value)
{
    for (const char* yes : {"true", "1", "yes", "on"}) {
        if (value.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString LoginName()
{
    // The password database entry of the effective user comes first, then USER, then LOGNAME, then
    // a fixed name.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    for (const char* var : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(var);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("user");
}

QByteArray DefaultAccountsText()
{
    QByteArray text;
    text += "; Mail accounts: one section per account, listed in this order.\n";
    text += "; Address is the sender address; Default=true marks the default store.\n";
    text += "[" + kLocalMail.toUtf8() + "]\n";
    text += "DisplayName=" + kLocalMail.toUtf8() + "\n";
    text += "Address=" + LocalSenderAddress().toUtf8() + "\n";
    text += "Default=true\n";
    return text;
}

} // namespace

QString AccountsFilePath(const QString& mailRoot)
{
    return mailRoot + QStringLiteral("/accounts.ini");
}

QString LocalSenderAddress()
{
    QString host = QSysInfo::machineHostName();
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    return LoginName() + u'@' + host;
}

// Slashes, backslashes, percent signs, control characters, DEL and a leading dot become %XX in
// upper-case hex, so "a/b" gives "a%2Fb" and ".x" gives "%2Ex". Escaping '%' itself keeps two
// different sections from sharing a folder.
QString AccountFolderName(const QString& section)
{
    QString folder;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const char16_t c = section.at(i).unicode();
        const bool escape = c == u'/' || c == u'\\' || c == u'%' || c < 0x20 || c == 0x7F
            || (i == 0 && c == u'.');
        if (escape)
            folder += u'%' + QString::number(c, 16).toUpper().rightJustified(2, u'0');
        else
            folder += QChar(c);
    }
    return folder;
}

std::vector<MailAccount> ParseAccounts(const QByteArray& text)
{
    std::vector<MailAccount> accounts;
    MailAccount* current = nullptr;
    // Splitting at newlines and chopping a trailing carriage return reads files with either line
    // ending.
    for (QByteArray rawLine : text.split('\n')) {
        if (rawLine.endsWith('\r'))
            rawLine.chop(1);
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString section = line.mid(1, line.size() - 2).trimmed();
            current = nullptr;
            if (section.isEmpty()) {
                qCWarning(lcMessaging) << "accounts.ini: a section without a name is skipped";
                continue;
            }
            // A repeated section goes on with the account it names.
            for (MailAccount& a : accounts) {
                if (a.section == section)
                    current = &a;
            }
            if (!current) {
                accounts.push_back({section, AccountFolderName(section), section, {}, false});
                // Pointers into `accounts` may be moved by this push_back; `current` is set afresh
                // after it and at each section header, so it never outlives that.
                current = &accounts.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Keys before any named section, and lines without '=', are dropped.
        if (!current || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Keys match in any case, unknown keys are ignored, and a repeated key keeps its last
        // value; an empty DisplayName falls back to the section name.
        if (key.compare(QLatin1String("DisplayName"), Qt::CaseInsensitive) == 0)
            current->displayName = value.isEmpty() ? current->section : value;
        else if (key.compare(QLatin1String("Address"), Qt::CaseInsensitive) == 0)
            current->address = value;
        else if (key.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
            current->isDefault = IsTrue(value);
    }

    // The store table always has one default store.
    bool haveDefault = false;
    // Only the first account marked default keeps the mark: with A and B both set, A stays default
    // and B loses it. When none is marked, the first account is made default.
    for (MailAccount& a : accounts) {
        a.isDefault = a.isDefault && !haveDefault;
        haveDefault = haveDefault || a.isDefault;
    }
    if (!haveDefault && !accounts.empty())
        accounts.front().isDefault = true;
    return accounts;
}

bool LoadAccounts(const QString& mailRoot, std::vector<MailAccount>* accounts, QString* error)
{
    const QString path = AccountsFilePath(mailRoot);
    // An existing file is never rewritten; a new one is written through QSaveFile, so it appears
    // whole or not at all.
    if (!QFile::exists(path)) {
        QSaveFile out(path);
        if (!QDir().mkpath(mailRoot) || !out.open(QIODevice::WriteOnly)
            || out.write(DefaultAccountsText()) < 0 || !out.commit()) {
            *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, in.errorString());
        return false;
    }
    *accounts = ParseAccounts(in.readAll());
    return true;
}

} // namespace vellumo::mapi
