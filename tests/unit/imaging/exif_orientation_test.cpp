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

// What a camera stores for an upright scene under each tag, pixel by pixel.
QImage StoredFor(const QImage& upright, int tag)
{
    const int w = upright.width();
    const int h = upright.height();
    const bool across = tag >= 5;
    QImage stored(across ? h : w, across ? w : h, QImage::Format_RGB32);
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            QPoint from;
            switch (tag) {
            case 1: from = {x, y}; break;
            case 2: from = {w - 1 - x, y}; break;                  // mirrored left to right
            case 3: from = {w - 1 - x, h - 1 - y}; break;          // upside down
            case 4: from = {x, h - 1 - y}; break;                  // mirrored top to bottom
            case 5: from = {y, x}; break;                          // transposed
            case 6: from = {w - 1 - y, x}; break;                  // turned a quarter to the left
            case 7: from = {w - 1 - y, h - 1 - x}; break;          // transversed
            case 8: from = {y, h - 1 - x}; break;                  // turned a quarter to the right
            }
            stored.setPixel(x, y, upright.pixel(from));
        }
    }
    return stored;
}

// A JPEG with an EXIF block that holds only the orientation tag, big-endian.
QByteArray WithOrientationTag(const QByteArray& jpeg, int tag)
{
    QByteArray tiff("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 18);
    tiff += char(tag >> 8);
    tiff += char(tag & 0xff);
    tiff += QByteArray("\0\0\0\0\0\0", 6);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment += char((payload.size() + 2) >> 8);
    segment += char((payload.size() + 2) & 0xff);
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

TEST(ExifOrientation, EveryTagShowsTheSceneUpright)
{
    const QImage upright = Asymmetric();
    for (int tag = 1; tag <= 8; ++tag) {
        const ExifOrientation orientation(tag);
        const QImage stored = StoredFor(upright, tag);
        EXPECT_EQ(orientation.UprightSize(stored.size()), upright.size()) << tag;
        EXPECT_EQ(orientation.Upright(stored), upright) << tag;
    }
}

TEST(ExifOrientation, ReadFromTheJpegAndBadValuesMeanAsStored)
{
    const QByteArray jpeg = test::MakeJpeg(32, 16);
    EXPECT_EQ(ExifOrientation::OfJpeg(jpeg).Tag(), 1) << "no EXIF at all";
    for (int tag = 1; tag <= 8; ++tag)
        EXPECT_EQ(ExifOrientation::OfJpeg(WithOrientationTag(jpeg, tag)).Tag(), tag);
    for (int bad : {0, 9, 300})
        EXPECT_EQ(ExifOrientation::OfJpeg(WithOrientationTag(jpeg, bad)).Tag(), 1) << bad;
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
        const QImage stored = StoredFor(Asymmetric(), tag);
        QTransform quarter;
        quarter.rotate(90);
        EXPECT_EQ(o.TurnedRight().Upright(stored), Asymmetric().transformed(quarter)) << tag;
    }
}

} // namespace
