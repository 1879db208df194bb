#pragma once

#include "platform/messaging/address_list.h"

#include <QByteArray>

namespace vellumo::messaging {

// Header fields written so that every reader gets back exactly the text that
// went in: plain ASCII folds only at its own spaces; anything else (non-ASCII,
// control characters such as NUL, leading or trailing blanks, text that looks
// encoded) becomes UTF-8 encoded words split between characters, which
// decoders join without adding or dropping a space. Each field ends with CRLF.

// "Name: text" for an unstructured field such as Subject.
QByteArray UnstructuredField(const QByteArray& name, const QString& text);

// "Name: mailbox, mailbox" for From or To. A display name is a quoted string
// when it is plain ASCII, else one encoded word: readers that parse address
// fields (Python's email among them) put a space between adjacent encoded
// words, so a name is never split. Non-ASCII domains are written in their
// ASCII (IDNA) form; a local part that is not a dot-atom is quoted.
QByteArray AddressField(const QByteArray& name, const std::vector<MailAddress>& mailboxes);

} // namespace vellumo::messaging
