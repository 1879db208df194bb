#include "imaging/exif_orientation.h"
#include "tests/support/jpeg_fixture.h"

#include <QImage>
#include <QTransform>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

// A picture no turn or mirror leaves the same: every pixel its own colour.
QImage Asymmetric()
{
    QImage image(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgb(60 * x, 100 * y, 7 * (x + 4 * y)));
    return image;
}

TEST(ExifOrientation, EveryTagShowsTheSceneUpright)
{
    const QImage upright = Asymmetric();
    for (int tag = 1; tag <= 8; ++tag) {
        const ExifOrientation orientation(tag);
        const QImage stored = test::StoredForOrientation(upright, tag);
        EXPECT_EQ(orientation.UprightSize(stored.size()), upright.size()) << tag;
        EXPECT_EQ(orientation.Upright(stored), upright) << tag;
    }
}

TEST(ExifOrientation, ReadFromTheJpegAndBadValuesMeanAsStored)
{
    const QByteArray jpeg = test::MakeJpeg(32, 16);
    EXPECT_EQ(ExifOrientation::OfJpeg(jpeg).Tag(), 1) << "no EXIF at all";
    for (int tag = 1; tag <= 8; ++tag)
        EXPECT_EQ(ExifOrientation::OfJpeg(test::WithOrientationTag(jpeg, tag)).Tag(), tag);
    for (int bad : {0, 9, 300})
        EXPECT_EQ(ExifOrientation::OfJpeg(test::WithOrientationTag(jpeg, bad)).Tag(), 1) << bad;
    EXPECT_EQ(ExifOrientation::OfJpeg(QByteArray("not a jpeg")).Tag(), 1);
}

// Turning the upright picture adds to its orientation; four turns are none.
TEST(ExifOrientation, TurnsAddToTheOrientation)
{
    const int right[9] = {0, 6, 7, 8, 5, 2, 3, 4, 1};
    for (int tag = 1; tag <= 8; ++tag) {
        const ExifOrientation o(tag);
        EXPECT_EQ(o.TurnedRight().Tag(), right[tag]) << tag;
        EXPECT_EQ(o.TurnedRight().TurnedLeft(), o) << tag;
        EXPECT_EQ(o.TurnedLeft().TurnedLeft().TurnedLeft().TurnedLeft(), o) << tag;
        // A turn of the picture is a turn of what the user sees.
        const QImage stored = test::StoredForOrientation(Asymmetric(), tag);
        QTransform quarter;
        quarter.rotate(90);
        EXPECT_EQ(o.TurnedRight().Upright(stored), Asymmetric().transformed(quarter)) << tag;
    }
}

} // namespace
