#include "imaging/page_placement.h"

#include <gtest/gtest.h>

using namespace vellumo;

namespace {

struct Case {
    int tag;
    PaperSize paper;
    double media[2];
    int rotate;
    std::array<double, 6> image;
    QRectF note;
};

// A 400 x 300 photo under each orientation and paper: the page, its turn, the
// image's placement and the note in the shown page's top-left corner.
TEST(PagePlacement, PhotoUprightOnItsPageAndTheNoteTopLeft)
{
    const double a4Scale = 595.276 / 300;
    const double a4Left = (841.89 - 400 * a4Scale) / 2;
    const Case cases[] = {
        {1, PaperSize::AsPhotographed, {400, 300}, 0, {400, 0, 0, 300, 0, 0}, {0, 290, 10, 10}},
        {6, PaperSize::AsPhotographed, {400, 300}, 90, {400, 0, 0, 300, 0, 0}, {0, 0, 10, 10}},
        {3, PaperSize::AsPhotographed, {400, 300}, 180, {400, 0, 0, 300, 0, 0}, {390, 0, 10, 10}},
        {8, PaperSize::AsPhotographed, {400, 300}, 270, {400, 0, 0, 300, 0, 0}, {390, 290, 10, 10}},
        {2, PaperSize::AsPhotographed, {400, 300}, 0, {-400, 0, 0, 300, 400, 0}, {0, 290, 10, 10}},
        {4, PaperSize::AsPhotographed, {400, 300}, 0, {400, 0, 0, -300, 0, 300}, {0, 290, 10, 10}},
        {5, PaperSize::AsPhotographed, {300, 400}, 0, {0, -400, -300, 0, 300, 400}, {0, 390, 10, 10}},
        {7, PaperSize::AsPhotographed, {300, 400}, 0, {0, 400, 300, 0, 0, 0}, {0, 390, 10, 10}},
        // A landscape photo on landscape A4, as wide as the height allows, centred.
        {1, PaperSize::A4, {841.89, 595.276}, 0, {400 * a4Scale, 0, 0, 595.276, a4Left, 0}, {0, 585.276, 10, 10}},
        // Turned upright it is portrait: portrait A4 shown, so landscape before the turn.
        {6, PaperSize::A4, {841.89, 595.276}, 90, {400 * a4Scale, 0, 0, 595.276, a4Left, 0}, {0, 0, 10, 10}},
        {1, PaperSize::Letter, {792, 612}, 0, {792, 0, 0, 594, 0, 9}, {0, 602, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.tag << " paper " << int(c.paper));
        const PagePlacement p = PlacePage({400, 300}, ExifOrientation(c.tag), c.paper, 10);
        EXPECT_NEAR(p.mediaWidth, c.media[0], 0.01);
        EXPECT_NEAR(p.mediaHeight, c.media[1], 0.01);
        EXPECT_EQ(p.rotate, c.rotate);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(p.image[i], c.image[i], 0.01) << "matrix entry " << i;
        EXPECT_NEAR(p.note.left(), c.note.left(), 0.01);
        EXPECT_NEAR(p.note.top(), c.note.top(), 0.01);
        EXPECT_NEAR(p.note.width(), 10, 0.01);
        EXPECT_NEAR(p.note.height(), 10, 0.01);
        EXPECT_EQ(p.Plain(), c.tag == 1 && c.paper == PaperSize::AsPhotographed);
    }
}

} // namespace
