#pragma once

#include <QString>

namespace vellumo::messaging {

// Runs an account's PasswordCommand without a shell (the text is split into
// program and arguments as a shell would, quotes included, but nothing is
// expanded) and returns the first line of its output, as msmtp and mutt do.
// False with *error when it cannot run, fails or prints nothing.
bool RunPasswordCommand(const QString& command, QString* password, QString* error);

} // namespace vellumo::messaging
