/*
 * Compares LayoutMainScreenFor at seven screen sizes with fixed rectangles. It then checks the
 * relations the layout keeps: seven equal toolbar slots centred in the toolbar, a start picture
 * centred in the page with the hint under it, and captions one unit in from the buttons.
 * FittedRect is checked for fitting a photo whole and centred in the page, with empty input giving
 * an empty rectangle.
 */
#include "app/main_screen_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vellumo;

namespace {

TEST(MainScreenLayoutTest, PageToolbarAndButtonsAtEverySize)
{
    const struct {
        int cx, cy;
        ScreenSizeClass sizeClass;
        int pictureSide;
        // Rects are written as left, top, right, bottom, the order the hint and caption checks
        // build them in.
        Rect page, toolbar, scan, makePdf;
    } cases[] = {
        {176, 220, SizeClass20, 44, {10, 10, 166, 160}, {10, 170, 166, 190}, {10, 196, 83, 216}, {93, 196, 166, 216}},
        {240, 268, SizeClass28, 64, {14, 14, 226, 184}, {14, 198, 226, 226}, {14, 235, 113, 263}, {127, 235, 226, 263}},
        {320, 400, SizeClass32, 64, {16, 16, 304, 304}, {16, 320, 304, 352}, {16, 362, 152, 394}, {168, 362, 304, 394}},
        {480, 640, SizeClass44, 96, {22, 22, 458, 508}, {22, 530, 458, 574}, {22, 588, 229, 632}, {251, 588, 458, 632}},
        {800, 600, SizeClass64, 96, {32, 32, 768, 408}, {32, 440, 768, 504}, {32, 525, 384, 589}, {416, 525, 768, 589}},
        {640, 480, SizeClass64, 96, {32, 32, 608, 288}, {32, 320, 608, 384}, {32, 405, 304, 469}, {336, 405, 608, 469}},
        {480, 800, SizeClass44, 96, {22, 22, 458, 668}, {22, 690, 458, 734}, {22, 748, 229, 792}, {251, 748, 458, 792}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy);
        const MainScreenLayout l = LayoutMainScreenFor(c.cx, c.cy);
        // The unit is the size class's numeric value. At 240x268 it is 28, and the toolbar is 212
        // wide: seven slots take 196, which leaves 8 on each side.
        const int u = int(c.sizeClass);
        EXPECT_EQ(l.sizeClass, c.sizeClass);
        EXPECT_EQ(l.unit, u);
        EXPECT_EQ(l.page, c.page);
        EXPECT_EQ(l.toolbar, c.toolbar);
        EXPECT_EQ(l.scan, c.scan);
        EXPECT_EQ(l.makePdf, c.makePdf);
        EXPECT_LE(l.makePdf.bottom, c.cy);

        // Seven slots of one unit side by side, the row centred on the toolbar.
        const Rect tools[] = {l.zoomOut, l.zoomIn, l.prev, l.counter, l.next, l.note, l.remove};
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(tools[k].top, l.toolbar.top) << k;
            EXPECT_EQ(tools[k].bottom, l.toolbar.bottom) << k;
            EXPECT_EQ(tools[k].Width(), u) << k;
            if (k > 0) {
                EXPECT_EQ(tools[k].left, tools[k - 1].right) << k;
            }
        }
        // The space left of the row and the space right of it may differ by one pixel when the
        // spare width is odd.
        EXPECT_LE(std::abs((tools[0].left - l.toolbar.left) - (l.toolbar.right - tools[6].right)), 1);

        // The start picture's square in the middle of the page area, the hint below it.
        EXPECT_EQ(l.startPicture.Width(), c.pictureSide);
        EXPECT_EQ(l.startPicture.Height(), c.pictureSide);
        EXPECT_LE(std::abs((l.startPicture.left - l.page.left) - (l.page.right - l.startPicture.right)), 1);
        // At 240x268 the 212 by 170 page around a 64 square leaves 74 on each side and 53 above
        // and below, within one pixel.
        EXPECT_LE(std::abs((l.startPicture.top - l.page.top) - (l.page.bottom - l.startPicture.bottom)), 1);
        EXPECT_EQ(l.hint, (Rect{l.page.left, l.startPicture.bottom, l.page.right, l.startPicture.bottom + c.pictureSide}));

        // The captions start beside the buttons' left images, one unit in.
        EXPECT_EQ(l.scanLabel, (Rect{l.scan.left + u, l.scan.top, l.scan.right, l.scan.bottom}));
        EXPECT_EQ(l.makePdfLabel, (Rect{l.makePdf.left + u, l.makePdf.top, l.makePdf.right, l.makePdf.bottom}));
    }
}

TEST(MainScreenLayoutTest, APhotoIsFittedWholeAndCentred)
{
    const Rect page{14, 14, 226, 184};  // 212 x 170
    const struct {
        int width, height;
        Rect expected;
    } cases[] = {
        {1280, 960, {14, 19, 226, 178}},  // landscape: as wide as the page
        {960, 1280, {56, 14, 183, 184}},  // portrait: as tall, 127.5 cut to 127
        {100, 100, {35, 14, 205, 184}},
        {212, 170, {14, 14, 226, 184}},
        {0, 960, {}},
        {1280, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Landscape 1280x960 scaled to the page width of 212 is 159 tall, and centring it in 170
        // puts its top at 14 + 5 = 19. For 100x100 the height limits the side to 170, so the left
        // is 14 + 21 = 35.
        EXPECT_EQ(FittedRect(page, c.width, c.height), c.expected);
    }
}

} // namespace
