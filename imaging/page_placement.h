#pragma once

#include "imaging/exif_orientation.h"

#include <QRectF>
#include <QSize>
#include <array>

namespace vellumo {

// The page size choice of the PDF options, as stored: 0 keeps one point per
// photo pixel (what every PDF had before the choice existed).
enum class PaperSize { AsPhotographed = 0, Letter = 1, A4 = 2 };
// A stored value as a choice; anything unknown keeps one point per pixel.
PaperSize PaperSizeFromStored(int value);

// The sides a PDF page may have, in points (PDF 1.x readers take no other).
constexpr int kMinPageSide = 3;
constexpr int kMaxPageSide = 14400;

// Where a photo goes on its PDF page, in the page's own (MediaBox) coordinates:
// upright through the page's /Rotate where a turn does it, through the image's
// matrix where a mirror is needed; on paper, fitted and centred in whichever
// paper orientation holds the upright photo larger.
struct PagePlacement {
    double mediaWidth = 0;
    double mediaHeight = 0;
    int rotate = 0;                  // the page's /Rotate, clockwise: 0, 90, 180 or 270
    std::array<double, 6> image{};   // a b c d e f: the image's unit square onto the page
    QRectF note;                     // the note's square at the shown page's top-left corner

    // True when the image is drawn as stored across the whole page.
    bool Plain() const;
};

PagePlacement PlacePage(QSize stored, ExifOrientation orientation, PaperSize paper, double noteSide);

} // namespace vellumo
