/*
 * Plain geometry for the zoomed page view. It covers clamping and centring scroll origins on one
 * axis, the arrow-key pan step, the centre that keeps a point under the pointer, the view minus
 * scroll-bar bands, and the source and target rectangles of one scaled copy.
 */
#include "app/zoom_view.h"

#include <algorithm>

namespace vellumo {

int ClampedOrigin(int origin, int extent, int imageExtent)
{
    // When the view is larger than the bitmap the bound is 0; for example, extent 300 on a
    // 1000-pixel bitmap allows 0..700.
    return std::clamp(origin, 0, std::max(0, imageExtent - extent));
}

int CentredOrigin(int centre, int extent, int imageExtent)
{
    return ClampedOrigin(centre - extent / 2, extent, imageExtent);
}

int PanStep(int extent)
{
    // At least 1, so views narrower than 8 pixels still move.
    return std::max(1, extent / 8);
}

QPoint CentreKeeping(QPoint under, QPoint pointer, QPoint viewCentre, int zoom)
{
    // A zoom below 1 is taken as 1, so zero never divides.
    return under + (viewCentre - pointer) / std::max(1, zoom);
}

Rect ZoomedViewRect(const Rect& page, int barExtent, bool horizontalBar, bool verticalBar)
{
    return {page.left, page.top, verticalBar ? page.right - barExtent : page.right,
            horizontalBar ? page.bottom - barExtent : page.bottom};
}

ZoomedCopy ZoomedCopyRects(const Rect& view, const QRectF& shown, const QSizeF& bitmap, const QSizeF& decoded)
{
    // Clipping to the bitmap first leaves the parts outside it untouched in the target.
    const QRectF inside = shown.intersected(QRectF(QPointF(), bitmap));
    if (inside.isEmpty())
        return {};
    // kx and ky scale bitmap pixels to decoded ones, and sx and sy scale shown pixels to view
    // pixels; a view 400 wide showing 200 gives sx 2.
    const qreal kx = decoded.width() / bitmap.width();
    const qreal ky = decoded.height() / bitmap.height();
    const qreal sx = view.Width() / shown.width();
    const qreal sy = view.Height() / shown.height();
    return {QRectF(view.left + (inside.left() - shown.left()) * sx, view.top + (inside.top() - shown.top()) * sy,
                   inside.width() * sx, inside.height() * sy),
            QRectF(inside.left() * kx, inside.top() * ky, inside.width() * kx, inside.height() * ky)};
}

} // namespace vellumo
