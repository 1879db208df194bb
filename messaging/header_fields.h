#pragma once

#include "messaging/address_list.h"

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
// when it is plain ASCII. Otherwise its plain words stay atoms and the rest
// become encoded words of at most 75 characters; a run of such words too long
// for one is split between characters, with the spaces inside the encoded
// words (RFC 2047: readers join adjacent encoded words without a space, though
// Python's email parser adds one there). Non-ASCII domains are written in
// their ASCII (IDNA) form; a local part that is not a dot-atom is quoted.
QByteArray AddressField(const QByteArray& name, const std::vector<MailAddress>& mailboxes);

// The values (without the field name) of an attachment's Content-Type and
// Content-Disposition. A short plain ASCII file name is a quoted string.
// Otherwise the disposition's filename takes RFC 2231 continuations split
// between characters, and Content-Type gets a name of RFC 2047 encoded words
// for readers that know no RFC 2231.
QByteArray AttachmentContentType(const QByteArray& mediaType, const QString& fileName);
QByteArray AttachmentDisposition(const QString& fileName);

} // namespace vellumo::messaging
