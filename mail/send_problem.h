#pragma once

#include "mail/mail_request.h"

#include <QString>

namespace vellumo {

// Why a request cannot be sent as the user left it, in a sentence for a
// message box; empty when it can. A line break in a header text would end the
// header, and a mail without its PDF is no mail sent.
QString SendProblem(const MailRequest& request);

} // namespace vellumo
