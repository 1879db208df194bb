#include "platform/bitmap_table.h"
#include "platform/jpeg_decoder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_fixture.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

QString WriteBytes(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.path() + u'/' + QLatin1String(name);
    EXPECT_TRUE(test::WriteFile(path, bytes)) << name;
    return path;
}

// A camera's file may carry more than the decoder's first read before its frame
// header: maker notes, a colour profile in several segments.
QByteArray WithLargeSegmentsFirst(const QByteArray& jpeg)
{
    QByteArray segments;
    for (int i = 0; i < 3; ++i) {
        const int length = 60000;
        segments += QByteArray("\xff\xe2") + char(length >> 8) + char(length & 0xff) + QByteArray(length - 2, 'p');
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

// Saved pages are proven by header and end marker without a decode; a new photo
// is decoded whole, and data a decode finds missing fails it.
TEST(BitmapTable, LoadsOnlyPhotosThatPassTheirCheck)
{
    QTemporaryDir dir;
    const QByteArray jpeg = test::MakeJpeg(640, 480);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool header;  // passes PhotoCheck::HeaderAndEnd
        bool whole;   // passes PhotoCheck::WholeDecode
    };
    QList<Case> cases = {
        {"good.jpg", jpeg, true, true},
        {"late-header.jpg", WithLargeSegmentsFirst(jpeg), true, true},
        {"header-only.jpg", jpeg.left(200), false, false},
        {"cut-keeping-end.jpg", test::CutJpegKeepingItsEnd(640, 480), true, false},
    };
    for (const test::UnusableJpeg& unusable : test::UnusableJpegs())
        cases.push_back({unusable.name, unusable.bytes, false, false});
    auto& table = BitmapTable::Instance();
    for (const Case& c : cases) {
        const QString path = WriteBytes(dir, c.name, c.bytes);
        for (const PhotoCheck check : {PhotoCheck::HeaderAndEnd, PhotoCheck::WholeDecode}) {
            const BitmapHandle h = table.LoadJpegFile(path, check);
            EXPECT_EQ(bool(h), check == PhotoCheck::HeaderAndEnd ? c.header : c.whole) << c.name << int(check);
            if (h) {
                EXPECT_EQ(table.Size(h), QSize(640, 480));
                EXPECT_EQ(table.DecodedBytes(h), 0) << "pixels are decoded only when drawn";
                table.Delete(h);
            }
        }
    }
    EXPECT_FALSE(table.LoadJpegFile(dir.path() + QStringLiteral("/missing.jpg"), PhotoCheck::HeaderAndEnd));
    EXPECT_FALSE(table.LoadJpegFile(dir.path(), PhotoCheck::HeaderAndEnd)) << "a folder";
}

TEST(BitmapTable, DeletedHandleIsNotFound)
{
    QTemporaryDir dir;
    auto& table = BitmapTable::Instance();
    const BitmapHandle h = table.LoadJpegFile(WriteBytes(dir, "a.jpg", test::MakeJpeg(64, 48)), PhotoCheck::HeaderAndEnd);
    ASSERT_TRUE(h);
    EXPECT_TRUE(table.Delete(h));
    EXPECT_FALSE(table.Contains(h));
    EXPECT_FALSE(table.Delete(h));
    EXPECT_TRUE(table.Size(h).isEmpty());
    EXPECT_TRUE(table.Pixels(h).isNull());
}

TEST(BitmapTable, DecodesAtTheScaleAskedAndKeepsIdlePagesSmall)
{
    QTemporaryDir dir;
    auto& table = BitmapTable::Instance();
    const BitmapHandle a = table.LoadJpegFile(WriteBytes(dir, "a.jpg", test::MakeJpeg(2400, 1600)), PhotoCheck::HeaderAndEnd);
    const BitmapHandle b = table.LoadJpegFile(WriteBytes(dir, "b.jpg", test::MakeJpeg(2400, 1600)), PhotoCheck::HeaderAndEnd);
    ASSERT_TRUE(a && b);

    const QImage fitted = table.Pixels(a, QSize(212, 170));
    EXPECT_GE(fitted.width(), 212);
    EXPECT_GE(fitted.height(), 170);
    EXPECT_LE(fitted.width(), 600) << "a fitted drawing must not decode the full size";

    EXPECT_EQ(table.Pixels(a).size(), QSize(2400, 1600));
    EXPECT_GT(table.DecodedBytes(a), BitmapTable::kIdleBudget);
    // Drawing another page leaves the first one within the idle budget.
    table.Pixels(b, QSize(212, 170));
    EXPECT_LE(table.DecodedBytes(a), BitmapTable::kIdleBudget);
    table.Delete(a);
    table.Delete(b);
}

TEST(JpegDecoder, FullDecodeKeepsThePicture)
{
    const QImage image = JpegDecoder::Decode(test::MakeJpeg(100, 60, 95));
    ASSERT_EQ(image.size(), QSize(100, 60));
    EXPECT_LT(qRed(image.pixel(0, 30)), 60) << "the dark frame";
    EXPECT_GT(qRed(image.pixel(95, 30)), 200) << "the red ramp's right end";
}

} // namespace

namespace {

// A small file whose header claims a huge picture: the frame header of a real
// JPEG with its size changed.
QByteArray ClaimingSize(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf("\xff\xc0");
    if (sof < 0)
        return {};
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xff);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xff);
    return jpeg;
}

// Zooming a photo whose header claims 30000 x 30000 pixels decodes it at the
// largest scale the memory budget holds, never at the size it claims.
TEST(BitmapTable, APhotoTooLargeForTheBudgetDecodesAtTheLargestScaleThatFits)
{
    QTemporaryDir dir;
    const QByteArray crafted = ClaimingSize(test::MakeJpeg(64, 64), 30000, 30000);
    ASSERT_LT(crafted.size(), 4096);
    BitmapTable& table = BitmapTable::Instance();
    const BitmapHandle handle = table.LoadJpegFile(WriteBytes(dir, "huge.jpg", crafted), PhotoCheck::HeaderAndEnd);
    ASSERT_TRUE(handle);
    EXPECT_EQ(table.Size(handle), QSize(30000, 30000));

    const QImage zoomed = table.Pixels(handle);
    EXPECT_FALSE(zoomed.isNull());
    EXPECT_LE(zoomed.sizeInBytes(), BitmapTable::kTotalBudget);
    EXPECT_EQ(zoomed.size(), QSize(3750, 3750));
    // Asked again, the same pixels serve: no second decode.
    EXPECT_EQ(table.Pixels(handle).constBits(), zoomed.constBits());
    table.Delete(handle);
}

} // namespace

namespace {

// A CMYK or greyscale photo is a photo: it loads and shows its colours.
TEST(BitmapTable, CmykAndGreyscalePhotosLoadAndShowTheirColours)
{
    QTemporaryDir dir;
    BitmapTable& table = BitmapTable::Instance();
    for (const test::Model model : {test::Model::Cmyk, test::Model::Gray}) {
        const BitmapHandle handle = table.LoadJpegFile(WriteBytes(dir, "halves.jpg", test::MakeHalvesJpeg(model, 64, 32)), PhotoCheck::HeaderAndEnd);
        ASSERT_TRUE(handle) << int(model);
        const QImage pixels = table.Pixels(handle);
        ASSERT_EQ(pixels.size(), QSize(64, 32)) << int(model);
        for (const bool left : {true, false}) {
            const QColor got = pixels.pixelColor(left ? 8 : 56, 16);
            const QColor want(test::HalvesColour(model, left));
            EXPECT_NEAR(got.red(), want.red(), 8) << int(model) << " left " << left;
            EXPECT_NEAR(got.green(), want.green(), 8) << int(model) << " left " << left;
            EXPECT_NEAR(got.blue(), want.blue(), 8) << int(model) << " left " << left;
        }
        table.Delete(handle);
    }
}

} // namespace
