#include "pages/straighten_page_photo.h"

#include "platform/bitmap_table.h"
#include "platform/device_file_system.h"
#include "platform/jpeg_decoder.h"
#include "platform/jpeg_encoder.h"
#include "platform/jpeg_row_reader.h"
#include "platform/jpeg_strip_writer.h"
#include "platform/replacing_file.h"

#include <QFile>
#include <cstring>

namespace vellumo {

namespace {

constexpr int kQuality = 90;
constexpr int kDetectionSide = 1000;  // the reduced decode the page is looked for in

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The page at the photo's resolution from a whole decode, the largest that
// fits the memory budget: for photos that do not decode row by row (CMYK).
QImage CutOutPageFromWholePhoto(const QByteArray& jpeg, const PageInPhoto& found)
{
    const QImage full = found.orientation.Upright(JpegDecoder::Decode(jpeg, {}, BitmapTable::kTotalBudget));
    PageCorners inFull = found.corners;
    for (QPointF& point : inFull.points)
        point = QPointF(point.x() * full.width() / found.upright.width(), point.y() * full.height() / found.upright.height());
    return StraightenPage(full, inFull);
}

// The straightened page as a JPEG, cut from a band of the photo's rows at a
// time. As a photo it is coded strip by strip and never held whole; the
// document look needs the whole page to find the paper's light. Empty when the
// photo did not read whole or the page could not be coded.
QByteArray StraightenedJpeg(const QByteArray& jpeg, const PageInPhoto& found, PageLook look)
{
    JpegRowReader reader(jpeg);
    if (!reader.Ok()) {
        const QImage page = CutOutPageFromWholePhoto(jpeg, found);
        return EncodeJpeg(look == PageLook::Document ? CleanUpDocument(page) : page, kQuality);
    }
    const StoredRows rows = [&reader](int first, int last) { return reader.Rows(first, last); };
    if (look == PageLook::Document)
        return EncodeJpeg(CleanUpDocument(StraightenPageFromRows(reader.Size(), found.orientation, found.corners, rows)),
                          kQuality);
    JpegStripWriter writer(StraightenedSize(found.corners), kQuality);
    if (!StraightenPageInStrips(reader.Size(), found.orientation, found.corners, rows,
                                [&writer](const QImage& strip) { return writer.Write(strip); }))
        return {};
    return writer.Finish();
}

} // namespace

QString StraightenedPhotoPath(const QString& devicePath)
{
    QString base = devicePath;
    if (const qsizetype dot = base.lastIndexOf(u'.'); dot > base.lastIndexOf(u'\\'))
        base.truncate(dot);
    base += QStringLiteral("_straight");
    QString path = base + QStringLiteral(".jpg");
    for (int n = 2; Device().Exists(path); ++n)
        path = base + QString::number(n) + QStringLiteral(".jpg");
    return path;
}

std::optional<PageInPhoto> FindPageInJpeg(const QByteArray& jpeg)
{
    const QSize stored = JpegDecoder::Inspect(jpeg).size;
    if (stored.isEmpty())
        return std::nullopt;
    // The page is looked for in a reduced decode: a sixteenth of a camera's
    // pixels find the same edges.
    const double reduce = std::min(1.0, double(kDetectionSide) / std::max(stored.width(), stored.height()));
    const QImage small = JpegDecoder::Decode(jpeg, stored * reduce);
    if (small.isNull())
        return std::nullopt;
    PageInPhoto page;
    page.orientation = ExifOrientation::OfJpeg(jpeg);
    page.upright = page.orientation.UprightSize(stored);
    page.reduced = page.orientation.Upright(small);
    page.corners = FindPageCorners(page.reduced, page.upright);
    return page;
}

StraightenedPhoto StraightenPagePhoto(const QString& devicePath, PageLook look)
{
    StraightenedPhoto result;
    QFile file(Device().HostPath(devicePath));
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1: %2").arg(Device().ShownPath(devicePath), file.errorString());
        return result;
    }
    const QByteArray jpeg = file.readAll();
    const std::optional<PageInPhoto> found = FindPageInJpeg(jpeg);
    if (!found) {
        result.error = QStringLiteral("%1 is no photo that can be read").arg(Device().ShownPath(devicePath));
        return result;
    }
    result.corners = found->corners;
    result.upright = found->upright;
    result.reduced = found->reduced;
    if (!result.corners.found)
        return result;

    const QByteArray straight = StraightenedJpeg(jpeg, *found, look);
    if (straight.isEmpty()) {
        result.error = QStringLiteral("the page in %1 could not be cut out: the photo does not read whole, or the page "
                                      "could not be coded as a JPEG")
                           .arg(Device().ShownPath(devicePath));
        return result;
    }
    const QString path = StraightenedPhotoPath(devicePath);
    int error = 0;
    if (!ReplacingFile::Write(Device().HostPath(path), straight, &error)) {
        result.error = QStringLiteral("cannot write %1: %2").arg(Device().ShownPath(path), SystemReason(error));
        return result;
    }
    result.path = path;
    return result;
}

} // namespace vellumo
