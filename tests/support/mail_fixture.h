#pragma once

#include "tests/support/file_bytes.h"
#include "tests/support/temp_device.h"

#include <QByteArray>
#include <QStringList>
#include <ostream>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace vellumo::test {

// A delivered message as a reader sees it: parsed back by Python's email
// package (policy default), run as its own process.
struct ParsedMail {
    bool read = false;          // the reader ran and gave an answer
    QString fromName;
    QString fromAddress;
    QStringList to;             // one address per recipient the To header names
    QStringList toNames;        // their display names
    // From and To as a reader that knows RFC 2047 but no address syntax shows them.
    QString fromRfc2047;
    QString toRfc2047;
    bool hasSubject = false;
    QString subject;
    QString body;               // decoded text of the text part, line ends as LF
    QString importance;         // Importance header, empty without one
    QString priority;           // X-Priority header
    struct Attachment {
        QString name;
        QString type;
        QByteArray bytes;
        QString typeName;  // Content-Type's name, for readers that know no RFC 2231
    };
    std::vector<Attachment> attachments;
    QStringList headers;        // field names in file order
    QStringList defects;        // what the reader found wrong; none in a good message
};

ParsedMail ParseMail(const QString& path);

// Writes <root>/Mail/accounts.ini.
void WriteAccounts(const TempDevice& device, const QByteArray& text);
// A store's Maildir folder: "<root>/Mail/<store folder>/<subdir>".
QString StoreFolder(const TempDevice& device, const QString& storeFolder, const QString& subdir = QStringLiteral(".Outbox"));
// The file names in one of a Maildir's cur/, new/ or tmp/.
QStringList FilesIn(const QString& maildir, const char* part);
// A file of `size` bytes that holds every byte value, CR LF pairs and zeros.
QByteArray BinaryBytes(int size);

} // namespace vellumo::test
