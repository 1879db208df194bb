#pragma once

#include "messaging/mail_account.h"

#include <QByteArray>
#include <vector>

namespace vellumo::messaging {

// <mail root>/accounts.ini: one section per account, in the order they are listed,
// with the keys DisplayName, Address, Default and the transport's keys
// (Transport, Server, Port, Security, User, PasswordCommand, Sendmail).
QString AccountsFilePath(const QString& mailRoot);

// The accounts in file order. Exactly one is the default store: the first marked
// Default, else the first account. A missing file is first written with the one
// default account "Local Mail"; false only when the file cannot be read or written.
bool LoadAccounts(const QString& mailRoot, std::vector<MailAccount>* accounts, QString* error);

// The accounts a file's text describes, with the default settled as above.
std::vector<MailAccount> ParseAccounts(const QByteArray& text);

// The section name as one folder name under the mail root: "/", "\", "%",
// control characters and a leading "." are written as %XX, so no name can
// reach outside its own folder and two names never share one.
QString AccountFolderName(const QString& section);

// The user's login at this host's fully qualified name: the sender address of
// the first account and of every account without an Address.
QString LocalSenderAddress();

} // namespace vellumo::messaging
