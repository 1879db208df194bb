/*
 * Checks the zoom view's pure helpers: clamping and centring an origin within a bitmap, the pan
 * step, how scroll bars shrink the view, and which source and target rectangles a zoomed copy
 * uses.
 */
#include "app/zoom_view.h"

#include <gtest/gtest.h>

using namespace vellumo;

namespace {

TEST(ZoomViewTest, OriginsKeepTheViewOnTheBitmap)
{
    const struct {
        int origin, extent, image, clamped, centredOn;
    } cases[] = {
        // origin  extent image  clamped  CentredOrigin(origin as centre)
        {100, 200, 1000, 100, 0},
        {-5, 200, 1000, 0, 0},
        {900, 200, 1000, 800, 800},
        {500, 200, 1000, 500, 400},
        {50, 1200, 1000, 0, 0},  // the view shows more than the bitmap
        {0, 1000, 1000, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.origin);
        EXPECT_EQ(ClampedOrigin(c.origin, c.extent, c.image), c.clamped);
        // The table fits subtracting half the extent and then clamping: 500 - 100 = 400, and 900 -
        // 100 = 800, which is the limit 1000 - 200.
        EXPECT_EQ(CentredOrigin(c.origin, c.extent, c.image), c.centredOn);
    }
    EXPECT_EQ(CentredOrigin(800, 195, 1600), 703) << "the middle of a 1600 wide photo at one to one";
}

TEST(ZoomViewTest, AnArrowMovesAnEighthOfTheViewAndAtLeastAPixel)
{
    // 212 / 8 = 26 and 42 / 8 = 5, rounded down; 3 / 8 would be 0, so the step is raised to one
    // pixel.
    EXPECT_EQ(PanStep(212), 26);
    EXPECT_EQ(PanStep(42), 5);
    EXPECT_EQ(PanStep(3), 1);
}

TEST(ZoomViewTest, TheScrollBarsTakeTheirBandOffThePageOnlyWhileShown)
{
    const Rect page{14, 14, 226, 184};
    // The first flag takes 12 off the bottom (184 to 172) and the second takes 12 off the right
    // (226 to 214).
    EXPECT_EQ(ZoomedViewRect(page, 12, true, true), (Rect{14, 14, 214, 172}));
    EXPECT_EQ(ZoomedViewRect(page, 12, true, false), (Rect{14, 14, 226, 172}));
    EXPECT_EQ(ZoomedViewRect(page, 12, false, true), (Rect{14, 14, 214, 184}));
    EXPECT_EQ(ZoomedViewRect(page, 12, false, false), page);
}

TEST(ZoomViewTest, OnlyThePartOfTheViewOnThePhotoIsCopied)
{
    const Rect view{14, 14, 200, 170};  // 186 x 156
    const QSizeF photo(1280, 960);
    const struct {
        const char* what;
        QRectF shown;
        QSizeF decoded;
        QRectF target, source;
    } cases[] = {
        {"step 1: one to one", {0, 0, 186, 156}, photo, {14, 14, 186, 156}, {0, 0, 186, 156}},
        {"step 2: doubled", {100, 50, 93, 78}, photo, {14, 14, 186, 156}, {100, 50, 93, 78}},
        {"decoded at half size", {100, 50, 93, 78}, {640, 480}, {14, 14, 186, 156}, {50, 25, 46.5, 39}},
        {"past the right edge", {1250, 0, 93, 78}, photo, {14, 14, 60, 156}, {1250, 0, 30, 78}},
        {"past the bottom edge", {0, 920, 93, 78}, photo, {14, 14, 186, 80}, {0, 920, 93, 40}},
        {"off the photo", {1300, 0, 93, 78}, photo, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Past the right edge only 30 of the 93 shown columns lie on the photo, so the target
        // width is 186 * 30 / 93 = 60. A half-size decode halves the source rectangle.
        const ZoomedCopy copy = ZoomedCopyRects(view, c.shown, photo, c.decoded);
        EXPECT_EQ(copy.target, c.target);
        EXPECT_EQ(copy.source, c.source);
    }
}

} // namespace
