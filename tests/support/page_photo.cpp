/*
 * Synthesises photos of a paper page lying on a table and returns the page's true corners
 * alongside, so a detector's output can be checked against them. Photograph paints the table, then
 * the shadow, then the page through a perspective transform with QPainter, and afterwards adds
 * noise to each pixel directly. RandomCorners makes corner sets for it from the caller's
 * generator. A fixed seed and a fixed generator state give the same picture every time.
 */
#include "tests/support/page_photo.h"

#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <cmath>

namespace vellumo::test {

Photographed Photograph(QSize size, const std::array<QPointF, 4>& corners, QColor table, bool checkerboard,
                        quint32 seed)
{
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient light(0, 0, size.width(), size.height());
    // The gradient runs corner to corner, from a table 15% lighter at the top-left to darker(120)
    // at the bottom-right.
    light.setColorAt(0, table.lighter(115));
    light.setColorAt(1, table.darker(120));
    painter.fillRect(photo.rect(), light);

    const QPolygonF outline(QList<QPointF>(corners.begin(), corners.end()));
    QPolygonF shadow = outline;
    // The shadow is the page outline shifted by 1/120 of the width and 1/90 of the height, for
    // example 10 and about 10.7 pixels at 1200 x 960. It is drawn first, so the page covers all of
    // it except the offset edge.
    shadow.translate(size.width() / 120.0, size.height() / 90.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawPolygon(shadow);

    // The page drawn flat, then set on the photo through its perspective.
    const QSizeF flat(2100, 2970);
    QTransform toPhoto;
    QPolygonF flatOutline(QRectF(QPointF(), flat));
    // QRectF converts to a closed five-point polygon. Dropping the repeated point leaves top-left,
    // top-right, bottom-right, bottom-left, which is the order quadToQuad pairs with `corners`.
    flatOutline.removeLast();
    QTransform::quadToQuad(flatOutline, outline, toPhoto);
    painter.setTransform(toPhoto);
    painter.setBrush(QColor(246, 244, 236));
    painter.drawRect(QRectF(QPointF(), flat));
    painter.setBrush(QColor(25, 25, 30));
    if (checkerboard) {
        // The dark cells span x 150 to 1950 and y 285 to 2685 in flat units, wherever row plus
        // column is even.
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 6; ++col)
                if ((row + col) % 2 == 0)
                    painter.drawRect(QRectF(150 + col * 300, 285 + row * 300, 300, 300));
    } else {
        // Text lines start every 90 units from 250, which makes 28 lines. Each is 36 high and 900
        // to 1699 wide, with the widths taken from the seed.
        QRandomGenerator lines(seed);
        for (double y = 250; y < 2750; y += 90)
            painter.drawRect(QRectF(200, y, 900 + lines.bounded(800), 36));
    }
    painter.end();

    // The noise has its own generator seeded with seed + 1. Each pixel gets one offset from -8 to
    // 8, added to all three channels and clamped to 0..255.
    QRandomGenerator noise(seed + 1);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const int n = int(noise.bounded(17)) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255), qBound(0, qBlue(p) + n, 255));
        }
    }
    return {photo, corners};
}

std::array<QPointF, 4> RandomCorners(QSize size, QRandomGenerator& random)
{
    const double w = size.width();
    const double h = size.height();
    auto jitter = [&](double span) { return (random.generateDouble() - 0.5) * span; };
    // The page covers 70% to 85% of the picture's height and is 0.707 times as wide, the same
    // ratio as the 2100 x 2970 flat page.
    const double pageH = h * (0.70 + 0.15 * random.generateDouble());
    const double pageW = pageH * 0.707;
    // The centre moves by up to 10% of the width and 5% of the height either way.
    const QPointF centre(w / 2 + jitter(w * 0.2), h / 2 + jitter(h * 0.1));
    const double turn = jitter(2 * 15.0 * M_PI / 180);  // up to 15 degrees either way
    const double squeeze = 0.15 * random.generateDouble();  // the far edge shorter
    std::array<QPointF, 4> corners;
    // The corners are laid out around the origin, with the top edge narrowed by `squeeze`, then
    // rotated by `turn` and moved to the centre. With squeeze 0.1, the top edge is 90% of the
    // bottom edge.
    const QPointF flat[4] = {{-pageW / 2 * (1 - squeeze), -pageH / 2},
                             {pageW / 2 * (1 - squeeze), -pageH / 2},
                             {pageW / 2, pageH / 2},
                             {-pageW / 2, pageH / 2}};
    for (int i = 0; i < 4; ++i)
        corners[i] = centre + QPointF(flat[i].x() * std::cos(turn) - flat[i].y() * std::sin(turn),
                                      flat[i].x() * std::sin(turn) + flat[i].y() * std::cos(turn));
    return corners;
}

} // namespace vellumo::test
