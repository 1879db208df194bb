#include "imaging/exif_orientation.h"

#include <QFile>
#include <QTransform>
#include <libexif/exif-data.h>

#include <memory>

namespace vellumo {

namespace {

// Each tag as "mirror horizontally (or not), then turn clockwise this many
// quarters", in tag order.
struct Parts {
    bool mirrored;
    int quarterTurns;
};
constexpr Parts kParts[9] = {{false, 0}, {false, 0}, {true, 0}, {false, 2}, {true, 2},
                             {true, 3},  {false, 1}, {true, 1}, {false, 3}};

struct ExifDataDeleter {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// EXIF sits near the start of a JPEG; a camera's APP1 segment is at most 64 KB.
constexpr qint64 kExifReadBytes = 128 * 1024;

} // namespace

ExifOrientation ExifOrientation::OfJpeg(const QByteArray& jpeg)
{
    std::unique_ptr<ExifData, ExifDataDeleter> data(
        exif_data_new_from_data(reinterpret_cast<const unsigned char*>(jpeg.constData()), unsigned(jpeg.size())));
    if (!data)
        return {};
    ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1)
        return {};
    return ExifOrientation(exif_get_short(entry->data, exif_data_get_byte_order(data.get())));
}

ExifOrientation ExifOrientation::OfFile(const QString& hostPath)
{
    QFile file(hostPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return OfJpeg(file.read(kExifReadBytes));
}

int ExifOrientation::QuarterTurns() const { return kParts[m_tag].quarterTurns; }

bool ExifOrientation::Mirrored() const { return kParts[m_tag].mirrored; }

ExifOrientation ExifOrientation::FromParts(bool mirrored, int quarterTurns)
{
    for (int tag = 1; tag <= 8; ++tag) {
        if (kParts[tag].mirrored == mirrored && kParts[tag].quarterTurns == quarterTurns)
            return ExifOrientation(tag);
    }
    return {};
}

ExifOrientation ExifOrientation::Turned(int quarterTurns) const
{
    return FromParts(Mirrored(), ((QuarterTurns() + quarterTurns) % 4 + 4) % 4);
}

QSize ExifOrientation::UprightSize(QSize stored) const
{
    return QuarterTurns() % 2 ? stored.transposed() : stored;
}

QImage ExifOrientation::Upright(const QImage& stored) const
{
    if (m_tag == 1)
        return stored;
    // One step at a time: each has an exact pixel path, a combined matrix not.
    const QImage mirrored = Mirrored() ? stored.mirrored(true, false) : stored;
    return QuarterTurns() == 0 ? mirrored : mirrored.transformed(QTransform().rotate(90 * QuarterTurns()));
}

} // namespace vellumo
