#include "platform/bitmap_table.h"

#include "platform/jpeg_decoder.h"

#include <QFile>

namespace vellumo {

namespace {

QByteArray ReadFile(const QString& hostPath)
{
    QFile file(hostPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

BitmapTable& BitmapTable::Instance()
{
    static BitmapTable table;
    return table;
}

BitmapHandle BitmapTable::LoadJpegFile(const QString& hostPath)
{
    const QByteArray jpeg = ReadFile(hostPath);
    const QSize size = JpegDecoder::ReadSize(jpeg);
    if (size.isEmpty() || !JpegDecoder::DecodesReduced(jpeg))
        return {};
    const std::uint32_t id = m_nextId++;
    m_entries.insert(id, Entry{hostPath, size, {}, false, 0});
    return {id};
}

BitmapHandle BitmapTable::FromImage(const QImage& image)
{
    if (image.isNull())
        return {};
    const std::uint32_t id = m_nextId++;
    m_entries.insert(id, Entry{{}, image.size(), image, false, 0});
    return {id};
}

bool BitmapTable::Delete(BitmapHandle handle)
{
    return m_entries.remove(handle.id) > 0;
}

QSize BitmapTable::Size(BitmapHandle handle) const
{
    const auto it = m_entries.constFind(handle.id);
    return it == m_entries.cend() ? QSize() : it->size;
}

QImage BitmapTable::Pixels(BitmapHandle handle, QSize atLeast)
{
    const auto it = m_entries.find(handle.id);
    if (it == m_entries.end())
        return {};
    it->lastUse = ++m_useClock;
    if (it->hostPath.isEmpty())
        return it->pixels;
    const bool whole = atLeast.isEmpty() || atLeast.width() >= it->size.width() || atLeast.height() >= it->size.height();
    const bool covered = !it->pixels.isNull()
                         && (it->pixels.size() == it->size || (whole && it->largestFitting)
                             || (!whole && it->pixels.width() >= atLeast.width() && it->pixels.height() >= atLeast.height()));
    if (!covered) {
        it->pixels = JpegDecoder::Decode(ReadFile(it->hostPath), whole ? QSize() : atLeast, kTotalBudget);
        it->largestFitting = it->pixels.size() != it->size && (whole || it->pixels.width() < atLeast.width());
        Trim(handle.id);
    }
    return it->pixels;
}

void BitmapTable::Trim(std::uint32_t keep)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it.key() != keep && !it->hostPath.isEmpty() && it->pixels.sizeInBytes() > kIdleBudget)
            it->pixels = QImage();
    }
    while (TotalDecodedBytes() > kTotalBudget) {
        auto oldest = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it.key() != keep && !it->hostPath.isEmpty() && !it->pixels.isNull()
                && (oldest == m_entries.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        }
        if (oldest == m_entries.end())
            break;
        oldest->pixels = QImage();
    }
}

qsizetype BitmapTable::DecodedBytes(BitmapHandle handle) const
{
    const auto it = m_entries.constFind(handle.id);
    return it == m_entries.cend() ? 0 : it->pixels.sizeInBytes();
}

qsizetype BitmapTable::TotalDecodedBytes() const
{
    qsizetype total = 0;
    for (const Entry& e : m_entries)
        total += e.hostPath.isEmpty() ? 0 : e.pixels.sizeInBytes();
    return total;
}

} // namespace vellumo
