/*
 * Reads and writes accounts.ini, the list of mail accounts under a mail root, and turns each of
 * its sections into a MailAccount. LoadAccounts writes a default file with one local account when
 * none exists, then reads the file through ParseAccounts. ParseAccounts walks it line by line and
 * hands each key to SetAccountKey for the current section. Keys and values are matched without
 * regard to case, unknown keys are logged and skipped, and a non-empty result has exactly one
 * default account. LocalSenderAddress builds the fallback sender address from the login name and
 * the host's full name.
 */
#include "messaging/accounts_file.h"

#include "messaging/messaging_log.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSysInfo>

#include <netdb.h>
#include <pwd.h>
#include <unistd.h>

namespace vellumo::messaging {

namespace {

const QString kLocalMail = QStringLiteral("Local Mail");

bool IsTrue(const QString& value)
{
    // Any of true, 1, yes or on, in any case, is true; every other value, the empty one included,
    // is false.
    for (const char* yes : {"true", "1", "yes", "on"}) {
        if (value.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString LoginName()
{
    // The passwd entry of the effective user comes first, then USER, then LOGNAME, then the fixed
    // name "user".
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    for (const char* var : {"USER", "LOGNAME"}) {
        const QString name = qEnvironmentVariable(var);
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("user");
}

// The host's fully qualified name, as `hostname -f` finds it; the plain host
// name when the resolver knows no better.
QString FullyQualifiedHostName()
{
    QString host = QSysInfo::machineHostName();
    if (host.isEmpty())
        return QStringLiteral("localhost");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    // Without a canonical name from the resolver, the plain host name stays.
    if (getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &found) == 0 && found) {
        if (found->ai_canonname && *found->ai_canonname)
            host = QString::fromLocal8Bit(found->ai_canonname);
        freeaddrinfo(found);
    }
    return host;
}

bool Is(const QString& key, const char* name)
{
    return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

TransportKind ParseTransport(const QString& value)
{
    // An empty value counts as outbox; a name not in the table gives Unknown.
    const std::pair<const char*, TransportKind> kinds[] = {
        {"", TransportKind::Outbox},     {"outbox", TransportKind::Outbox},
        {"smtp", TransportKind::Smtp},   {"sendmail", TransportKind::Sendmail},
        {"desktop", TransportKind::Desktop},
    };
    for (const auto& [name, kind] : kinds) {
        if (Is(value, name))
            return kind;
    }
    return TransportKind::Unknown;
}

SmtpSecurity ParseSecurity(const QString& value)
{
    // An empty Security value means starttls; a name not in the table gives Unknown.
    const std::pair<const char*, SmtpSecurity> kinds[] = {
        {"", SmtpSecurity::StartTls}, {"starttls", SmtpSecurity::StartTls},
        {"tls", SmtpSecurity::Tls},   {"none", SmtpSecurity::None},
    };
    for (const auto& [name, kind] : kinds) {
        if (Is(value, name))
            return kind;
    }
    return SmtpSecurity::Unknown;
}

// Takes one key of an account's section; false for a key we do not know.
bool SetAccountKey(MailAccount* account, const QString& key, const QString& value)
{
    if (Is(key, "DisplayName")) {
        // An empty DisplayName falls back to the section name.
        account->displayName = value.isEmpty() ? account->section : value;
    } else if (Is(key, "Address")) {
        account->address = value;
    } else if (Is(key, "Default")) {
        account->isDefault = IsTrue(value);
    } else if (Is(key, "Transport")) {
        account->transportName = value;
        account->transport = ParseTransport(value);
    } else if (Is(key, "Server")) {
        account->server = value;
    } else if (Is(key, "Port")) {
        bool ok = false;
        const int port = value.toInt(&ok);
        // Only 1 to 65535 is kept; "0", "70000" or "abc" give -1.
        account->port = ok && port > 0 && port < 65536 ? port : -1;
    } else if (Is(key, "Security")) {
        account->securityName = value;
        account->security = ParseSecurity(value);
    } else if (Is(key, "User")) {
        account->user = value;
    } else if (Is(key, "PasswordCommand")) {
        account->passwordCommand = value;
    } else if (Is(key, "Password")) {
        // Never kept in the clear: noted only, so the user is told to use PasswordCommand.
        account->passwordInFile = true;
    } else if (Is(key, "Sendmail")) {
        // An empty Sendmail value keeps whatever was set before.
        if (!value.isEmpty())
            account->sendmail = value;
    } else {
        return false;
    }
    return true;
}

// The file written when none exists: one account, Local Mail, marked default, with this host's
// sender address and no transport.
QByteArray DefaultAccountsText()
{
    QByteArray text;
    text += "; Mail accounts: one section per account, listed in this order.\n";
    text += "; Address is the sender address; Default=true marks the default store.\n";
    text += "; Transport=smtp, sendmail or desktop sends the outbox (see the README);\n";
    text += "; without it messages wait in the outbox.\n";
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
    return LoginName() + u'@' + FullyQualifiedHostName();
}

QString AccountFolderName(const QString& section)
{
    QString folder;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const char16_t c = section.at(i).unicode();
        // Slashes, backslashes, percent signs, control characters and a leading dot become %XX:
        // "Work/Home" gives "Work%2FHome" and ".hidden" gives "%2Ehidden". Escaping % as well
        // keeps the folder names of "a%2Fb" and "a/b" apart.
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
    // Lines are split on LF and a trailing CR is removed, so a file with CRLF line ends reads the
    // same.
    for (QByteArray rawLine : text.split('\n')) {
        if (rawLine.endsWith('\r'))
            rawLine.chop(1);
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString section = line.mid(1, line.size() - 2).trimmed();
            // Cleared before the search, so keys after a nameless section are dropped instead of
            // going to the account before it.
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
                accounts.emplace_back();
                // Taken after emplace_back, the only place the vector grows, and current was
                // cleared before it, so no pointer into the old storage is used.
                current = &accounts.back();
                current->section = section;
                current->folderName = AccountFolderName(section);
                current->displayName = section;
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines before the first section, after a nameless section, or without '=' are ignored.
        if (!current || eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Split at the first '=', so a value may hold further '=' signs.
        const QString value = line.mid(eq + 1).trimmed();
        if (!SetAccountKey(current, key, value))
            qCWarning(lcMessaging) << "accounts.ini: unknown key" << key << "in" << current->section;
    }

    // The store table always has one default store.
    bool haveDefault = false;
    for (MailAccount& a : accounts) {
        // Only the first account marked default keeps the mark: with A and C marked, A stays
        // default and C is cleared.
        a.isDefault = a.isDefault && !haveDefault;
        haveDefault = haveDefault || a.isDefault;
    }
    // With none marked, the first account becomes the default; an empty list stays empty.
    if (!haveDefault && !accounts.empty())
        accounts.front().isDefault = true;
    return accounts;
}

bool LoadAccounts(const QString& mailRoot, std::vector<MailAccount>* accounts, QString* error)
{
    const QString path = AccountsFilePath(mailRoot);
    if (!QFile::exists(path)) {
        // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed
        // write leaves no partial accounts.ini behind.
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

} // namespace vellumo::messaging
