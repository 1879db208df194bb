/*
 * Reads and writes whole host files through QFile, turning any open, short write or flush failure
 * into false or into empty bytes.
 */
#include "tests/support/file_bytes.h"

#include <QFile>

namespace vellumo::test {

bool WriteFile(const QString& hostPath, const QByteArray& bytes)
{
    QFile file(hostPath);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray ReadFile(const QString& hostPath)
{
    QFile file(hostPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace vellumo::test
