#pragma once

#include "platform/rect.h"

#include <QPoint>
#include <QRectF>
#include <QSizeF>

namespace vellumo {

// Panning the zoomed page, in bitmap pixels along one axis: `extent` is how much
// of the bitmap the view shows, `imageExtent` the bitmap's size.

// The origin kept so that the view stays on the bitmap (0 when it shows it whole).
int ClampedOrigin(int origin, int extent, int imageExtent);
// The origin that puts `centre` in the middle of the view, kept on the bitmap.
int CentredOrigin(int centre, int extent, int imageExtent);
// One arrow key's move: an eighth of what the view shows; a wheel notch moves
// as many of them as the desktop's wheel lines.
int PanStep(int extent);

// The centre a view must have, `zoom` view pixels to a bitmap pixel, for the
// bitmap point `under` to show at `pointer` (view pixels; `viewCentre` is the
// view's middle): what zooming around the pointer keeps in place.
QPoint CentreKeeping(QPoint under, QPoint pointer, QPoint viewCentre, int zoom);

// The zoomed view on the page area: a scroll bar's band, `barExtent` wide, kept
// along the bottom while the horizontal bar shows, along the right while the
// vertical one does.
Rect ZoomedViewRect(const Rect& page, int barExtent, bool horizontalBar, bool verticalBar);

// One copy of the zoomed page: the part of the decoded pixels, and where in the
// window it goes.
struct ZoomedCopy {
    QRectF target;
    QRectF source;
};

// `shown` (bitmap pixels: the scroll origin and what the view shows) stretched
// onto `view`; only the part on the bitmap is copied, the rest keeps the page
// colour. A photo too large for the memory budget is `decoded` smaller than the
// bitmap. Empty where nothing of the bitmap shows.
ZoomedCopy ZoomedCopyRects(const Rect& view, const QRectF& shown, const QSizeF& bitmap, const QSizeF& decoded);

} // namespace vellumo
