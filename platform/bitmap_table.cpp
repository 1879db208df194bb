/*
 * Keeps one process-wide table of bitmaps keyed by growing ids. Images from FromImage keep their
 * pixels. Photos keep only their path, stored size and orientation, and decode on demand. Pixels
 * decodes at the asked scale and turns the result upright. Trim then drops other photos' pixels
 * above kIdleBudget and evicts the least recently used until the photo pixels total at most
 * kTotalBudget, apart from the one just decoded. Images without a path neither count toward the
 * budgets nor get trimmed.
 */
#include "platform/bitmap_table.h"

#include "platform/jpeg_decoder.h"

#include <QFile>

namespace vellumo {

namespace {

QByteArray ReadFile(const QString& hostPath)
{
    QFile file(hostPath);
    // An unreadable file gives an empty array instead of an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

BitmapTable& BitmapTable::Instance()
{
    static BitmapTable table;
    return table;
}

BitmapHandle BitmapTable::LoadJpegFile(const QString& hostPath, PhotoCheck check)
{
    QByteArray head;
    const QSize size = JpegDecoder::ProveFile(hostPath, nullptr, &head).size;
    // A file whose header yields no size is refused before any other check.
    if (size.isEmpty())
        return {};
    if (check == PhotoCheck::WholeDecode && !JpegDecoder::DecodesCleanly(ReadFile(hostPath)))
        return {};
    // Ids start at 1 and only grow, so 0 stays the null handle.
    const std::uint32_t id = m_nextId++;
    // The EXIF block comes before the frame header, so the head holds it.
    m_entries.insert(id, Entry{hostPath, size, ExifOrientation::OfJpeg(head), 0, {}, false, 0});
    return {id};
}

BitmapHandle BitmapTable::FromImage(const QImage& image)
{
    if (image.isNull())
        return {};
    const std::uint32_t id = m_nextId++;
    m_entries.insert(id, Entry{{}, image.size(), {}, 0, image, false, 0});
    return {id};
}

bool BitmapTable::Delete(BitmapHandle handle)
{
    return m_entries.remove(handle.id) > 0;
}

QSize BitmapTable::Size(BitmapHandle handle) const
{
    return Orientation(handle).UprightSize(StoredSize(handle));
}

QSize BitmapTable::StoredSize(BitmapHandle handle) const
{
    const auto it = m_entries.constFind(handle.id);
    return it == m_entries.cend() ? QSize() : it->size;
}

ExifOrientation BitmapTable::Orientation(BitmapHandle handle) const
{
    const auto it = m_entries.constFind(handle.id);
    if (it == m_entries.cend())
        return {};
    return it->fileOrientation.Turned(it->quarterTurns);
}

void BitmapTable::SetQuarterTurns(BitmapHandle handle, int quarterTurnsRight)
{
    const auto it = m_entries.find(handle.id);
    // Quarter turns apply only to photos; an image with kept pixels is left as it is.
    if (it == m_entries.end() || it->hostPath.isEmpty())
        return;
    // Normalised to the range 0 to 3, negatives included: -1 gives ((-1 % 4) + 4) % 4 = 3.
    const int turns = ((quarterTurnsRight % 4) + 4) % 4;
    if (turns == it->quarterTurns)
        return;
    it->quarterTurns = turns;
    it->pixels = QImage();  // decoded again, upright the new way
}

QImage BitmapTable::Pixels(BitmapHandle handle, QSize atLeast)
{
    const auto it = m_entries.find(handle.id);
    if (it == m_entries.end())
        return {};
    // Every request stamps the entry, so Trim evicts the entry asked for least recently first.
    it->lastUse = ++m_useClock;
    if (it->hostPath.isEmpty())
        return it->pixels;
    const ExifOrientation orientation = Orientation(handle);
    const QSize upright = orientation.UprightSize(it->size);
    // A request at least as wide, or at least as tall, as the upright photo counts as asking for
    // the whole photo.
    const bool whole = atLeast.isEmpty() || atLeast.width() >= upright.width() || atLeast.height() >= upright.height();
    // Existing pixels serve in three cases: when they are full size, when the whole photo was
    // asked and they are already the largest that fits, or when they cover atLeast in both
    // directions.
    const bool covered = !it->pixels.isNull()
                         && (it->pixels.size() == upright || (whole && it->largestFitting)
                             || (!whole && it->pixels.width() >= atLeast.width() && it->pixels.height() >= atLeast.height()));
    if (!covered) {
        // The decoder works on the stored pixels, across where a turn crosses them.
        const QSize storedAtLeast = orientation.UprightSize(atLeast);
        it->pixels = orientation.Upright(
            JpegDecoder::Decode(ReadFile(it->hostPath), whole ? QSize() : storedAtLeast, kTotalBudget));
        // Pixels smaller than upright for a whole request, or narrower than asked, mean the budget
        // limited the decode.
        it->largestFitting = it->pixels.size() != upright && (whole || it->pixels.width() < atLeast.width());
        // Trim spares this entry, so its fresh pixels stay whatever their size.
        Trim(handle.id);
    }
    return it->pixels;
}

void BitmapTable::Trim(std::uint32_t keep)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // Every other photo above kIdleBudget loses its pixels first, however recently it was
        // used.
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
        // When only the kept entry still holds pixels, the loop stops even if the total is still
        // over the budget.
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
