/*
 * Checks whether an open file ends as a complete PDF. It reads at most the last 1024 bytes and
 * finds the offset written after the last "startxref" before the closing "%%EOF". It then confirms
 * that the four bytes at that offset are "xref".
 */
#include "pdf/pdf_file_check.h"

#include <QByteArray>
#include <unistd.h>

namespace vellumo {

namespace {

constexpr qint64 kTailBytes = 1024;  // "startxref", its number and "%%EOF" fit many times over

// The offset the trailer gives, or -1 when the tail has no readable one.
qint64 StartXref(const QByteArray& tail)
{
    QByteArray body = tail.trimmed();
    if (!body.endsWith("%%EOF"))
        return -1;
    // Removes the five bytes of "%%EOF", so the keyword search only sees what comes before the
    // marker.
    body.chop(5);
    const qsizetype keyword = body.lastIndexOf("startxref");
    if (keyword < 0)
        return -1;
    bool ok = false;
    // Everything after the nine letters of "startxref" is trimmed and parsed; any stray text makes
    // ok false, and the result is -1.
    const qint64 offset = body.mid(keyword + 9).trimmed().toLongLong(&ok);
    return ok && offset >= 0 ? offset : -1;
}

bool ReadAt(int fd, qint64 offset, qint64 size, QByteArray* out)
{
    out->resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out->data() + done, size_t(size - done), off_t(offset + done));
        // Zero means the file ended before size bytes arrived; a negative result also fails the
        // whole check.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

bool IsWholePdfFile(int fd, qint64 size)
{
    if (size < 16)
        return false;
    // A file shorter than 1024 bytes is read whole from offset 0.
    const qint64 tailOffset = qMax<qint64>(0, size - kTailBytes);
    QByteArray tail;
    if (!ReadAt(fd, tailOffset, size - tailOffset, &tail))
        return false;
    const qint64 xref = StartXref(tail);
    QByteArray atXref;
    return xref >= 0 && xref + 4 <= size && ReadAt(fd, xref, 4, &atXref) && atXref == "xref";
}

} // namespace vellumo
