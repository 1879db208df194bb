#include "pages/straighten_page_photo.h"
#include "platform/jpeg_decoder.h"
#include "platform/jpeg_row_reader.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/page_photo.h"
#include "tests/support/temp_device.h"

#include <QDir>
#include <QImageReader>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace vellumo;

namespace {

const QString kPhoto = QStringLiteral("\\My Documents\\Temp0.jpg");
const QSize kSize(1600, 1200);
const std::array<QPointF, 4> kCorners = {QPointF(560, 110), QPointF(1070, 160), QPointF(1140, 1110),
                                         QPointF(480, 1090)};

class StraightenPagePhotoTest : public ::testing::Test {
protected:
    // A checkerboard page on a dark table, as a camera stores it under `tag`.
    void WritePhoto(int tag = 1, bool page = true)
    {
        const std::array<QPointF, 4> none = {QPointF(-10, -10), QPointF(-9, -10), QPointF(-9, -9), QPointF(-10, -9)};
        const QImage upright = test::Photograph(kSize, page ? kCorners : none, QColor(70, 60, 55), true, 5).photo;
        QByteArray jpeg = test::EncodeCameraJpeg(test::StoredForOrientation(upright, tag));
        if (tag != 1)
            jpeg = test::WithOrientationTag(jpeg, tag);
        ASSERT_TRUE(test::WriteFile(device.Host(kPhoto), jpeg));
    }
    QStringList Files() { return QDir(device.Host(QStringLiteral("\\My Documents"))).entryList(QDir::Files | QDir::Hidden); }

    test::TempDevice device;
};

// Cut a band of rows at a time, the page is the one cut from the whole photo
// turned upright, for every orientation tag, also with a photo so small a
// strip reaches all of it, and leaning so far that bands overlap a lot.
TEST(StraightenFromBands, GivesThePageTheWholePhotoGives)
{
    const struct {
        QSize size;
        std::array<QPointF, 4> corners;
    } photos[] = {
        {kSize, kCorners},
        {QSize(120, 90), {QPointF(20, 10), QPointF(100, 15), QPointF(95, 80), QPointF(25, 75)}},
        {kSize, {QPointF(300, 500), QPointF(900, 100), QPointF(1300, 700), QPointF(700, 1100)}},
    };
    for (const auto& photo : photos) {
        const QImage upright = test::Photograph(photo.size, photo.corners, QColor(70, 60, 55), true, 5).photo;
        for (int tag = 1; tag <= 8; ++tag) {
            SCOPED_TRACE(std::to_string(photo.size.width()) + " tag " + std::to_string(tag));
            const QByteArray jpeg = test::EncodeCameraJpeg(test::StoredForOrientation(upright, tag));
            const ExifOrientation orientation(tag);
            PageCorners corners;
            corners.points = photo.corners;
            corners.found = true;
            const QImage whole =
                StraightenPage(orientation.Upright(JpegDecoder::Decode(jpeg)), corners).convertToFormat(QImage::Format_RGB888);
            JpegRowReader reader(jpeg);
            ASSERT_TRUE(reader.Ok());
            const QImage bands = StraightenPageFromRows(reader.Size(), orientation, corners,
                                                        [&](int first, int last) { return reader.Rows(first, last); });
            ASSERT_EQ(bands.size(), whole.size());
            int worst = 0;
            for (int y = 0; y < whole.height(); ++y) {
                const uchar* a = whole.constScanLine(y);
                const uchar* b = bands.constScanLine(y);
                for (int x = 0; x < whole.width() * 3; ++x)
                    worst = std::max(worst, std::abs(int(a[x]) - int(b[x])));
            }
            EXPECT_LE(worst, 2) << "a pixel differs from the whole photo's page";
        }
    }
}

// Upright whatever the camera's orientation tag, squared so every cell of the
// checkerboard is where a flat page has it; the photo taken stays as it was.
TEST_F(StraightenPagePhotoTest, WritesTheSquaredPageBesideThePhotoThatStays)
{
    for (const int tag : {1, 6, 3}) {
        SCOPED_TRACE(tag);
        WritePhoto(tag);
        const QByteArray taken = test::ReadFile(device.Host(kPhoto));
        const StraightenedPhoto result = StraightenPagePhoto(kPhoto, PageLook::Photo);
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        ASSERT_TRUE(result.corners.found);
        EXPECT_EQ(result.path, QStringLiteral("\\My Documents\\Temp0_straight.jpg"));
        EXPECT_EQ(test::ReadFile(device.Host(kPhoto)), taken);

        const QImage page = QImageReader(device.Host(result.path)).read();
        ASSERT_FALSE(page.isNull());
        EXPECT_NEAR(double(page.width()) / page.height(), 2100.0 / 2970, 0.08);
        EXPECT_GT(page.height(), 900) << "at the photo's resolution";
        const double sx = page.width() / 2100.0;
        const double sy = page.height() / 2970.0;
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 6; ++col) {
                const bool dark = qGray(page.pixel(int((300 + col * 300) * sx), int((435 + row * 300) * sy))) < 128;
                EXPECT_EQ(dark, (row + col) % 2 == 0) << "cell " << row << "," << col;
            }
        QFile::remove(device.Host(result.path));
    }
}

// The document look makes the paper white; the photo look keeps its tone.
TEST_F(StraightenPagePhotoTest, TheDocumentLookWhitensThePaper)
{
    WritePhoto();
    auto paper = [this](PageLook look) {
        const StraightenedPhoto result = StraightenPagePhoto(kPhoto, look);
        const QImage page = QImageReader(device.Host(result.path)).read();
        QFile::remove(device.Host(result.path));
        // The margin above the checkerboard.
        return page.isNull() ? -1 : qGray(page.pixel(page.width() / 2, page.height() * 140 / 2970));
    };
    const int photo = paper(PageLook::Photo);
    const int document = paper(PageLook::Document);
    EXPECT_GT(photo, 200);
    EXPECT_GE(document, 250);
    EXPECT_GT(document, photo);
}

// Without a page nothing is written and nothing is wrong; a photo that cannot
// be read is an error, and nothing is written either.
TEST_F(StraightenPagePhotoTest, NoPageOrNoPhotoWritesNothing)
{
    WritePhoto(1, false);
    StraightenedPhoto result = StraightenPagePhoto(kPhoto, PageLook::Photo);
    EXPECT_FALSE(result.corners.found);
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(Files(), QStringList{"Temp0.jpg"});

    ASSERT_TRUE(test::WriteFile(device.Host(kPhoto), "no picture here"));
    result = StraightenPagePhoto(kPhoto, PageLook::Photo);
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_TRUE(result.error.contains(Device().ShownPath(kPhoto))) << result.error.toStdString();
    result = StraightenPagePhoto(QStringLiteral("\\My Documents\\gone.jpg"), PageLook::Photo);
    EXPECT_TRUE(result.error.startsWith(QStringLiteral("cannot read"))) << result.error.toStdString();
    EXPECT_EQ(Files(), QStringList{"Temp0.jpg"});
}

// A file of the straightened name that is there already is never written over.
TEST_F(StraightenPagePhotoTest, AFileOfTheSameNameIsKept)
{
    WritePhoto();
    const QString theirs = device.Host(QStringLiteral("\\My Documents\\Temp0_straight.jpg"));
    ASSERT_TRUE(test::WriteFile(theirs, "someone else's"));
    const StraightenedPhoto result = StraightenPagePhoto(kPhoto, PageLook::Photo);
    EXPECT_EQ(result.path, QStringLiteral("\\My Documents\\Temp0_straight2.jpg"));
    EXPECT_EQ(test::ReadFile(theirs), QByteArray("someone else's"));
}

// A disk that fills up is told with the system's reason and leaves no part of a file.
TEST_F(StraightenPagePhotoTest, AFullDiskIsToldAndLeavesNothing)
{
    WritePhoto();
    StraightenedPhoto result;
    {
        test::FileSizeLimit limit(16 * 1024);
        result = StraightenPagePhoto(kPhoto, PageLook::Photo);
    }
    EXPECT_TRUE(result.path.isEmpty());
    EXPECT_TRUE(result.error.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << result.error.toStdString();
    EXPECT_EQ(Files(), QStringList{"Temp0.jpg"});
}

} // namespace
