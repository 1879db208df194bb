#pragma once

#include "platform/rect.h"

namespace vellumo {

// The Send To screen's rectangles: three labelled rows (To, Subject and the
// attachment) above the body, which takes the rest of the screen.
struct SendToLayout {
    Rect toLabel;
    Rect to;
    Rect subjectLabel;
    Rect subject;
    Rect attachLabel;
    Rect attachment;
    Rect body;
    // Puts the attachment's text level with "Attach:", which is centred in its row.
    int attachmentTopMargin = 0;
};

// The layout for a client area cx x cy; the label column is as wide as the text
// "Subject:" (labelTextWidth x labelTextHeight) plus its height, and a row is as
// tall as an edit box (rowHeight).
SendToLayout LayoutSendToScreen(int cx, int cy, int labelTextWidth, int labelTextHeight, int rowHeight);

} // namespace vellumo
