/*
 * Checks the screen size classes, the skin bitmaps of each class, and the drawing and pen handling
 * built on them. The size test maps a screen's width and height to a base size and a class, and
 * the resource test walks every element of every class. The drawing tests paint solid bitmaps
 * registered in BitmapTable into a QImage, sample pixels and delete the handles afterwards. The
 * last test lays out a SkinButtonPair and drives it with pen events.
 */
#include "res/skin_resources.h"
#include "ui/screen_size_class.h"
#include "ui/skin_button_pair.h"
#include "ui/skin_drawing.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

TEST(ScreenSizeClass, ClassifiesByTheSmallerOfWidthAndHeight)
{
    struct Case {
        int w, h;
        int base;
        ScreenSizeClass sizeClass;
    };
    // In the portrait cases the base is an eighth of the width, rounded down: 239 gives 29. Bases
    // 61 and 62 show where class 44 gives way to 64, and 29 still falls in class 28.
    const Case cases[] = {
        {240, 268, 30, SizeClass28}, {480, 536, 60, SizeClass44}, {640, 428, 56, SizeClass44},
        {239, 400, 29, SizeClass28}, {256, 400, 32, SizeClass32}, {640, 300, 40, SizeClass32},
        {160, 200, 20, SizeClass20}, {488, 600, 61, SizeClass44}, {496, 600, 62, SizeClass64},
        {800, 1200, 100, SizeClass64}, {191, 400, 23, SizeClass20}, {352, 600, 44, SizeClass44},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenBaseSize(c.w, c.h), c.base) << c.w << "x" << c.h;
        EXPECT_EQ(ClassifyScreenSize(c.w, c.h), c.sizeClass) << c.w << "x" << c.h;
    }
    EXPECT_EQ(StartPictureSide(SizeClass20), 44);
    EXPECT_EQ(StartPictureResource(SizeClass32), int(IDB_CAMERA_64));
    EXPECT_EQ(StartPictureResource(SizeClass64), int(IDB_CAMERA_96));
}

TEST(SkinResources, EveryElementOfEveryClassHasItsNumberAndArtwork)
{
    const int sides[] = {20, 28, 32, 44, 64};
    QSet<int> seen;
    for (int side : sides) {
        // Walks every element from BarLeft to MakePDFOff, so the count check below needs 31
        // elements per class.
        for (int e = int(SkinElement::BarLeft); e <= int(SkinElement::MakePDFOff); ++e) {
            const int id = SkinResourceId(side, SkinElement(e));
            ASSERT_NE(id, 0);
            // Each id must be unique across all classes and elements; seen collects them.
            EXPECT_FALSE(seen.contains(id)) << "resource " << id << " used twice";
            seen.insert(id);
            const QImage image = LoadBitmapResource(id);
            ASSERT_FALSE(image.isNull()) << "resource " << id;
            EXPECT_EQ(image.size(), QSize(side, side)) << "resource " << id;
            EXPECT_EQ(image.depth(), 24) << "resource " << id;
        }
    }
    // Five classes times 31 elements, each with its own id. Id 200 is unused, and a side that is
    // not a class gives 0.
    EXPECT_EQ(seen.size(), 31 * 5);
    EXPECT_FALSE(seen.contains(200));
    EXPECT_EQ(SkinResourceId(44, SkinElement::NextDown), 207);
    EXPECT_EQ(SkinResourceId(28, SkinElement::BarLeft), 143);
    EXPECT_EQ(SkinResourceId(64, SkinElement::MakePDFOff), 257);
    EXPECT_EQ(SkinResourceId(20, SkinElement::NoteSetDown), 2002);
    EXPECT_EQ(SkinResourceId(61, SkinElement::BarLeft), 0);
    struct Fixed {
        int id;
        QSize size;
    };
    // Resources outside the skin table each have a fixed size of their own.
    for (const Fixed& f : {Fixed{286, {96, 96}}, Fixed{287, {64, 64}}, Fixed{288, {32, 32}}, Fixed{289, {300, 270}},
                           Fixed{2011, {117, 117}}})
        EXPECT_EQ(LoadBitmapResource(f.id).size(), f.size) << f.id;
    EXPECT_TRUE(LoadBitmapResource(200).isNull());
}

// Solid pieces make every copy visible in the composed result.
BitmapHandle Solid(int side, QRgb color)
{
    // A handle from FromImage stays in BitmapTable until it is deleted, which each test below does
    // at the end.
    QImage image(side, side, QImage::Format_RGB888);
    image.fill(color);
    return BitmapTable::Instance().FromImage(image);
}

TEST(SkinDrawing, ComposesCapsAndTilesLikeTheBar)
{
    const BitmapHandle left = Solid(10, qRgb(255, 0, 0));
    const BitmapHandle middle = Solid(10, qRgb(0, 255, 0));
    const BitmapHandle right = Solid(10, qRgb(0, 0, 255));
    struct Case {
        int width;
        QList<QRgb> columns;  // colour at x = 0, 10, 20, ...
    };
    // Each entry is sampled one pixel into its 10-pixel column. At width 20 the caps meet and no
    // tile shows. At width 35 the right cap starts at 35 - 10 = 25, so columns 10 and 20 are tile.
    const Case cases[] = {
        {20, {qRgb(255, 0, 0), qRgb(0, 0, 255)}},                         // two heights: the cap covers the tile
        {35, {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}},  // 25 = right cap from x 25
    };
    for (const Case& c : cases) {
        QImage target(c.width + 4, 14, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            QPainter painter(&target);
            DrawSkinButton(painter, Rect{2, 2, 2 + c.width, 12}, left, middle, right);
        }
        for (int i = 0; i < c.columns.size(); ++i)
            EXPECT_EQ(target.pixel(2 + i * 10 + 1, 6), c.columns[i]) << "width " << c.width << " column " << i;
        // The rightmost pixel is always the right cap, whatever the width.
        EXPECT_EQ(target.pixel(2 + c.width - 1, 6), qRgb(0, 0, 255));
        EXPECT_EQ(target.pixel(1, 6), qRgb(255, 255, 255)) << "nothing drawn outside";
    }
    // A missing piece is skipped; the rest is still drawn.
    QImage target(30, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        DrawSkinButton(painter, Rect{0, 0, 30, 10}, BitmapHandle{}, middle, right);
    }
    EXPECT_EQ(target.pixel(15, 5), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(25, 5), qRgb(0, 0, 255));
    for (BitmapHandle h : {left, middle, right})
        BitmapTable::Instance().Delete(h);
}

TEST(SkinDrawing, FittedBitmapFillsTheHeightCentred)
{
    QImage picture(300, 270, QImage::Format_RGB888);
    picture.fill(qRgb(10, 200, 30));
    const BitmapHandle handle = BitmapTable::Instance().FromImage(picture);
    QImage target(400, 220, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        QPainter painter(&target);
        DrawFittedBitmap(painter, handle, Rect{10, 10, 410, 210});  // 200 high: 222 wide, at 10 + (400 - 222) / 2 = 99
    }
    // The picture spans 222 columns from 99, so its last column is 99 + 222 - 1 = 320; 98 and 321
    // stay black.
    EXPECT_EQ(target.pixel(98, 100), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(99, 100), qRgb(10, 200, 30));
    EXPECT_EQ(target.pixel(320, 100), qRgb(10, 200, 30));
    EXPECT_EQ(target.pixel(321, 100), qRgb(0, 0, 0));
    // The row above the target rect stays black and the last row inside it is painted, so the
    // picture fills the full height.
    EXPECT_EQ(target.pixel(200, 9), qRgb(0, 0, 0));
    EXPECT_EQ(target.pixel(200, 209), qRgb(10, 200, 30));
    BitmapTable::Instance().Delete(handle);
}

TEST(SkinButtonPair, LaysOutAndFollowsThePen)
{
    Rect left, right;
    SkinButtonPair::Layout(240, 300, 28, &left, &right);
    // At 240 by 300 with class 28, the two buttons are each 92 wide and 28 high, and they sit
    // symmetrically on one row near the bottom.
    EXPECT_EQ(left, (Rect{14, 263, 106, 291}));
    EXPECT_EQ(right, (Rect{134, 263, 226, 291}));

    SkinButtonPair pair;
    pair.Relayout(240, 300, SizeClass28);
    EXPECT_TRUE(pair.m_bitmaps.pressedLeft.IsLoaded());
    const BitmapHandle first = pair.m_bitmaps.normalLeft.Handle();
    const int bitmaps = BitmapTable::Instance().Count();
    // A second Relayout must release the first set of bitmaps: the table's count is unchanged and
    // the first handle is gone.
    pair.Relayout(240, 300, SizeClass28);
    EXPECT_EQ(BitmapTable::Instance().Count(), bitmaps) << "a reload releases the old set";
    EXPECT_FALSE(BitmapTable::Instance().Contains(first));

    SkinButtonPair::Action action;
    // Down on the left, slide onto the right, lift: left pops back, the right action runs.
    EXPECT_EQ(pair.PenDown({20, 270}), pair.m_rcLeft);
    EXPECT_TRUE(pair.m_bLeftDown);
    EXPECT_EQ(pair.PenMove({150, 270}), pair.m_rcLeft);
    EXPECT_FALSE(pair.m_bLeftDown);
    EXPECT_EQ(pair.PenUp({150, 270}, &action), pair.m_rcRight);
    EXPECT_EQ(action, SkinButtonPair::Action::Right);
    // Lifting outside both does nothing.
    pair.PenDown({20, 270});
    // After a lift outside both buttons, the returned rect is empty and the action is None.
    EXPECT_TRUE(pair.PenUp({120, 10}, &action).IsEmpty());
    EXPECT_EQ(action, SkinButtonPair::Action::None);
}

} // namespace
