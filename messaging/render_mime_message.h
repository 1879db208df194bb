#pragma once

#include "messaging/outgoing_mail.h"

namespace vellumo::messaging {

// Writes the mail as one MIME message to the open file `fd`, with the line
// ends of a Maildir file (LF). Attachments are read from their files as the
// message is written, never whole into memory. False with *error on any failure.
bool RenderMimeMessage(const OutgoingMail& mail, int fd, QString* error);

} // namespace vellumo::messaging
