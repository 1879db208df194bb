/*
 * Computes the Send To screen's rectangles from its client size and the measured text and row
 * sizes, without touching any widget.
 */
#include "mail/send_to_layout.h"

#include "ui/screen_size_class.h"

#include <algorithm>

namespace vellumo {

SendToLayout LayoutSendToScreen(int cx, int cy, int labelTextWidth, int labelTextHeight, int rowHeight)
{
    const int W = cx;
    const int H = cy;
    const int u = IconSide(ClassifyScreenSize(W, H));
    const int m = u / 3;
    const int L = labelTextWidth + labelTextHeight;
    const int g = labelTextHeight / 2;
    const int R = rowHeight;

    SendToLayout r;
    r.toLabel = {m, m, m + L, m + R};
    r.to = {m + L, m, W - m, m + R};
    const int t2 = m + R + g;
    r.subjectLabel = {m, t2, m + L, t2 + R};
    r.subject = {m + L, t2, W - m, t2 + R};
    const int t3 = t2 + R + g;
    r.attachLabel = {m, t3, m + L, t3 + R};
    // With m 16, label text 60 by 20 and rows 30: L is 80 and g 10, the rows start at 16, 56 and
    // 96, the attachment ends at 136, g taller than the other rows, and the body starts at 146.
    r.attachment = {m + L, t3, W - m, t3 + R + g};
    const int b = t3 + R + 2 * g;
    r.body = {m, b, W - m, H - m};
    // Half the row's spare height, (30 - 20) / 2 = 5; it is 0 when the text is taller than the
    // row.
    r.attachmentTopMargin = std::max(0, (R - labelTextHeight) / 2);
    return r;
}

} // namespace vellumo
