#pragma once

#include "platform/rect.h"
#include "ui/screen_size_class.h"

namespace vellumo {

// The main screen's rectangles for its client size: the page area with the
// start picture and its hint, the toolbar and its seven slots, and the two big
// buttons with their captions (beside the button's left image).
struct MainScreenLayout {
    ScreenSizeClass sizeClass = SizeClass28;
    int unit = 0;  // the icon side
    Rect page;
    Rect startPicture;
    Rect hint;
    Rect toolbar;
    Rect zoomOut, zoomIn, prev, counter, next, note, remove;  // the toolbar's slots, left to right
    Rect scan, makePdf;
    Rect scanLabel, makePdfLabel;
};

MainScreenLayout LayoutMainScreenFor(int clientWidth, int clientHeight);

// The largest rectangle of the photo's proportions (single precision, as the
// drawing has it) in `area`, centred across the side it does not fill; empty
// for a photo without pixels.
Rect FittedRect(const Rect& area, int imageWidth, int imageHeight);

} // namespace vellumo
