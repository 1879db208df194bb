// One user's way across the screens with keyboard and pen, at a handset's and a
// desktop window's size: scan, note, move between pages, settings, make the PDF.
#include "app/main_scan_dlg.h"
#include "pages/dlg_image_note.h"
#include "pages/page_list.h"
#include "pdf/dlg_make_pdf.h"
#include "platform/soft_key_bar.h"
#include "settings/registry_values.h"
#include "tests/gui/app/main_screen_fixture.h"
#include "tests/gui/app/settings_store_folder.h"
#include "tests/support/main_screen_probe.h"
#include "tests/support/modal_driver.h"
#include "tests/support/paper_points.h"
#include "tests/support/written_pdf.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace vellumo;
using test::Seen;

namespace {

class JourneyTest : public test::MainScreenFixture, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override
    {
        MainScreenFixture::SetUp();
        const QString pdf = QStringLiteral("software\\Vellumo\\PDFSettings");
        for (const char* option : {"IfOpenPDF", "IfSendByEmail", "IfOpenPDFStoreFolder"})
            RegWriteBool(pdf, QLatin1String(option), 0);
        RegWriteBool(pdf, QStringLiteral("ClearPhotos"), 1);
    }
};

TEST_P(JourneyTest, ScanNoteBrowseAndMakeThePdf)
{
    dlg = std::make_unique<CMainScanDlg>();
    dlg->Create(nullptr);
    dlg->ResizeClient(GetParam());
    ASSERT_EVENTUALLY((dlg->ClientRect().Width()) == (GetParam().width()));

    // Two pages, one from the key S and one from the Space bar.
    camera->script = {{test::FakeCamera::Shot::Photo, {800, 600}}, {test::FakeCamera::Shot::Photo, {600, 800}}};
    QTest::keyClick(dlg.get(), Qt::Key_S);
    QTest::keyClick(dlg.get(), Qt::Key_Space);
    ASSERT_EQ(Seen(dlg).Session().Count(), 2);
    EXPECT_EQ(Seen(dlg).Session().Current(), 2);
    // Each photo was looked at for a page to straighten, in the background.
    ASSERT_EVENTUALLY(Seen(dlg).Jobs().Pending() == 0);

    // A note on page 2, typed and kept with Ctrl+Return.
    QTest::keyClick(dlg.get(), Qt::Key_N);
    ASSERT_TRUE(Seen(dlg).m_pNoteDlg());
    QTest::keyClicks(Seen(dlg).m_pNoteDlg()->m_editNote, QStringLiteral("the back page"));
    QTest::keyClick(Seen(dlg).m_pNoteDlg()->m_editNote, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EVENTUALLY(!Seen(dlg).m_pNoteDlg());
    EXPECT_TRUE(Seen(dlg).Session().HasNote());

    // Back to page 1, zoomed in and panned with the arrows, on to page 2 with Page Down.
    QTest::keyClick(dlg.get(), Qt::Key_Left);
    EXPECT_EQ(Seen(dlg).Session().Current(), 1);
    EXPECT_FALSE(Seen(dlg).Session().HasNote());
    QTest::keyClick(dlg.get(), Qt::Key_Plus);
    QTest::keyClick(dlg.get(), Qt::Key_Plus);
    EXPECT_EQ(Seen(dlg).m_nZoom(), 2);
    const int y = Seen(dlg).m_nScrollY();
    QTest::keyClick(dlg.get(), Qt::Key_Down);
    EXPECT_GT(Seen(dlg).m_nScrollY(), y);
    EXPECT_EQ(Seen(dlg).Session().Current(), 1);
    QTest::keyClick(dlg.get(), Qt::Key_PageDown);
    EXPECT_EQ(Seen(dlg).Session().Current(), 2);
    EXPECT_EQ(Seen(dlg).m_nZoom(), 0);
    EXPECT_TRUE(Seen(dlg).Session().HasNote());

    // Settings after these page changes: a new store folder, kept with OK.
    EXPECT_EQ(test::SetStoreFolderWithSettingsOk(*dlg, QStringLiteral("\\My Documents\\Scans")), int(IDOK));

    // Make PDF from the key P: a name, the soft key, and the pages go.
    test::ModalDriver driver([](QWidget* modal) { return test::ModalDriver::Is<CDlgMakePDF>(modal); },
                             [](QWidget* modal) {
                                 auto* make = test::ModalDriver::As<CDlgMakePDF>(modal);
                                 make->m_editPdfName->setText(QStringLiteral("journey"));
                                 make->MenuBar()->PressRight();
                             });
    QTest::keyClick(dlg.get(), Qt::Key_P);
    EXPECT_TRUE(driver.Ran());
    EXPECT_EQ(Seen(dlg).Session().Count(), 0);
    EXPECT_FALSE(Seen(dlg).m_hShownBitmap());
    const QString pdf = device.Host(QStringLiteral("\\My Documents\\Scans\\journey.pdf"));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("The PDF is written: ") + pdf) << "its path as the desktop has it";

    ASSERT_TRUE(QFile::exists(pdf));
    const test::WrittenPdf written(pdf);
    ASSERT_EQ(written.pages.size(), 2u);
    // A new installation's paper, each sheet turned to hold its photo larger.
    const QSizeF paper = test::LocalePaperPoints();
    EXPECT_NEAR(written.pages[0].mediaBox[2], paper.height(), 0.01) << "the wide photo";
    EXPECT_NEAR(written.pages[1].mediaBox[2], paper.width(), 0.01);
    EXPECT_TRUE(written.pages[0].notes.empty());
    ASSERT_EQ(written.pages[1].notes.size(), 1u);
    EXPECT_EQ(written.pages[1].notes[0].contents, QStringLiteral("the back page"));
}

INSTANTIATE_TEST_SUITE_P(HandsetAndDesktop, JourneyTest, ::testing::Values(QSize(240, 320), QSize(640, 480)),
                         [](const auto& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

} // namespace
