/*
 * Lays out the Make PDF screen from a few font and control measures. LayoutContent stacks each
 * rectangle under the one before, with margins taken from the icon side for the screen's size
 * class. LayoutMakePdfScreen picks the width to lay out at, by whether the result fits the window.
 */
#include "pdf/make_pdf_layout.h"

#include "ui/screen_size_class.h"

namespace vellumo {

namespace {

// Everything but the scroll range, for a content width W.
MakePdfLayout LayoutContent(int W, int H, const MakePdfMeasures& k)
{
    const int lh = k.lineHeight;
    const int eh = k.editHeight;
    const int u = IconSide(ClassifyScreenSize(W, H));
    // The outer margin is a third of the icon side and the indent is half of it: an icon side of
    // 48 gives 16 and 24.
    const int m = u / 3;
    const int h = u / 2;
    MakePdfLayout r;
    r.outputHeading = {m, m, W - m, m + lh / 2 + lh};
    r.outputLine = {m, r.outputHeading.bottom, W - m, r.outputHeading.bottom + lh};
    const int nameTop = r.outputLine.bottom;
    // The label's own left margin is added to its width, so it is never cut.
    r.nameLabel = {h, nameTop, h + k.nameLabelHeight + k.nameLabelWidth + lh / 2, nameTop + eh};
    r.name = {r.nameLabel.right, nameTop, W - m, nameTop + eh};
    const int folderTop = r.name.bottom + lh / 3;
    r.folderLabel = {h, folderTop, r.nameLabel.right, folderTop + eh};
    r.folder = {r.nameLabel.right, folderTop, W - m, folderTop + eh};
    r.optionsHeading = {m, r.folderLabel.bottom + lh, W - m, r.folderLabel.bottom + lh + lh / 2 + lh};
    r.optionsLine = {m, r.optionsHeading.bottom, W - m, r.optionsHeading.bottom + lh};
    int top = r.optionsLine.bottom;
    for (Rect* box : {&r.viewPdf, &r.sendByEmail, &r.openFolder, &r.removePages}) {
        *box = {h, top, W - m, top + k.checkBoxHeight};
        top = box->bottom + lh / 2;
    }
    // The content ends one line below the last check box, and that height against the window's H
    // gives the scroll range.
    r.scroll = ScrollInfo::ForContent(r.removePages.bottom + lh, H);
    return r;
}

} // namespace

std::array<Rect, 12> MakePdfLayout::InLayoutOrder() const
{
    return {outputHeading, outputLine,     nameLabel,   name,    folderLabel, folder,
            optionsHeading, optionsLine,   viewPdf,     sendByEmail, openFolder, removePages};
}

MakePdfLayout LayoutMakePdfScreen(int cx, int cy, const MakePdfMeasures& measures)
{
    MakePdfLayout layout = LayoutContent(cx, cy, measures);
    // When the content is too tall, everything is laid out again narrower by the scroll bar's
    // width, so no rectangle reaches under the bar.
    if (!layout.scroll.Fits())
        layout = LayoutContent(cx - measures.scrollBarWidth, cy, measures);
    layout.scrollBar = {cx - measures.scrollBarWidth, 0, cx, cy};
    return layout;
}

} // namespace vellumo
