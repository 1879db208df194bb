#pragma once

#include "imaging/exif_orientation.h"

#include <QImage>
#include <QPointF>
#include <array>
#include <functional>

namespace vellumo {

// How a straightened page looks: as photographed, or as a clean document.
enum class PageLook {
    Photo,     // cut out and squared only
    Document,  // and paper white, ink dark
};

// A page's four corners in a photo, in photo pixels: top-left, top-right,
// bottom-right, bottom-left as the page lies in the picture.
struct PageCorners {
    std::array<QPointF, 4> points;
    bool found = false;  // false: no page stood out; the corners are the photo's own
};

// Finds the photographed page: the largest convex four-sided outline of
// reasonable size among the picture's edges, or where the paper stands out
// from the table. Works on `photo` at whatever scale it comes (a reduced decode
// is enough) and gives the corners scaled to `fullSize`.
PageCorners FindPageCorners(const QImage& photo, QSize fullSize);

// The page cut out and squared: a rectangle as wide and high as the page's
// edges are long, at the photo's resolution.
QImage StraightenPage(const QImage& photo, const PageCorners& corners);

// The size of the straightened page for these corners.
QSize StraightenedSize(const PageCorners& corners);

// The same page cut from a photo read a band of rows at a time, so that only a
// band of it is ever held: `rows(first, last)` gives the stored rows [first,
// last) as an image whose row 0 is `first` (a null image when they cannot be
// read); the bands asked for move down the photo. The corners are in the photo
// as `orientation` turns it upright. `strips` takes the page's rows from the
// top, some at a time, as RGB888 valid for the call; false stops. False when a
// band could not be read or `strips` stopped.
using StoredRows = std::function<QImage(int first, int last)>;
using PageStrips = std::function<bool(const QImage& strip)>;
bool StraightenPageInStrips(QSize stored, ExifOrientation orientation, const PageCorners& corners,
                            const StoredRows& rows, const PageStrips& strips);
// The strips gathered into the page, RGB888; a null image when a band could not be read.
QImage StraightenPageFromRows(QSize stored, ExifOrientation orientation, const PageCorners& corners,
                              const StoredRows& rows);

// Paper white and ink dark, pictures in their colours: each colour of each
// pixel divided by the light the paper got there, a smooth surface fitted to
// the paper alone.
QImage CleanUpDocument(const QImage& page);

} // namespace vellumo
