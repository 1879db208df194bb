#include "pdf/make_pdf_layout.h"
#include "ui/screen_size_class.h"

#include <gtest/gtest.h>

using namespace vellumo;

namespace {

// A 16 pixel line, a 22 pixel name box, 20 pixel check boxes, "PDF name:"
// 60 x 16 and a 12 pixel scroll bar: the content is 265 pixels and the margin.
constexpr MakePdfMeasures kMeasures{16, 22, 20, 60, 16, 12};

TEST(MakePdfScreenLayoutTest, StacksTheRowsAndScrollsWhatDoesNotFitAtEverySize)
{
    const struct {
        int cx, cy;
        ScreenSizeClass sizeClass;  // of the window
        int unit;                   // of the content's width
        bool bar;
    } cases[] = {
        {176, 220, SizeClass20, 20, true},
        {240, 268, SizeClass28, 28, true},
        {320, 400, SizeClass32, 32, false},
        {480, 640, SizeClass44, 44, false},
        {800, 600, SizeClass64, 64, false},
        {640, 480, SizeClass64, 64, false},
        {480, 800, SizeClass44, 44, false},
        // The bar's width takes the content from the 32 class to the 28 class.
        {256, 260, SizeClass32, 28, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cx << "x" << c.cy);
        ASSERT_EQ(ClassifyScreenSize(c.cx, c.cy), c.sizeClass);
        const MakePdfLayout l = LayoutMakePdfScreen(c.cx, c.cy, kMeasures);
        const int m = c.unit / 3;
        const int h = c.unit / 2;
        const int W = c.bar ? c.cx - 12 : c.cx;

        EXPECT_EQ(l.outputHeading, (Rect{m, m, W - m, m + 24}));
        EXPECT_EQ(l.outputLine, (Rect{m, m + 24, W - m, m + 40}));
        // The label is as wide as its text, its own margin and half a line.
        EXPECT_EQ(l.nameLabel, (Rect{h, m + 40, h + 84, m + 62}));
        EXPECT_EQ(l.name, (Rect{h + 84, m + 40, W - m, m + 62}));
        EXPECT_EQ(l.folderLabel, (Rect{h, m + 67, h + 84, m + 89}));
        EXPECT_EQ(l.folder, (Rect{h + 84, m + 67, W - m, m + 89}));
        EXPECT_EQ(l.optionsHeading, (Rect{m, m + 105, W - m, m + 129}));
        EXPECT_EQ(l.optionsLine, (Rect{m, m + 129, W - m, m + 145}));
        EXPECT_EQ(l.viewPdf, (Rect{h, m + 145, W - m, m + 165}));
        EXPECT_EQ(l.sendByEmail, (Rect{h, m + 173, W - m, m + 193}));
        EXPECT_EQ(l.openFolder, (Rect{h, m + 201, W - m, m + 221}));
        EXPECT_EQ(l.removePages, (Rect{h, m + 229, W - m, m + 249}));

        EXPECT_EQ(l.scroll, (ScrollInfo{1, m + 265, std::min(m + 265, c.cy), 1}));
        EXPECT_EQ(l.scroll.Fits(), !c.bar);
        EXPECT_EQ(l.scrollBar, (Rect{c.cx - 12, 0, c.cx, c.cy}));
        for (const Rect& r : l.InLayoutOrder())
            EXPECT_TRUE(r.left >= 0 && r.left < r.right && r.right <= W) << r.left << ".." << r.right;
    }
}

} // namespace
