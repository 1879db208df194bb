/*
 * Checks that StreamedJpegImage reads its photo only while HPDF_SaveToFile runs. Each case writes
 * a JPEG, reads its header, registers the image with a new libharu document and draws it on a
 * page, and then changes the file before the save. The save must succeed only when the file is
 * unchanged, and ReadError() must give that case's errno.
 */
#include "pdf/streamed_jpeg_image.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <hpdf.h>

using namespace vellumo;

namespace {

// The photo is read only while the document is saved: one that has gone or
// changed by then fails the save, and says why, rather than being embedded
// as some other picture or in part.
TEST(StreamedJpegImage, APhotoGoneOrChangedBeforeTheSaveFailsIt)
{
    QTemporaryDir dir;
    const QString photo = dir.path() + QStringLiteral("/photo.jpg");
    const QByteArray jpeg = test::MakeJpeg(64, 48);
    struct Case {
        const char* name;
        std::function<void()> change;
        int error;
    } const cases[] = {
        {"unchanged", [] {}, 0},
        {"removed", [&] { QFile::remove(photo); }, ENOENT},
        {"replaced by another photo", [&] { test::WriteFile(photo, test::MakeJpeg(640, 480)); }, ESTALE},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(test::WriteFile(photo, jpeg));
        // The header is taken before any change. A photo replaced by one of another size after
        // this point is expected to fail with ESTALE.
        const JpegHeader header = JpegDecoder::ProveFile(photo);
        ASSERT_TRUE(header);
        StreamedJpegImage image(photo, header);
        HPDF_Doc doc = HPDF_New(nullptr, nullptr);
        HPDF_Page page = HPDF_AddPage(doc);
        auto object = static_cast<HPDF_Image>(image.Create(doc));
        ASSERT_TRUE(object) << c.name;
        HPDF_Page_DrawImage(page, object, 0, 0, 64, 48);
        c.change();

        const QString pdf = dir.path() + QStringLiteral("/out.pdf");
        const HPDF_STATUS saved = HPDF_SaveToFile(doc, QFile::encodeName(pdf).constData());
        HPDF_Free(doc);

        EXPECT_EQ(saved == HPDF_OK, c.error == 0) << c.name;
        // 0 when the read went well, ENOENT for a removed file, and ESTALE for a replaced one.
        EXPECT_EQ(image.ReadError(), c.error) << c.name;
        if (c.error == 0) {
            QFile out(pdf);
            ASSERT_TRUE(out.open(QIODevice::ReadOnly));
            // The original bytes must appear unbroken in the output, so the photo was copied in
            // whole.
            EXPECT_TRUE(out.readAll().contains(jpeg)) << "the JPEG is embedded whole, as it is";
        }
    }
}

} // namespace
