/*
 * Builds the outgoing message with vmime's messageBuilder, then takes over the fields whose vmime
 * output is not wanted. From, To and Subject are removed and written by header_fields' functions
 * ahead of vmime's own header. Each attachment's Content-Type and Content-Disposition are replaced
 * by fields written verbatim. All output goes through a stream on the descriptor that turns CRLF
 * into LF and turns write errors into exceptions, which RenderMimeMessage catches into *error.
 */
#include "messaging/render_mime_message.h"

#include "messaging/header_fields.h"
#include "messaging/vmime_setup.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <unistd.h>
#include <vmime/contentDispositionField.hpp>
#include <vmime/contentTypeField.hpp>
#include <vmime/vmime.hpp>

namespace vellumo::messaging {

namespace {

constexpr char kPdfType[] = "application/pdf";

// Writes through to a file, turning the generator's CRLF into LF.
class FdOutputStream : public vmime::utility::outputStream {
public:
    explicit FdOutputStream(int fd) : m_fd(fd) {}

    void flush() override { WriteOut(); }

    void Finish()
    {
        // A CR still pending at the end had no LF after it, so it is kept.
        if (m_crPending)
            m_buffer += '\r';
        m_crPending = false;
        WriteOut();
    }

protected:
    void writeImpl(const vmime::byte_t* const data, const size_t count) override
    {
        // A CR is held until the next byte shows what follows: before LF it is dropped, otherwise
        // it is written back. "a\r\nb\rc" comes out as "a\nb\rc", and a CR at the end of one call
        // waits for the next call.
        for (size_t i = 0; i < count; ++i) {
            const char c = char(data[i]);
            if (m_crPending && c != '\n')
                m_buffer += '\r';
            m_crPending = c == '\r';
            if (!m_crPending)
                m_buffer += c;
        }
        // Flushes at 64 KiB, so a large attachment is never held whole.
        if (m_buffer.size() >= 65536)
            WriteOut();
    }

private:
    void WriteOut()
    {
        const char* p = m_buffer.data();
        size_t left = m_buffer.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, left);
            // Retries a write cut short by a signal. A partial write advances the pointer and
            // loops for the rest.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw std::runtime_error(std::string("write failed: ") + std::strerror(errno));
            p += n;
            left -= size_t(n);
        }
        m_buffer.clear();
    }

    int m_fd;
    std::string m_buffer;
    bool m_crPending = false;
};

std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// A field that vmime keeps as its own kind, so that the body is still written
// as the type it names, but that is written as we made it (see header_fields.h).
template <typename Field>
class FieldWrittenAs : public Field {
public:
    FieldWrittenAs(const vmime::string& name, QByteArray value) : m_value(std::move(value)) { this->setName(name); }

protected:
    void generateImpl(const vmime::generationContext&, vmime::utility::outputStream& os, const size_t,
                      size_t* newLinePos) const override
    {
        const vmime::string name = this->getName();
        os.write(name.data(), name.size());
        os.write(": ", 2);
        os.write(m_value.constData(), size_t(m_value.size()));
        // Reports the column where the output ends. For a value without a newline this is name
        // plus ": " plus value, e.g. 12 + 2 + 20 = 34; after a newline only the bytes of the last
        // line count.
        if (newLinePos) {
            const qsizetype lineStart = m_value.lastIndexOf('\n') + 1;
            *newLinePos = size_t(m_value.size() - lineStart) + (lineStart == 0 ? name.size() + 2 : 0);
        }
    }

private:
    QByteArray m_value;
};

// Puts `ours` where the header's field of the same name is.
void ReplaceField(vmime::header& header, const vmime::shared_ptr<vmime::headerField>& ours)
{
    const vmime::shared_ptr<vmime::headerField> theirs = header.findField(ours->getName());
    if (theirs) {
        // Inserting after and then removing leaves our field where vmime's stood.
        header.insertFieldAfter(theirs, ours);
        header.removeField(theirs);
    } else {
        header.appendField(ours);
    }
}

// vmime splits an RFC 2231 file name between bytes, inside a character, and
// gives no name for readers that know only RFC 2047: the attachments' type and
// disposition are ours.
void WriteAttachmentFields(vmime::body& body, const std::vector<OutgoingMail::Attachment>& attachments)
{
    size_t next = 0;
    // Only parts with a Content-Disposition count; the n-th such part gets the n-th attachment's
    // name, following the order of appendAttachment.
    for (size_t i = 0; i < body.getPartCount() && next < attachments.size(); ++i) {
        vmime::header& header = *body.getPartAt(i)->getHeader();
        if (!header.hasField(vmime::fields::CONTENT_DISPOSITION))
            continue;
        const QString& name = attachments[next++].name;
        const auto type = vmime::make_shared<FieldWrittenAs<vmime::contentTypeField>>(
            vmime::fields::CONTENT_TYPE, AttachmentContentType(kPdfType, name));
        // Sets the type vmime keeps for the part, which the verbatim text alone does not set.
        type->setValue(vmime::mediaType(kPdfType));
        ReplaceField(header, type);
        ReplaceField(header, vmime::make_shared<FieldWrittenAs<vmime::contentDispositionField>>(
                                 vmime::fields::CONTENT_DISPOSITION, AttachmentDisposition(name)));
    }
}

vmime::mailbox VmimeMailbox(const MailAddress& address)
{
    // Only the bare address is used: these mailboxes just have to be present for the builder.
    return vmime::mailbox(vmime::emailAddress(Utf8(address.address)));
}

} // namespace

bool RenderMimeMessage(const OutgoingMail& mail, int fd, QString* error)
{
    SetUpVmime();
    try {
        // From, To and Subject are written by us (see header_fields.h); the
        // builder only needs them to be present.
        vmime::messageBuilder builder;
        builder.setExpeditor(VmimeMailbox(mail.from));
        vmime::addressList to;
        for (const MailAddress& address : mail.to)
            to.appendAddress(vmime::make_shared<vmime::mailbox>(VmimeMailbox(address)));
        builder.setRecipients(to);
        builder.getTextPart()->setCharset(vmime::charsets::UTF_8);
        builder.getTextPart()->setText(vmime::make_shared<vmime::stringContentHandler>(Utf8(mail.body)));

        auto files = vmime::platform::getHandler()->getFileSystemFactory();
        for (const OutgoingMail::Attachment& a : mail.attachments) {
            auto file = files->create(files->stringToPath(QFile::encodeName(a.hostPath).toStdString()));
            auto data = vmime::make_shared<vmime::fileContentHandler>(
                file, vmime::encoding(vmime::encodingTypes::BINARY));
            builder.appendAttachment(vmime::make_shared<vmime::fileAttachment>(
                data, vmime::word(Utf8(a.name), vmime::charsets::UTF_8), vmime::mediaType(kPdfType)));
        }

        auto message = builder.construct();
        WriteAttachmentFields(*message->getBody(), mail.attachments);
        auto header = message->getHeader();
        // Removed after construct, so the builder's versions never reach the output.
        for (const char* ours : {"From", "To", "Subject"})
            header->removeAllFields(ours);
        header->MessageId()->setValue(vmime::messageId::generateId());
        if (mail.importance != IMPORTANCE_NORMAL) {
            const bool low = mail.importance == IMPORTANCE_LOW;
            // Any importance other than low and normal is written as high.
            header->getField("Importance")->setValue(vmime::text(low ? "low" : "high"));
            header->getField("X-Priority")->setValue(vmime::text(low ? "5" : "1"));
        }

        QByteArray ours = AddressField("From", {mail.from}) + AddressField("To", mail.to);
        if (!mail.subject.isEmpty())
            ours += UnstructuredField("Subject", mail.subject);
        if (mail.namesKeptFile && !mail.attachments.empty())
            ours += UnstructuredField(kKeptFileHeader, mail.attachments.front().hostPath);
        FdOutputStream out(fd);
        // Our fields go out first; generate then writes vmime's header and body after them.
        out.write(ours.constData(), size_t(ours.size()));
        vmime::generationContext context;
        message->generate(context, out);
        // Writes out a trailing CR and whatever the buffer still holds; without this call the last
        // bytes would never reach the file.
        out.Finish();
        return true;
    } catch (const std::exception& e) {
        *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

} // namespace vellumo::messaging
