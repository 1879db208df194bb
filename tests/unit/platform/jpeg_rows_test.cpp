// JPEGs read and written a band of rows at a time.
#include "platform/jpeg_decoder.h"
#include "platform/jpeg_row_reader.h"
#include "platform/jpeg_strip_writer.h"
#include "tests/support/jpeg_fixture.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

// Colours that change along both axes, so a row out of place shows.
QImage Gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / size.width(), y * 255 / size.height(),
                                      (x + y) * 255 / (size.width() + size.height())));
    return image;
}

int WorstDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// Any band is the rows of the whole decode; a band above the one kept starts
// the decoding over; data cut off gives no rows.
TEST(JpegRowReader, GivesTheRowsOfTheWholeDecodeInAnyOrder)
{
    const QByteArray jpeg = test::EncodeJpeg(Gradient({300, 200}));
    const QImage whole = JpegDecoder::Decode(jpeg).convertToFormat(QImage::Format_RGB888);
    JpegRowReader reader(jpeg);
    ASSERT_TRUE(reader.Ok());
    EXPECT_EQ(reader.Size(), QSize(300, 200));
    for (const auto& [first, last] : {std::pair{0, 10}, {5, 70}, {150, 200}, {20, 40}, {199, 260}}) {
        SCOPED_TRACE(std::to_string(first) + " to " + std::to_string(last));
        const QImage band = reader.Rows(first, last);
        ASSERT_EQ(band.height(), std::min(last, 200) - first);
        EXPECT_EQ(WorstDifference(band, whole.copy(0, first, 300, band.height())), 0);
    }

    JpegRowReader cut(jpeg.left(jpeg.size() / 3));
    EXPECT_TRUE(cut.Ok()) << "the header is whole";
    EXPECT_TRUE(cut.Rows(0, 200).isNull());
    EXPECT_FALSE(JpegRowReader("no picture here").Ok());
}

// Strips of any height make the JPEG a whole coding would: another reader sees
// the same picture; fewer rows than announced make none.
TEST(JpegStripWriter, CodesTheImageStripByStrip)
{
    const QImage image = Gradient({257, 131});
    JpegStripWriter writer(image.size(), 90);
    for (int top = 0, height = 1; top < image.height(); top += height, height = height * 2 + 1)
        ASSERT_TRUE(writer.Write(image.copy(0, top, image.width(), std::min(height, image.height() - top))));
    const QByteArray jpeg = writer.Finish();
    QBuffer buffer;
    buffer.setData(jpeg);
    const QImage read = QImageReader(&buffer, "jpeg").read();
    ASSERT_EQ(read.size(), image.size());
    EXPECT_LE(WorstDifference(read, image), 8);

    JpegStripWriter unfinished(image.size(), 90);
    ASSERT_TRUE(unfinished.Write(image.copy(0, 0, image.width(), 10)));
    EXPECT_TRUE(unfinished.Finish().isEmpty());
    JpegStripWriter wrongWidth(image.size(), 90);
    EXPECT_FALSE(wrongWidth.Write(image.copy(0, 0, 100, 10)));
}

} // namespace
