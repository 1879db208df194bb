/*
 * Derives the main screen's rectangles from the client size, all in multiples of the icon side
 * that the screen's size class selects, and fits a photo into a rectangle without changing its
 * proportions. LayoutMainScreenFor stacks three things: the page area, a toolbar one unit high,
 * and the two big buttons below the toolbar. The toolbar and buttons share the bottom three units.
 * FittedRect does not depend on the layout.
 */
#include "app/main_screen_layout.h"

namespace vellumo {

MainScreenLayout LayoutMainScreenFor(int clientWidth, int clientHeight)
{
    const int W = clientWidth;
    const int H = clientHeight;
    MainScreenLayout r;
    r.sizeClass = ClassifyScreenSize(W, H);
    const int u = IconSide(r.sizeClass);
    const int P = StartPictureSide(r.sizeClass);
    r.unit = u;

    const int u2 = u / 2;
    const int u3 = u / 3;
    const int u4 = u / 4;
    const int P2 = P / 2;
    // The page keeps a half-unit margin on three sides and ends three units above the bottom,
    // which leaves the band for the toolbar and buttons.
    r.page = {u2, u2, W - u2, H - 3 * u};
    const int cx = (r.page.left + r.page.right) / 2;
    const int cy = (r.page.top + r.page.bottom) / 2;
    // The start picture is a P square centred on the page, and the hint takes the next P below it,
    // spanning the page's width.
    r.startPicture = {cx - P2, cy - P2, cx - P2 + P, cy - P2 + P};
    r.hint = {u2, cy - P2 + P, W - u2, cy - P2 + 2 * P};
    r.toolbar = {u2, H - 3 * u + u2, W - u2, H - 3 * u + u2 + u};

    // The seven one-unit slots are centred in the toolbar. For example, with W 360 and u 32 the
    // toolbar spans 16..344, so x0 = 16 + (328 - 224) / 2 = 68.
    const int x0 = r.toolbar.left + (r.toolbar.right - 7 * u - r.toolbar.left) / 2;
    Rect* toolSlots[] = {&r.zoomOut, &r.zoomIn, &r.prev, &r.counter, &r.next, &r.note, &r.remove};
    for (int k = 1; k <= 7; ++k)
        *toolSlots[k - 1] = {x0 + (k - 1) * u, r.toolbar.top, x0 + k * u, r.toolbar.bottom};

    const int top = r.toolbar.bottom + u3;
    // The buttons split the toolbar's width with a half-unit gap, a quarter unit taken from each
    // side. Each caption starts one unit in, past the button's image.
    r.scan = {r.toolbar.left, top, r.toolbar.left + (r.toolbar.right - r.toolbar.left) / 2 - u4, top + u};
    r.makePdf = {r.scan.right + 2 * u4, top, r.toolbar.right, top + u};
    r.scanLabel = {r.scan.left + u, r.scan.top, r.scan.right, r.scan.bottom};
    r.makePdfLabel = {r.makePdf.left + u, r.makePdf.top, r.makePdf.right, r.makePdf.bottom};
    return r;
}

Rect FittedRect(const Rect& area, int imageWidth, int imageHeight)
{
    // Besides giving the empty rect, this guard keeps both divisions below off zero.
    if (imageWidth <= 0 || imageHeight <= 0)
        return {};
    const int aw = area.Width();
    const int ah = area.Height();
    // The full height is tried first. For example, a 4000x3000 photo in a 300x400 area gives w =
    // 533, which is too wide, so the width fills instead, h = 225, and it sits 87 down.
    const int w = int(float(imageWidth) / float(imageHeight) * float(ah));
    if (w <= aw) {
        const int left = area.left + (aw - w) / 2;
        return {left, area.top, left + w, area.top + ah};
    }
    const int h = int(float(imageHeight) / float(imageWidth) * float(aw));
    const int top = area.top + (ah - h) / 2;
    return {area.left, top, area.left + aw, top + h};
}

} // namespace vellumo
