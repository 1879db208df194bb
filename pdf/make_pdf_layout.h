#pragma once

#include "platform/rect.h"
#include "platform/scroll_info.h"

#include <array>

namespace vellumo {

// What the Make PDF screen is laid out from, in pixels: the font's line height,
// the heights of the name box and of a check box, the size of the text
// "PDF name:", and the width of the window's scroll bar.
struct MakePdfMeasures {
    int lineHeight = 0;
    int editHeight = 0;
    int checkBoxHeight = 0;
    int nameLabelWidth = 0;
    int nameLabelHeight = 0;
    int scrollBarWidth = 0;
};

// The Make PDF screen's twelve rectangles from the top of its content, its
// scroll range, and where its scroll bar goes (shown only when the content does
// not fit).
struct MakePdfLayout {
    Rect outputHeading;   // "Output File"
    Rect outputLine;
    Rect nameLabel;       // "PDF name:"
    Rect name;
    Rect folderLabel;     // "Save to:"
    Rect folder;
    Rect optionsHeading;  // "Opitons for PDF file"
    Rect optionsLine;
    Rect viewPdf;
    Rect sendByEmail;
    Rect openFolder;
    Rect removePages;
    ScrollInfo scroll;
    Rect scrollBar;

    std::array<Rect, 12> InLayoutOrder() const;
};

// The layout for a client area cx x cy. Content taller than the window makes
// the scroll bar take its width off the client area, as a window's own bar does.
MakePdfLayout LayoutMakePdfScreen(int cx, int cy, const MakePdfMeasures& measures);

} // namespace vellumo
