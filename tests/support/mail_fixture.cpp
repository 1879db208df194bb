/*
 * Helpers for mail tests. ParseMail runs the Python reader script on a delivered file and copies
 * its JSON answer into a ParsedMail. The other helpers lay out the Mail folder under a
 * TempDevice's root, list Maildir entries, and make binary attachment bytes. A reader that fails
 * or runs too long becomes a test failure, and `read` stays false. A reader that exits cleanly but
 * prints no JSON object still sets `read` and leaves the other fields empty.
 */
#include "tests/support/mail_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace vellumo::test {

ParsedMail ParseMail(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral(VELLUMO_PYTHON), {QStringLiteral(VELLUMO_TEST_SUPPORT_DIR "/read_mail.py"), path});
    ParsedMail mail;
    // The reader gets 30 seconds. A timeout and a nonzero exit both end in the same failure, which
    // carries whatever the reader wrote on standard error.
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "the mail reader failed on " << path.toStdString() << ": "
                      << reader.readAllStandardError().toStdString();
        return mail;
    }
    const QJsonObject json = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    mail.read = true;
    // Only the first From entry is kept. With no From, both fields stay empty.
    const QJsonArray from = json[QStringLiteral("from")].toArray();
    if (!from.isEmpty()) {
        mail.fromName = from[0].toObject()[QStringLiteral("name")].toString();
        mail.fromAddress = from[0].toObject()[QStringLiteral("address")].toString();
    }
    // `to` and `toNames` grow in step, so index i of each belongs to the same recipient, even when
    // the name is empty.
    for (const QJsonValue to : json[QStringLiteral("to")].toArray()) {
        mail.to << to.toObject()[QStringLiteral("address")].toString();
        mail.toNames << to.toObject()[QStringLiteral("name")].toString();
    }
    mail.fromRfc2047 = json[QStringLiteral("from_rfc2047")].toString();
    mail.toRfc2047 = json[QStringLiteral("to_rfc2047")].toString();
    // Only an explicit JSON null clears hasSubject. An empty string still counts as a subject, and
    // so does an absent key.
    mail.hasSubject = !json[QStringLiteral("subject")].isNull();
    mail.subject = json[QStringLiteral("subject")].toString();
    mail.body = json[QStringLiteral("body")].toString();
    mail.importance = json[QStringLiteral("importance")].toString();
    mail.priority = json[QStringLiteral("priority")].toString();
    for (const QJsonValue name : json[QStringLiteral("headers")].toArray())
        mail.headers << name.toString();
    for (const QJsonValue defect : json[QStringLiteral("defects")].toArray())
        mail.defects << defect.toString();
    for (const QJsonValue a : json[QStringLiteral("attachments")].toArray()) {
        const QJsonObject o = a.toObject();
        // Attachment bytes arrive as base64 text and are decoded here. The brace order follows
        // Attachment: name, type, bytes, typeName.
        mail.attachments.push_back({o[QStringLiteral("name")].toString(), o[QStringLiteral("type")].toString(),
                                    QByteArray::fromBase64(o[QStringLiteral("bytes")].toString().toLatin1()),
                                    o[QStringLiteral("type_name")].toString()});
    }
    return mail;
}

void WriteAccounts(const TempDevice& device, const QByteArray& text)
{
    // A failed ASSERT only returns from this void helper, so the caller keeps running unless it
    // checks HasFatalFailure.
    ASSERT_TRUE(QDir().mkpath(device.Root() + QStringLiteral("/Mail")));
    ASSERT_TRUE(WriteFile(device.Root() + QStringLiteral("/Mail/accounts.ini"), text));
}

QString StoreFolder(const TempDevice& device, const QString& storeFolder, const QString& subdir)
{
    return device.Root() + QStringLiteral("/Mail/") + storeFolder + u'/' + subdir;
}

QStringList FilesIn(const QString& maildir, const char* part)
{
    // Hidden and System also list dot files and entries such as broken symlinks. A missing folder
    // gives an empty list.
    return QDir(maildir + u'/' + QLatin1String(part)).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QByteArray BinaryBytes(int size)
{
    QByteArray bytes(size, '\0');
    // Byte i is (7i + i / 256) mod 256. Because 7 is odd, the first 256 bytes already hold every
    // value; for example, i = 37 gives 259 & 0xFF = 3.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    // Files of at least four bytes start with CR LF, a zero and a lone LF, so any line-end
    // conversion or stop at a zero shows up in the bytes.
    if (size >= 4)
        bytes.replace(0, 4, QByteArray("\r\n\0\n", 4));
    return bytes;
}

} // namespace vellumo::test
