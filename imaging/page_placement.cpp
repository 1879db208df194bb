#include "imaging/page_placement.h"

#include <QPointF>
#include <algorithm>

namespace vellumo {

namespace {

constexpr QSizeF kLetter(612, 792);
constexpr QSizeF kA4(595.276, 841.89);

// The paper in the orientation that shows the upright photo larger.
QSizeF Paper(PaperSize paper, QSizeF upright)
{
    const QSizeF portrait = paper == PaperSize::Letter ? kLetter : kA4;
    const QSizeF landscape = portrait.transposed();
    auto scale = [upright](QSizeF page) { return std::min(page.width() / upright.width(), page.height() / upright.height()); };
    return scale(landscape) > scale(portrait) ? landscape : portrait;
}

// A stored pixel position (from the top-left) in the upright picture.
QPointF Upright(QPointF stored, QSizeF size, ExifOrientation orientation)
{
    QPointF p = stored;
    if (orientation.Mirrored())
        p.setX(size.width() - p.x());
    for (int i = 0; i < orientation.QuarterTurns(); ++i) {
        p = QPointF(size.height() - p.y(), p.x());
        size.transpose();
    }
    return p;
}

// A point of the shown page in the page's own coordinates, undoing /Rotate.
QPointF Unrotated(QPointF shown, QSizeF shownPage, int rotate)
{
    switch (rotate) {
    case 90:
        return {shownPage.height() - shown.y(), shown.x()};
    case 180:
        return {shownPage.width() - shown.x(), shownPage.height() - shown.y()};
    case 270:
        return {shown.y(), shownPage.width() - shown.x()};
    default:
        return shown;
    }
}

} // namespace

PaperSize PaperSizeFromStored(int value)
{
    return value == int(PaperSize::Letter) || value == int(PaperSize::A4) ? PaperSize(value) : PaperSize::AsPhotographed;
}

bool PagePlacement::Plain() const
{
    return rotate == 0 && image == std::array<double, 6>{mediaWidth, 0, 0, mediaHeight, 0, 0};
}

PagePlacement PlacePage(QSize stored, ExifOrientation orientation, PaperSize paper, double noteSide)
{
    const QSizeF storedSize(stored);
    const QSizeF upright(orientation.UprightSize(stored));
    const QSizeF shown = paper == PaperSize::AsPhotographed ? upright : Paper(paper, upright);
    const double scale = std::min(shown.width() / upright.width(), shown.height() / upright.height());
    const QPointF offset((shown.width() - scale * upright.width()) / 2, (shown.height() - scale * upright.height()) / 2);

    PagePlacement placement;
    // Turns alone go through /Rotate, so the photo is drawn as it is stored.
    placement.rotate = orientation.Mirrored() ? 0 : 90 * orientation.QuarterTurns();
    const QSizeF media = placement.rotate % 180 ? shown.transposed() : shown;
    placement.mediaWidth = media.width();
    placement.mediaHeight = media.height();

    // The image's unit square (v up, as PDF draws images) through the picture's
    // pixels, the upright picture on the shown page, and back into the page.
    auto onPage = [&](double u, double v) {
        const QPointF up = Upright(QPointF(u * storedSize.width(), (1 - v) * storedSize.height()), storedSize, orientation);
        const QPointF onShown(offset.x() + scale * up.x(), shown.height() - offset.y() - scale * up.y());
        return Unrotated(onShown, shown, placement.rotate);
    };
    const QPointF origin = onPage(0, 0);
    const QPointF alongU = onPage(1, 0) - origin;
    const QPointF alongV = onPage(0, 1) - origin;
    placement.image = {alongU.x(), alongU.y(), alongV.x(), alongV.y(), origin.x(), origin.y()};

    const QPointF a = Unrotated(QPointF(0, shown.height() - noteSide), shown, placement.rotate);
    const QPointF b = Unrotated(QPointF(noteSide, shown.height()), shown, placement.rotate);
    placement.note = QRectF(a, b).normalized();
    return placement;
}

} // namespace vellumo
