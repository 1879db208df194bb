#pragma once

#include "imaging/exif_orientation.h"

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

namespace vellumo {

// A bitmap as the program sees it: an id into the table, never a pointer, so a
// handle kept after its bitmap was deleted is simply not found.
struct BitmapHandle {
    std::uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(BitmapHandle, BitmapHandle) = default;
};

// How much of a photo's file is checked before it becomes a bitmap.
enum class PhotoCheck {
    HeaderAndEnd,  // header and end-of-image marker, no decode: for many saved pages
    WholeDecode,   // every coded byte, a warning counting as failure: for one new photo
};

// The table of live bitmaps. A photograph knows its size from its JPEG header and
// decodes its pixels on demand at the scale a drawing needs; only the bitmap drawn
// last may hold more than kIdleBudget bytes of pixels, and all of them together
// stay under kTotalBudget. A photograph is seen upright: its EXIF orientation,
// and the quarter turns the user added, apply to its size and its pixels.
class BitmapTable {
public:
    static constexpr qsizetype kIdleBudget = 2 * 1024 * 1024;
    static constexpr qsizetype kTotalBudget = 128 * 1024 * 1024;

    static BitmapTable& Instance();

    // A photograph from its JPEG file (host path): null unless the file passes
    // the check. No pixels are kept.
    BitmapHandle LoadJpegFile(const QString& hostPath, PhotoCheck check);
    // A bitmap that keeps its pixels (skin artwork).
    BitmapHandle FromImage(const QImage& image);

    bool Delete(BitmapHandle handle);
    bool Contains(BitmapHandle handle) const { return m_entries.contains(handle.id); }
    // The size as shown, upright.
    QSize Size(BitmapHandle handle) const;
    // The size of the pixels as the file stores them.
    QSize StoredSize(BitmapHandle handle) const;
    // How the stored pixels turn upright: the file's own orientation and the
    // user's quarter turns to the right on top of it.
    ExifOrientation Orientation(BitmapHandle handle) const;
    void SetQuarterTurns(BitmapHandle handle, int quarterTurnsRight);

    // Pixels covering `atLeast` (the whole bitmap when it is empty), possibly
    // larger; a null image when the handle is unknown or the file no longer decodes.
    // Never more than kTotalBudget bytes: a photo too large for that comes at the
    // largest scale that fits, smaller than asked.
    QImage Pixels(BitmapHandle handle, QSize atLeast = {});

    qsizetype DecodedBytes(BitmapHandle handle) const;
    qsizetype TotalDecodedBytes() const;
    int Count() const { return int(m_entries.size()); }

private:
    struct Entry {
        QString hostPath;  // empty for images that keep their pixels
        QSize size;        // as stored
        ExifOrientation fileOrientation;
        int quarterTurns = 0;
        QImage pixels;     // upright
        bool largestFitting = false;  // the pixels are smaller than asked, as the budget demands
        quint64 lastUse = 0;
    };
    void Trim(std::uint32_t keep);

    QHash<std::uint32_t, Entry> m_entries;
    std::uint32_t m_nextId = 1;
    quint64 m_useClock = 0;
};

} // namespace vellumo
