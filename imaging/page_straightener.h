#pragma once

#include <QImage>
#include <QPointF>
#include <array>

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

// Paper white and ink dark, pictures in their colours: each colour of each
// pixel divided by the light the paper got there, a smooth surface fitted to
// the paper alone.
QImage CleanUpDocument(const QImage& page);

} // namespace vellumo
