#include "platform/scroll_info.h"
#include "platform/scroll_request.h"

#include <gtest/gtest.h>

using namespace vellumo;

namespace {

// The one rule the help screens, the Make PDF screen and the main screen's
// zoomed view scroll by.
TEST(ScrollInfoTest, EveryRequestStaysWithinTheRange)
{
    const ScrollInfo help{1, 300, 100, 50};      // a pixel a line; highest 201
    const ScrollInfo zoomed{0, 1280, 212, 5};    // the main screen: 10 a line; highest 1069
    const struct {
        ScrollInfo info;
        int lineStep;
        int request;
        int track;
        int expected;
    } cases[] = {
        {help, 1, SB_LINEUP, 0, 49},
        {help, 1, SB_LINEDOWN, 0, 51},
        {help, 1, SB_PAGEUP, 0, 1},
        {help, 1, SB_PAGEDOWN, 0, 150},
        {help, 1, SB_THUMBTRACK, 120, 120},
        {help, 1, SB_THUMBTRACK, 500, 201},  // a thumb never leaves its track
        {help, 1, SB_THUMBTRACK, -3, 1},
        {help, 1, SB_TOP, 0, 1},
        {help, 1, SB_BOTTOM, 0, 201},
        {help, 1, SB_THUMBPOSITION, 99, 50},  // the end of a drag keeps the position
        {help, 1, SB_ENDSCROLL, 0, 50},
        {{1, 300, 100, 1}, 1, SB_LINEUP, 0, 1},
        {{1, 300, 100, 201}, 1, SB_LINEDOWN, 0, 201},
        {{1, 300, 100, 180}, 1, SB_PAGEDOWN, 0, 201},
        {zoomed, 10, SB_LINEUP, 0, 0},
        {zoomed, 10, SB_LINEDOWN, 0, 15},
        {{0, 1280, 212, 1065}, 10, SB_LINEDOWN, 0, 1069},  // the last whole view, not the photo's edge
        {{0, 1280, 212, 0}, 10, SB_PAGEDOWN, 0, 212},
        {zoomed, 10, SB_BOTTOM, 0, 1069},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << c.request << " from " << c.info.nPos);
        EXPECT_EQ(c.info.NextPosition(c.request, c.track, c.lineStep), c.expected);
    }
}

TEST(ScrollInfoTest, ContentThatFitsDoesNotMove)
{
    const struct {
        int max;
        int clientHeight;
        ScrollInfo expected;
        bool fits;
    } cases[] = {
        {200, 268, {1, 200, 200, 1}, true},
        {268, 268, {1, 268, 268, 1}, true},
        {269, 268, {1, 269, 268, 1}, false},
        {300, 100, {1, 300, 100, 1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max);
        const ScrollInfo info = ScrollInfo::ForContent(c.max, c.clientHeight);
        EXPECT_EQ(info, c.expected);
        EXPECT_EQ(info.Fits(), c.fits);
        if (c.fits) {
            for (int request : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM, SB_THUMBTRACK})
                EXPECT_EQ(info.NextPosition(request, 50), 1) << request;
        }
    }
    EXPECT_EQ(ScrollInfo::ForContent(300, 100).HighestPosition(), 201);
}

} // namespace
