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
        EXPECT_EQ(CentredOrigin(c.origin, c.extent, c.image), c.centredOn);
    }
    EXPECT_EQ(CentredOrigin(800, 195, 1600), 703) << "the middle of a 1600 wide photo at one to one";
}

TEST(ZoomViewTest, AnArrowMovesAnEighthOfTheViewAndAtLeastAPixel)
{
    EXPECT_EQ(PanStep(212), 26);
    EXPECT_EQ(PanStep(42), 5);
    EXPECT_EQ(PanStep(3), 1);
}

} // namespace
