#include "tests/support/mail_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/vmime.hpp>

namespace vellumo::test {

namespace {

QString FromUtf8(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString FieldText(const vmime::header& header, const char* name)
{
    auto field = header.findField(name);
    return field ? FromUtf8(field->getValue()->generate()) : QString();
}

} // namespace

ParsedMail ParseMail(const QString& path)
{
    static const bool ready = [] {
        vmime::platform::setHandler<vmime::platforms::posix::posixHandler>();
        return true;
    }();
    (void)ready;

    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray raw = file.readAll();
    auto message = vmime::make_shared<vmime::message>();
    message->parse(raw.toStdString());
    vmime::messageParser parser(message);

    ParsedMail mail;
    mail.fromName = FromUtf8(parser.getExpeditor().getName().getConvertedText(vmime::charsets::UTF_8));
    mail.fromAddress = FromUtf8(parser.getExpeditor().getEmail().toString());
    const vmime::addressList& to = parser.getRecipients();
    for (size_t i = 0; i < to.getAddressCount(); ++i) {
        auto mailbox = vmime::dynamicCast<const vmime::mailbox>(to.getAddressAt(i));
        mail.to << (mailbox ? FromUtf8(mailbox->getEmail().toString()) : QStringLiteral("<group>"));
    }
    mail.subject = FromUtf8(parser.getSubject().getConvertedText(vmime::charsets::UTF_8));
    for (size_t i = 0; i < parser.getTextPartCount(); ++i) {
        auto part = vmime::dynamicCast<const vmime::plainTextPart>(parser.getTextPartAt(i));
        if (!part)
            continue;
        std::string text;
        vmime::utility::outputStreamStringAdapter out(text);
        part->getText()->extract(out);
        mail.body += FromUtf8(text);
    }
    mail.body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mail.importance = FieldText(*message->getHeader(), "Importance");
    mail.priority = FieldText(*message->getHeader(), "X-Priority");
    for (size_t i = 0; i < parser.getAttachmentCount(); ++i) {
        auto attachment = parser.getAttachmentAt(i);
        std::string bytes;
        vmime::utility::outputStreamStringAdapter out(bytes);
        attachment->getData()->extract(out);
        mail.attachments.push_back({FromUtf8(attachment->getName().getConvertedText(vmime::charsets::UTF_8)),
                                    FromUtf8(attachment->getType().generate()),
                                    QByteArray(bytes.data(), qsizetype(bytes.size()))});
    }
    return mail;
}

void WriteAccounts(const TempDevice& device, const QByteArray& text)
{
    ASSERT_TRUE(QDir().mkpath(device.Root() + QStringLiteral("/Mail")));
    ASSERT_TRUE(WriteFile(device.Root() + QStringLiteral("/Mail/accounts.ini"), text));
}

QString StoreFolder(const TempDevice& device, const QString& storeFolder, const QString& subdir)
{
    return device.Root() + QStringLiteral("/Mail/") + storeFolder + u'/' + subdir;
}

QStringList FilesIn(const QString& maildir, const char* part)
{
    return QDir(maildir + u'/' + QLatin1String(part)).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QByteArray BinaryBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    if (size >= 4)
        bytes.replace(0, 4, QByteArray("\r\n\0\n", 4));
    return bytes;
}

bool WriteFile(const QString& hostPath, const QByteArray& bytes)
{
    QFile file(hostPath);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace vellumo::test
