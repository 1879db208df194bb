#pragma once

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

// A delivered message as a reader sees it, parsed back with vmime.
struct ParsedMail {
    QString fromName;
    QString fromAddress;
    QStringList to;             // one entry per recipient the To header names
    QString subject;
    QString body;               // decoded text of the text part, line ends as LF
    QString importance;         // Importance header, empty without one
    QString priority;           // X-Priority header
    struct Attachment {
        QString name;
        QString type;
        QByteArray bytes;
    };
    std::vector<Attachment> attachments;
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
bool WriteFile(const QString& hostPath, const QByteArray& bytes);

} // namespace vellumo::test
