/*
 * Draws the text lines on a white A4-shaped sheet and maps that sheet onto the four given corners
 * of a grey photo with a projective transform. It then adds per-pixel noise from a fixed seed.
 * Write saves the result as a JPEG at quality 90.
 */
#include "tests/support/text_photo.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QTransform>

namespace vellumo::test {

namespace {

// An A4 sheet at 150 dots per inch, text set at 16 points.
constexpr int kSheetWidth = 1240;
constexpr int kSheetHeight = 1754;
constexpr int kMargin = 120;

QImage Sheet(const QStringList& lines)
{
    QImage sheet(kSheetWidth, kSheetHeight, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(34);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 30));
    const QFontMetrics metrics(font);
    // The first baseline sits one ascent below the margin, so the tops of the first line start at
    // the margin; each further line is 1.5 line spacings lower.
    int baseline = kMargin + metrics.ascent();
    for (const QString& line : lines) {
        painter.drawText(kMargin, baseline, line);
        baseline += metrics.lineSpacing() * 3 / 2;
    }
    return sheet;
}

} // namespace

QImage TextPhoto::Image() const
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(QColor(110, 105, 95));
    QTransform toPhoto;
    const QPolygonF sheetCorners({QPointF(0, 0), QPointF(kSheetWidth, 0), QPointF(kSheetWidth, kSheetHeight),
                                  QPointF(0, kSheetHeight)});
    const QPolygonF photoCorners({corners[0], corners[1], corners[2], corners[3]});
    // When no projective map takes the sheet onto the four corners, the image is null and Write
    // returns false.
    if (!QTransform::quadToQuad(sheetCorners, photoCorners, toPhoto))
        return {};
    {
        QPainter painter(&photo);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(toPhoto);
        painter.drawImage(0, 0, Sheet(lines));
    }
    // Seeded, so a failure repeats.
    QRandomGenerator random(19);
    for (int y = 0; y < photo.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            // d is uniform over -noise..noise: with noise 6, bounded(13) gives 0..12, minus 6. The
            // same d goes to all three channels, each clamped to 0..255.
            const int d = int(random.bounded(2 * noise + 1)) - noise;
            const QRgb p = row[x];
            row[x] = qRgb(qBound(0, qRed(p) + d, 255), qBound(0, qGreen(p) + d, 255), qBound(0, qBlue(p) + d, 255));
        }
    }
    return photo;
}

bool TextPhoto::Write(const QString& hostPath) const
{
    const QImage photo = Image();
    return !photo.isNull() && photo.save(hostPath, "JPEG", 90);
}

} // namespace vellumo::test
