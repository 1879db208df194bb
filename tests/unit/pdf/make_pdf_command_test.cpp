/*
 * Runs MakePdfFromSavedPages on a page list stored through the general settings, using JPEGs the
 * test writes on the host. A built PDF is read back with WrittenPdf to check page sizes and note
 * annotations. For refusals, the test checks the reason text, that a file already at the output
 * path keeps its bytes, and that no temporary file is left behind.
 */
#include "pdf/make_pdf_command.h"
#include "settings/general_settings.h"
#include "settings/registry_values.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/temp_device.h"
#include "tests/support/written_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

class MakePdfCommandTest : public ::testing::Test {
protected:
    // Writes the text as the saved page list through the settings object, then releases it. Each
    // call replaces the previous list, which the refusal loop relies on when it moves to the next
    // case.
    void SaveScanPages(const QString& text)
    {
        CGeneralSettings* settings = GetGeneralSettings();
        settings->m_strScanPages = text;
        settings->m_bModified = true;
        settings->Save();
        ReleaseGeneralSettings();
    }
    // One point per photo pixel, so that the page sizes tell the photos apart.
    static void KeepPhotoSizedPages()
    {
        RegWriteDword(QStringLiteral("software\\Vellumo\\PDFSettings"), QStringLiteral("PageSize"), 0);
    }

    test::TempDevice device;
};

TEST_F(MakePdfCommandTest, BuildsTheSavedPagesIntoAHostFile)
{
    ASSERT_TRUE(test::WriteJpeg(device.Host(QStringLiteral("\\My Documents\\Temp0.jpg")), 200, 100));
    ASSERT_TRUE(test::WriteJpeg(device.Host(QStringLiteral("\\My Documents\\Temp2.jpg")), 50, 80));
    SaveScanPages(QStringLiteral("\\My Documents\\Temp0.jpg:first note&~%"
                                 "\\My Documents\\Temp2.jpg:&~%"));
    const QString pdfPath = device.Root() + QStringLiteral("/out.pdf");
    KeepPhotoSizedPages();

    QString reason;
    ASSERT_TRUE(MakePdfFromSavedPages(pdfPath, &reason)) << reason.toStdString();

    const test::WrittenPdf pdf(pdfPath);
    ASSERT_EQ(pdf.pages.size(), 2u);
    // Traced: Temp0 is 200 x 100 pixels, so page 1's media box has upper-right x 200, and Temp2 is
    // 50 x 80, so page 2's upper-right y is 80. A note becomes one annotation holding the note as
    // its contents, and page 2's empty note adds none.
    EXPECT_EQ(pdf.pages[0].mediaBox[2], 200);
    ASSERT_EQ(pdf.pages[0].notes.size(), 1u);
    EXPECT_EQ(pdf.pages[0].notes[0].contents, QStringLiteral("first note"));
    EXPECT_EQ(pdf.pages[1].mediaBox[3], 80);
    EXPECT_TRUE(pdf.pages[1].notes.empty());
}

// Nothing to build, or a page whose photo is gone or broken, never replaces the
// file that is there with one that lacks pages.
TEST_F(MakePdfCommandTest, RefusesWithoutTouchingTheFileWhenAPageCannotBeUsed)
{
    ASSERT_TRUE(test::WriteJpeg(device.Host(QStringLiteral("\\My Documents\\Temp0.jpg")), 200, 100));
    struct Case {
        QString saved;
        QString reason;
    };
    QList<Case> cases = {
        {QString(), QStringLiteral("There are no saved pages to make a PDF of.")},
        {QStringLiteral("\\My Documents\\Temp0.jpg:&~%\\My Documents\\Temp1.jpg:gone&~%"),
         QStringLiteral("The photo of page 2 (%1) could not be used").arg(device.Host(QStringLiteral("\\My Documents\\Temp1.jpg")))},
    };
    // A photo cut off, empty or no JPEG at all is refused, however it is named.
    for (const test::UnusableJpeg& photo : test::UnusableJpegs()) {
        // Each unusable photo is written under its own name and listed as page 2 after the good
        // Temp0, so the reason must name page 2 and that file's host path.
        const QString path = QStringLiteral("\\My Documents\\") + QLatin1String(photo.name);
        ASSERT_TRUE(test::WriteFile(device.Host(path), photo.bytes));
        cases.push_back({QStringLiteral("\\My Documents\\Temp0.jpg:&~%") + path + QStringLiteral(":&~%"),
                         QStringLiteral("The photo of page 2 (%1) could not be used").arg(device.Host(path))});
    }
    const QString pdfPath = device.Root() + QStringLiteral("/out.pdf");
    for (const Case& c : cases) {
        // An earlier file is written before every case so that each refusal can be checked for
        // leaving it exactly as it was.
        QFile earlier(pdfPath);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("a good earlier PDF");
        earlier.close();
        SaveScanPages(c.saved);

        QString reason;
        EXPECT_FALSE(MakePdfFromSavedPages(pdfPath, &reason)) << c.saved.toStdString();

        // Only the start of the reason is compared, since details may follow the page number and
        // path, as the last test shows.
        EXPECT_TRUE(reason.startsWith(c.reason)) << reason.toStdString();
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        EXPECT_EQ(earlier.readAll(), QByteArray("a good earlier PDF")) << c.saved.toStdString();
        earlier.close();
        // QStringList::filter matches substrings, so any file in the device root whose name
        // contains ".tmp" fails this check.
        EXPECT_EQ(QDir(device.Root()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")), QStringList());
    }
}

TEST_F(MakePdfCommandTest, GivesTheReasonWhenNoFileIsWritten)
{
    ASSERT_TRUE(test::WriteJpeg(device.Host(QStringLiteral("\\My Documents\\Temp0.jpg")), 2, 100));
    SaveScanPages(QStringLiteral("\\My Documents\\Temp0.jpg:&~%"));
    const QString pdfPath = device.Root() + QStringLiteral("/out.pdf");
    KeepPhotoSizedPages();

    QString reason;
    EXPECT_FALSE(MakePdfFromSavedPages(pdfPath, &reason));

    // Traced: at one point per pixel, the 2 x 100 photo gives a page 2 points wide, below the
    // 3-point minimum in the message. The command therefore fails, and no output file is created.
    EXPECT_EQ(reason, QStringLiteral("The photo of page 1 (%1) could not be used: it is 2 x 100 pixels, and a PDF page "
                                     "must be 3 to 14400 points on each side.")
                          .arg(device.Host(QStringLiteral("\\My Documents\\Temp0.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(pdfPath));
}

} // namespace
