#pragma once

#include <QString>

namespace vellumo::messaging {

// How an account's outbox leaves the machine.
enum class TransportKind {
    Outbox,    // nothing sends: messages wait in the outbox for another program
    Smtp,
    Sendmail,
    Desktop,   // the user's own mail client composes the message
    Unknown,   // a Transport= value we do not know; sending reports it
};

enum class SmtpSecurity { StartTls, Tls, None, Unknown };

// One account as accounts.ini describes it.
struct MailAccount {
    QString section;      // the section name, which names the store's folder
    QString folderName;   // the section name made safe as one folder name
    QString displayName;
    QString address;      // the sender address; empty: login@ this host
    bool isDefault = false;

    TransportKind transport = TransportKind::Outbox;
    QString transportName;            // as written, for the message about an unknown one
    QString server;
    int port = 0;                     // 0: the usual port of the security
    SmtpSecurity security = SmtpSecurity::StartTls;
    QString securityName;             // as written
    QString user;
    QString passwordCommand;          // run without a shell; its first output line is the password
    bool passwordInFile = false;      // a Password= line, which is never used
    QString sendmail = QStringLiteral("/usr/sbin/sendmail");
};

} // namespace vellumo::messaging
