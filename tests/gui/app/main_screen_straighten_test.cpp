// Straightening on the main screen: after each scan, from the menu and its key,
// undone, remembered across a restart and gone with the page.
#include "ocr/page_text.h"
#include "ocr/text_recogniser.h"
#include "res/resource_ids.h"
#include "settings/main_setting_dlg.h"
#include "tests/support/file_bytes.h"
#include "tests/support/modal_driver.h"
#include "tests/gui/app/main_screen_fixture.h"
#include "tests/support/page_photo.h"
#include "tests/support/main_screen_probe.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>
#include <gtest/gtest.h>

using namespace vellumo;
using test::Seen;

namespace {

using test::kGeneral;
const QString kTaken = QStringLiteral("\\Pages\\Temp0.jpg");
const QString kStraight = QStringLiteral("\\Pages\\Temp0_straight.jpg");
const QRgb kOutline = qRgb(0, 190, 255);

// A page on a dark table, as a camera stores it.
QByteArray PagePhoto()
{
    const std::array<QPointF, 4> corners = {QPointF(420, 90), QPointF(820, 130), QPointF(870, 860),
                                            QPointF(360, 840)};
    return test::EncodeCameraJpeg(test::Photograph(QSize(1200, 900), corners, QColor(70, 60, 55), false, 3).photo);
}

class MainScreenStraightenTest : public test::MainScreenFixture {
protected:
    // The screen closed, as at the end of a run.
    void Close()
    {
        dlg->DestroyWindow();
        dlg.reset();
    }
    // A page photo scanned, and its straightening done.
    void ScanPage()
    {
        camera->script = {{test::FakeCamera::Shot::File, {}, 1, PagePhoto()}};
        Tap(Seen(dlg).m_rcScan());
        WaitForJobs();
    }
    void WaitForJobs() { ASSERT_EVENTUALLY(Seen(dlg).Jobs().Pending() == 0); }
    bool Exists(const QString& path) const { return QFile::exists(device.Host(path)); }
    // Pixels of the outline colour the page area shows.
    int OutlinePixels()
    {
        const QImage shot = dlg->grab().toImage();
        int count = 0;
        for (int y = Seen(dlg).m_rcPage().top; y < Seen(dlg).m_rcPage().bottom; ++y)
            for (int x = Seen(dlg).m_rcPage().left; x < Seen(dlg).m_rcPage().right; ++x)
                count += shot.pixel(x, y) == kOutline;
        return count;
    }
};

// A scanned page comes out straightened at once, the photo taken kept beside it;
// the outline of what was cut shows over the photo for a moment, then the page.
TEST_F(MainScreenStraightenTest, AScanIsStraightenedAndShowsWhatWasCutForAMoment)
{
    Open(0);
    ScanPage();
    ASSERT_EQ(Seen(dlg).Session().Count(), 1);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, kStraight);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strOriginalPath, kTaken);
    EXPECT_TRUE(Exists(kTaken));
    EXPECT_EQ(BitmapTable::Instance().Size(Seen(dlg).m_hShownBitmap()), QImageReader(device.Host(kStraight)).size());
    EXPECT_LT(BitmapTable::Instance().Size(Seen(dlg).m_hShownBitmap()).width(), 600) << "the table cut away";
    EXPECT_TRUE(Saved().startsWith(kStraight)) << Saved().toStdString();
    EXPECT_TRUE(boxes.Boxes().isEmpty());

    // The outline over the photo as taken: as wide as the photo fits the page area.
    EXPECT_FALSE(Seen(dlg).m_imgCorners().isNull());
    EXPECT_EQ(Seen(dlg).m_rcCorners().width(), Seen(dlg).m_rcPage().Width());
    EXPECT_GT(OutlinePixels(), 200);
    ASSERT_EVENTUALLY(Seen(dlg).m_imgCorners().isNull());
    EXPECT_EQ(OutlinePixels(), 0);
}

// With straightening after scans switched off, the menu (or its key C) does it;
// the undo brings the photo taken back and removes the straightened one.
TEST_F(MainScreenStraightenTest, TheMenuStraightensAndUndoes)
{
    RegWriteBool(kGeneral, QStringLiteral("AutoStraighten"), 0);
    Open(0);
    ScanPage();
    ASSERT_EQ(Seen(dlg).Session().CurrentPage().strPath, kTaken);
    EXPECT_TRUE(Seen(dlg).m_imgCorners().isNull());
    dlg->SendCommand(ID_MENU_ROTATE_RIGHT);

    QTest::keyClick(dlg.get(), Qt::Key_C);
    WaitForJobs();
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, kStraight);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().nTurns, 1) << "the turn stays with the page";
    const QSize straight = QImageReader(device.Host(kStraight)).size();
    EXPECT_EQ(BitmapTable::Instance().Size(Seen(dlg).m_hShownBitmap()), straight.transposed());
    EXPECT_GT(OutlinePixels(), 200) << "drawn over the turned photo";

    dlg->SendCommand(ID_MENU_UNDO_STRAIGHTEN);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, kTaken);
    EXPECT_TRUE(Seen(dlg).Session().CurrentPage().strOriginalPath.isEmpty());
    EXPECT_FALSE(Exists(kStraight));
    EXPECT_EQ(BitmapTable::Instance().Size(Seen(dlg).m_hShownBitmap()), QSize(900, 1200));
    EXPECT_EQ(Saved(), kTaken + QStringLiteral(":") + QChar(0xE000) + QStringLiteral("r1&~%"));
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

// The scan shows the photo as taken at once, while the page is cut out off
// the window's thread; a page deleted meanwhile leaves no straightened copy.
TEST_F(MainScreenStraightenTest, TheScanShowsThePhotoAtOnceAndAPageDeletedMeanwhileLeavesNothing)
{
    Open(0);
    camera->script = {{test::FakeCamera::Shot::File, {}, 1, PagePhoto()}};
    Tap(Seen(dlg).m_rcScan());
    ASSERT_EQ(Seen(dlg).Session().Count(), 1);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, kTaken);
    EXPECT_EQ(Seen(dlg).Jobs().Pending(), 1) << "straightened in the background";

    boxes.Answer(IDYES);
    Tap(Seen(dlg).m_rcDelete());
    EXPECT_EQ(Seen(dlg).Session().Count(), 0);
    WaitForJobs();
    EXPECT_TRUE(QDir(device.Host(QStringLiteral("\\Pages"))).entryList({QStringLiteral("*.jpg")}).isEmpty());
    EXPECT_EQ(Saved(), QString());
}

// Make PDF asked for while the page is still being cut out opens once it is,
// and the PDF takes the straightened page.
TEST_F(MainScreenStraightenTest, MakePdfWaitsForThePageBeingStraightened)
{
    Open(0);
    camera->script = {{test::FakeCamera::Shot::File, {}, 1, PagePhoto()}};
    Tap(Seen(dlg).m_rcScan());
    ASSERT_EQ(Seen(dlg).Jobs().Pending(), 1);
    QString straightened;
    test::ModalDriver makePdf([&](QWidget* modal) {
        straightened = Seen(dlg).Session().CurrentPage().strPath;
        test::ModalDriver::CloseAllModals();
    }, 20000);
    QTest::keyClick(dlg.get(), Qt::Key_P);
    ASSERT_EVENTUALLY(makePdf.Ran());
    EXPECT_EQ(straightened, kStraight) << "the screen opened on the straightened page";
}

// A photo with no page in it stays as it is: said only when the user asked.
TEST_F(MainScreenStraightenTest, APhotoWithoutAPageIsToldOnlyWhenAsked)
{
    Open(0);
    camera->script = {{test::FakeCamera::Shot::Photo, {640, 480}, 1, {}}};
    Tap(Seen(dlg).m_rcScan());
    WaitForJobs();
    ASSERT_EQ(Seen(dlg).Session().Count(), 1);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, kTaken);
    EXPECT_TRUE(boxes.Boxes().isEmpty());

    dlg->SendCommand(ID_MENU_STRAIGHTEN);
    WaitForJobs();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QStringLiteral("No page stands out from what it lies on in this photo; it stays as it is."));
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, kTaken);
    EXPECT_EQ(Saved(), kTaken + QStringLiteral(":&~%"));
}

// With searchable PDFs, the text is read from the page as it goes into the PDF.
TEST_F(MainScreenStraightenTest, TextIsReadFromTheStraightenedPage)
{
    const QString pdf = QStringLiteral("software\\Vellumo\\PDFSettings");
    RegWriteDword(pdf, QStringLiteral("SearchablePDF"), 1);
    RegWriteString(pdf, QStringLiteral("OcrLanguage"), QStringLiteral("eng"));
    Open(0);
    ScanPage();
    ASSERT_EQ(Seen(dlg).Session().CurrentPage().strPath, kStraight);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(PageTextPath(device.Host(kStraight))); }, 30000));
    EXPECT_FALSE(GetTextRecogniser()->IsPending(device.Host(kTaken)));
    EXPECT_FALSE(QFile::exists(PageTextPath(device.Host(kTaken))));
}

// A new page look chosen in the settings is given to every straightened page at
// once; a page not straightened stays as photographed.
TEST_F(MainScreenStraightenTest, ANewPageLookCutsTheStraightenedPagesAgain)
{
    Open(1);
    ScanPage();
    ASSERT_EQ(Seen(dlg).Session().CurrentPage().strPath, kStraight);
    // The mean grey of the paper's top margin, above the text.
    auto paper = [&] {
        const QImage page = QImageReader(device.Host(Seen(dlg).Session().CurrentPage().strPath)).read();
        double sum = 0;
        int count = 0;
        for (int y = page.height() / 40; y < page.height() / 15; ++y)
            for (int x = page.width() / 4; x < page.width() * 3 / 4; ++x, ++count)
                sum += qGray(page.pixel(x, y));
        return count ? sum / count : 0.0;
    };
    const double photoLook = paper();

    test::ModalDriver settings([](QWidget* modal) {
        auto* screen = test::ModalDriver::As<CMainSettingDlg>(modal);
        ASSERT_TRUE(screen);
        screen->m_pagePdf.m_comboPageLook->setCurrentIndex(1);
        emit screen->m_pagePdf.m_comboPageLook->activated(1);
        screen->SendCommand(ID_SETTING_OK);
    });
    dlg->SendCommand(ID_MENU_SETTINGS);
    WaitForJobs();
    ASSERT_TRUE(settings.Ran());
    EXPECT_EQ(Seen(dlg).Session().Current(), 2);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strOriginalPath, kTaken);
    EXPECT_NE(Seen(dlg).Session().CurrentPage().strPath, kStraight);
    EXPECT_FALSE(Exists(kStraight)) << "the earlier cut goes";
    EXPECT_GT(paper(), photoLook + 4) << "the document look whitens the paper";
    PageRecord first;
    ASSERT_TRUE(Seen(dlg).Session().Pages()->GetPage(1, first));
    EXPECT_EQ(first.strPath, Page(0));
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

// Both photos come back with a restart, the undo still works, and deleting the
// page takes both.
TEST_F(MainScreenStraightenTest, BothPhotosLastUntilThePageGoes)
{
    Open(0);
    ScanPage();
    ASSERT_EQ(Seen(dlg).Session().CurrentPage().strPath, kStraight);
    Close();

    Show();
    ASSERT_EQ(Seen(dlg).Session().Count(), 1);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, kStraight);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strOriginalPath, kTaken);
    boxes.Answer(IDYES);
    Tap(Seen(dlg).m_rcDelete());
    EXPECT_EQ(Seen(dlg).Session().Count(), 0);
    EXPECT_FALSE(Exists(kStraight));
    EXPECT_FALSE(Exists(kTaken));
}

// A straightened photo broken since the last run: the page comes back as
// photographed and the broken copy goes, so straightening again leaves no
// orphan beside the new cut.
TEST_F(MainScreenStraightenTest, ABrokenStraightenedPhotoGoesAtTheNextStart)
{
    Open(0);
    ScanPage();
    ASSERT_EQ(Seen(dlg).Session().CurrentPage().strPath, kStraight);
    Close();
    ASSERT_TRUE(test::WriteFile(device.Host(kStraight), test::ReadFile(device.Host(kStraight)).left(300)));

    Show();
    ASSERT_EQ(Seen(dlg).Session().Count(), 1);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, kTaken);
    EXPECT_FALSE(Exists(kStraight));
    QTest::keyClick(dlg.get(), Qt::Key_C);
    WaitForJobs();
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, kStraight) << "the cut takes its own name again";
    EXPECT_EQ(QDir(device.Host(QStringLiteral("\\Pages"))).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), 2);
}

} // namespace
