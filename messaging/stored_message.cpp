/*
 * Reads an outbox message file back into a StoredMessage with vmime: From, To, Subject, the
 * kept-file header and, with withBody, the text of its plain-text parts. Without the body only the
 * lines up to the first blank line are parsed. Any exception becomes error text, and a message
 * with no To address fails even when it parsed.
 */
#include "messaging/stored_message.h"

#include "messaging/outgoing_mail.h"
#include "messaging/vmime_setup.h"

#include <QFile>
#include <vmime/vmime.hpp>

namespace vellumo::messaging {

namespace {

QString FromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Header text may be encoded in any charset; it is converted to UTF-8 first.
QString Text(const vmime::text& text)
{
    return FromUtf8(text.getConvertedText(vmime::charsets::UTF_8));
}

// The display name and the bare address.
MailAddress Address(const vmime::mailbox& mailbox)
{
    return {Text(mailbox.getName()), FromUtf8(mailbox.getEmail().toString())};
}

} // namespace

bool ReadStoredMessage(const QString& path, bool withBody, StoredMessage* message, QString* error)
{
    SetUpVmime();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    try {
        auto parsed = vmime::make_shared<vmime::message>();
        if (withBody) {
            parsed->parse(file.readAll().toStdString());
        } else {
            // The header alone: the attachment after it is never loaded.
            QByteArray head;
            // The header ends at the first empty line; a file without one is read whole as header.
            while (!file.atEnd()) {
                const QByteArray line = file.readLine();
                head += line;
                if (line == "\n" || line == "\r\n")
                    break;
            }
            parsed->getHeader()->parse(head.toStdString());
        }
        auto header = parsed->getHeader();
        if (auto from = header->findField("From"))
            message->from = Address(*vmime::dynamicCast<vmime::mailbox>(from->getValue()));
        if (auto to = header->findField("To")) {
            // toMailboxList flattens any groups in To into single addresses.
            const auto list = vmime::dynamicCast<vmime::addressList>(to->getValue())->toMailboxList();
            for (size_t i = 0; i < list->getMailboxCount(); ++i)
                message->to.push_back(Address(*list->getMailboxAt(i)));
        }
        if (auto subject = header->findField("Subject"))
            message->subject = Text(*vmime::dynamicCast<vmime::text>(subject->getValue()));
        if (auto kept = header->findField(kKeptFileHeader))
            message->keptFile = Text(*vmime::dynamicCast<vmime::text>(kept->getValue()));
        if (withBody) {
            vmime::messageParser parser(parsed);
            // The plain-text parts are appended in order; parts of any other kind give null here
            // and are skipped.
            for (size_t i = 0; i < parser.getTextPartCount(); ++i) {
                auto part = vmime::dynamicCast<const vmime::plainTextPart>(parser.getTextPartAt(i));
                if (!part)
                    continue;
                std::string text;
                vmime::utility::outputStreamStringAdapter out(text);
                part->getText()->extract(out);
                message->body += FromUtf8(text);
            }
        }
    } catch (const std::exception& e) {
        *error = QStringLiteral("cannot read the message %1: %2").arg(path, QString::fromLocal8Bit(e.what()));
        return false;
    }
    // Checked after parsing, so a well-formed message without recipients still fails.
    if (message->to.empty()) {
        *error = QStringLiteral("the message %1 names no recipient").arg(path);
        return false;
    }
    return true;
}

} // namespace vellumo::messaging
