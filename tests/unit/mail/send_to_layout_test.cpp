/*
 * Checks LayoutSendToScreen, which places the recipient, subject and attachment rows with their
 * labels, and the body below them, for a screen size, label text size and row height. The screen
 * sizes also pin their size class, and the two SizeClass64 cases share one margin.
 */
#include "mail/send_to_layout.h"
#include "ui/screen_size_class.h"

#include <gtest/gtest.h>

using namespace vellumo;

namespace {

TEST(SendToLayoutTest, ThreeLabelledRowsAndTheBodyBelowAtEverySize)
{
    // "Subject:" 50 x 16 makes a 66 pixel label column and 8 pixel gaps; a row
    // is a 22 pixel edit box.
    const struct {
        // The body starts 8 pixels under the 30 pixel attachment row, at m + 98. At 176x220, m is
        // 6, so the body runs from 104 down to 220 - 6 = 214, and its right edge is 170.
        int cx, cy;
        ScreenSizeClass sizeClass;
        Rect body;
    } cases[] = {
        {176, 220, SizeClass20, {6, 104, 170, 214}},
        {240, 268, SizeClass28, {9, 107, 231, 259}},
        {320, 400, SizeClass32, {10, 108, 310, 390}},
        {480, 640, SizeClass44, {14, 112, 466, 626}},
        {800, 600, SizeClass64, {21, 119, 779, 579}},
        {640, 480, SizeClass64, {21, 119, 619, 459}},
        {480, 800, SizeClass44, {14, 112, 466, 786}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy);
        ASSERT_EQ(ClassifyScreenSize(c.cx, c.cy), c.sizeClass);
        const SendToLayout l = LayoutSendToScreen(c.cx, c.cy, 50, 16, 22);
        // The margin is read off the expected body, which is inset by the same m on the left,
        // right and bottom.
        const int m = c.body.left;
        const int right = c.cx - m;
        EXPECT_EQ(l.toLabel, (Rect{m, m, m + 66, m + 22}));
        EXPECT_EQ(l.to, (Rect{m + 66, m, right, m + 22}));
        EXPECT_EQ(l.subjectLabel, (Rect{m, m + 30, m + 66, m + 52}));
        EXPECT_EQ(l.subject, (Rect{m + 66, m + 30, right, m + 52}));
        EXPECT_EQ(l.attachLabel, (Rect{m, m + 60, m + 66, m + 82}));
        // The attachment's row is half a text line taller, for a path that wraps.
        EXPECT_EQ(l.attachment, (Rect{m + 66, m + 60, right, m + 90}));
        EXPECT_EQ(l.body, c.body);
        EXPECT_EQ(l.attachmentTopMargin, 3);
    }
}

TEST(SendToLayoutTest, TheAttachmentSitsLevelWithItsLabelOrAtTheTop)
{
    const struct {
        int textHeight;
        int rowHeight;
        int margin;
    } cases[] = {{16, 22, 3}, {16, 23, 3}, {13, 24, 5}, {16, 16, 0}, {16, 12, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowHeight);
        EXPECT_EQ(LayoutSendToScreen(240, 268, 50, c.textHeight, c.rowHeight).attachmentTopMargin, c.margin);
    }
}

} // namespace
