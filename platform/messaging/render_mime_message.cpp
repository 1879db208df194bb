/*
 * Turns an OutgoingMail into a MIME message written to a file descriptor. The vmime builder gets
 * the sender, recipients, subject, UTF-8 body and file-backed attachments, and a Message-ID and
 * optional importance headers are added. The generated text then passes through FdOutputStream,
 * which turns CRLF into LF and writes in batches. Any vmime or write failure surfaces as an
 * exception, which becomes a false result with its message in *error.
 */
#include "platform/messaging/render_mime_message.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <unistd.h>
#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/vmime.hpp>

namespace vellumo::mapi {

namespace {

// Writes through to a file, turning the generator's CRLF into LF.
class FdOutputStream : public vmime::utility::outputStream {
public:
    explicit FdOutputStream(int fd) : m_fd(fd) {}

    void flush() override { WriteOut(); }

    // A CR held back at the very end has no LF after it, so it is written as is before the last
    // write.
    void Finish()
    {
        if (m_crPending)
            m_buffer += '\r';
        m_crPending = false;
        WriteOut();
    }

protected:
    void writeImpl(const vmime::byte_t* const data, const size_t count) override
    {
        for (size_t i = 0; i < count; ++i) {
            const char c = char(data[i]);
            // A CR is held until the next byte is known: CR LF becomes LF, while a lone CR is
            // kept. For example "a\r\nb" writes "a\nb" and "a\rb" stays.
            if (m_crPending && c != '\n')
                m_buffer += '\r';
            m_crPending = c == '\r';
            if (!m_crPending)
                m_buffer += c;
        }
        // Output is gathered and written once 64 KiB have built up; the rest waits for flush or
        // Finish.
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
            // An interrupted write is retried; any other error, or a write of zero bytes, throws,
            // so the loop cannot spin.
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

// The whole text as one address: the part after the last "@" is the domain,
// everything before it the local part, which the generator quotes as needed.
vmime::emailAddress Address(const QString& text)
{
    const qsizetype at = text.lastIndexOf(u'@');
    // Text without an @ becomes a local part with an empty domain.
    if (at < 0)
        return vmime::emailAddress(vmime::word(Utf8(text), vmime::charsets::UTF_8), vmime::word());
    return vmime::emailAddress(vmime::word(Utf8(text.left(at)), vmime::charsets::UTF_8),
                               vmime::word(Utf8(text.mid(at + 1)), vmime::charsets::UTF_8));
}

void SetUpPlatform()
{
    // vmime needs a platform handler before it builds messages; call_once sets it a single time
    // even with concurrent callers.
    static std::once_flag once;
    std::call_once(once, [] { vmime::platform::setHandler<vmime::platforms::posix::posixHandler>(); });
}

} // namespace

bool RenderMimeMessage(const OutgoingMail& mail, int fd, QString* error)
{
    SetUpPlatform();
    try {
        vmime::messageBuilder builder;
        if (mail.fromName.isEmpty())
            builder.setExpeditor(vmime::mailbox(Address(mail.fromAddress)));
        else
            builder.setExpeditor(vmime::mailbox(vmime::text(Utf8(mail.fromName), vmime::charsets::UTF_8),
                                                Address(mail.fromAddress)));
        vmime::addressList to;
        for (const QString& address : mail.to)
            to.appendAddress(vmime::make_shared<vmime::mailbox>(Address(address)));
        builder.setRecipients(to);
        builder.setSubject(vmime::text(Utf8(mail.subject), vmime::charsets::UTF_8));
        builder.getTextPart()->setCharset(vmime::charsets::UTF_8);
        builder.getTextPart()->setText(vmime::make_shared<vmime::stringContentHandler>(Utf8(mail.body)));

        auto files = vmime::platform::getHandler()->getFileSystemFactory();
        for (const OutgoingMail::Attachment& a : mail.attachments) {
            // QFile::encodeName gives the path in the file system's own encoding, so non-ASCII
            // file names reach it intact.
            auto file = files->create(files->stringToPath(QFile::encodeName(a.dataPath).toStdString()));
            auto data = vmime::make_shared<vmime::fileContentHandler>(
                file, vmime::encoding(vmime::encodingTypes::BINARY));
            builder.appendAttachment(vmime::make_shared<vmime::fileAttachment>(
                data, vmime::word(Utf8(a.name), vmime::charsets::UTF_8), vmime::mediaType("application/pdf")));
        }

        auto message = builder.construct();
        auto header = message->getHeader();
        header->MessageId()->setValue(vmime::messageId::generateId());
        // Normal importance adds no headers; any value other than low is written as high.
        if (mail.importance != IMPORTANCE_NORMAL) {
            const bool low = mail.importance == IMPORTANCE_LOW;
            header->getField("Importance")->setValue(vmime::text(low ? "low" : "high"));
            header->getField("X-Priority")->setValue(vmime::text(low ? "5" : "1"));
        }

        FdOutputStream out(fd);
        vmime::generationContext context;
        // Generation writes straight to fd, so after an exception some bytes may already be in the
        // file.
        message->generate(context, out);
        // Finish must follow generate: it writes a held-back CR and whatever the buffer still
        // holds.
        out.Finish();
        return true;
    } catch (const std::exception& e) {
        *error = QString::fromLocal8Bit(e.what());
        return false;
    }
}

} // namespace vellumo::mapi
