#include "pdf/make_pdf_command.h"
#include "settings/general_settings.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/temp_device.h"
#include "tests/support/written_pdf.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

class MakePdfCommandTest : public ::testing::Test {
protected:
    void SaveScanPages(const QString& text)
    {
        CGeneralSettings* settings = GetGeneralSettings();
        settings->m_strScanPages = text;
        settings->m_bModified = true;
        settings->Save();
        ReleaseGeneralSettings();
    }

    test::TempDevice device;
};

// The saved pages as start-up restores them: a photo that no longer loads is left out.
TEST_F(MakePdfCommandTest, BuildsTheSavedPagesIntoAHostFile)
{
    ASSERT_TRUE(test::WriteJpeg(device.Host(QStringLiteral("\\My Documents\\Temp0.jpg")), 200, 100));
    ASSERT_TRUE(test::WriteJpeg(device.Host(QStringLiteral("\\My Documents\\Temp2.jpg")), 50, 80));
    SaveScanPages(QStringLiteral("\\My Documents\\Temp0.jpg:first note&~%"
                                 "\\My Documents\\Temp1.jpg:gone&~%"
                                 "\\My Documents\\Temp2.jpg:&~%"));
    const QString pdfPath = device.Root() + QStringLiteral("/out.pdf");

    QString reason;
    ASSERT_TRUE(MakePdfFromSavedPages(pdfPath, &reason)) << reason.toStdString();

    const test::WrittenPdf pdf(pdfPath);
    ASSERT_EQ(pdf.pages.size(), 2u);
    EXPECT_EQ(pdf.pages[0].mediaBox[2], 200);
    ASSERT_EQ(pdf.pages[0].notes.size(), 1u);
    EXPECT_EQ(pdf.pages[0].notes[0].contents, QStringLiteral("first note"));
    EXPECT_EQ(pdf.pages[1].mediaBox[3], 80);
    EXPECT_TRUE(pdf.pages[1].notes.empty());
}

TEST_F(MakePdfCommandTest, GivesTheReasonWhenNoFileIsWritten)
{
    ASSERT_TRUE(test::WriteJpeg(device.Host(QStringLiteral("\\My Documents\\Temp0.jpg")), 2, 100));
    SaveScanPages(QStringLiteral("\\My Documents\\Temp0.jpg:&~%"));
    const QString pdfPath = device.Root() + QStringLiteral("/out.pdf");

    QString reason;
    EXPECT_FALSE(MakePdfFromSavedPages(pdfPath, &reason));

    EXPECT_EQ(reason, QStringLiteral("The photo of page 1 (\\My Documents\\Temp0.jpg) could not be used: it is 2 x 100 "
                                     "pixels, and a PDF page must be 3 to 14400 points on each side."));
    EXPECT_FALSE(QFileInfo::exists(pdfPath));
}

} // namespace
