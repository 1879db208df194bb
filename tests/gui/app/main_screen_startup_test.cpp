/*
 * Tests of the main screen from construction to a modal run that ends with Cancel, on a temporary
 * device and its registry. The pages are kept in the registry as one multi-string of entries, each
 * a path, a colon and a note, ended by "&~%". Each test writes that text, builds its own
 * CMainScanDlg, and checks which pages come back and what text is left behind. RunAndCancel sends
 * its commands from a zero-delay timer, so they arrive only once DoModal's event loop is running.
 */
#include "app/main_scan_dlg.h"
#include "pages/page_list.h"
#include "settings/general_settings.h"
#include "settings/pdf_settings.h"
#include "settings/registry_values.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/temp_device.h"
#include "tests/support/main_screen_probe.h"

#include <QFile>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vellumo;
using test::Seen;

namespace {

const QString kGeneral = QStringLiteral("software\\Vellumo\\GeneralSettings");

class MainScreenStartupTest : public ::testing::Test {
protected:
    // The two fallback strings make a failed or absent read compare unequal to any expected page
    // text, the empty one included.
    QString SavedText() { return RegReadMultiString(kGeneral, QStringLiteral("ScanPages"), QStringLiteral("<missing>")).value_or(QStringLiteral("<unreadable>")); }
    void Save(const QString& text) { RegWriteMultiString(kGeneral, QStringLiteral("ScanPages"), text); }
    // With write false only the path is made and no file exists, which stands for a photo gone
    // since the last run.
    QString Page(const QString& name, bool write = true)
    {
        const QString path = QStringLiteral("\\My Documents\\") + name;
        if (write)
            test::WriteJpeg(device.Host(path), 64, 48);
        return path;
    }
    // Runs the main screen as the program does and ends it with Cancel.
    void RunAndCancel(CMainScanDlg& dlg)
    {
        // OK comes first and Cancel second. The expected result is IDCANCEL, so the OK command
        // must not end the run.
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.SendCommand(IDOK); dlg.SendCommand(IDCANCEL); });
        EXPECT_EQ(dlg.DoModal(), int(IDCANCEL));
    }
    test::TempDevice device;
};

TEST_F(MainScreenStartupTest, FirstRunStartsEmptyAndWritesTheDefaults)
{
    CMainScanDlg dlg;
    EXPECT_EQ(Seen(dlg).Session().Current(), 0);
    EXPECT_EQ(Seen(dlg).Session().Count(), 0);
    EXPECT_FALSE(Seen(dlg).m_hShownBitmap());
    // On an empty session every zoom, move and page flag must be off.
    for (bool flag : {Seen(dlg).m_bCanZoomIn(), Seen(dlg).m_bCanZoomOut(), Seen(dlg).Session().CanPrev(), Seen(dlg).Session().CanNext(), Seen(dlg).Session().HasPages(),
                      Seen(dlg).Session().HasPages(), Seen(dlg).Session().HasPages()})
        EXPECT_FALSE(flag);
    RunAndCancel(dlg);
    // The counts are the values a first run writes as defaults: 5 under GeneralSettings and 9
    // under PDFSettings.
    EXPECT_EQ(device.Registry().Values(kGeneral).size(), 5);
    EXPECT_EQ(device.Registry().Values(QStringLiteral("software\\Vellumo\\PDFSettings")).size(), 9);
    EXPECT_EQ(SavedText(), QString());
    // After the run the settings record holds no pages, as a fresh record would.
    EXPECT_EQ(GetGeneralSettings()->m_strScanPages, QString()) << "released: a fresh record";
}

TEST_F(MainScreenStartupTest, RestoresUsablePhotosInOrderAndSavesThemAtExit)
{
    const QString a = Page(QStringLiteral("Temp0.jpg"));
    const QString missing = Page(QStringLiteral("Temp1.jpg"), false);
    const QString c = Page(QStringLiteral("Temp2.jpg"));
    // Between them, photos that are missing, cut off, empty or no JPEG at all.
    QString unusable = missing + QStringLiteral(":&~%");
    for (const test::UnusableJpeg& photo : test::UnusableJpegs()) {
        const QString path = QStringLiteral("\\My Documents\\") + QLatin1String(photo.name);
        ASSERT_TRUE(test::WriteFile(device.Host(path), photo.bytes));
        unusable += path + QStringLiteral(":note&~%");
    }
    // Saved as a:first, the unusable entries, then c:"third: with colon". Only a and c are usable,
    // so Count is 2 and page 1 is a. The note keeps its second colon, because only the first colon
    // after the path separates path from note.
    Save(a + QStringLiteral(":first&~%") + unusable + c + QStringLiteral(":third: with colon&~%"));

    CMainScanDlg dlg;
    EXPECT_EQ(Seen(dlg).Session().Count(), 2);
    EXPECT_EQ(Seen(dlg).Session().Current(), 1);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, a);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strNote, QStringLiteral("first"));
    EXPECT_TRUE(Seen(dlg).Session().HasNote());
    // The screen shows the current page's own bitmap, not a copy.
    EXPECT_EQ(Seen(dlg).m_hShownBitmap(), Seen(dlg).Session().CurrentPage().hBitmap);
    EXPECT_TRUE(Seen(dlg).Session().CanNext() && Seen(dlg).m_bCanZoomIn() && Seen(dlg).Session().HasPages());
    EXPECT_FALSE(Seen(dlg).Session().CanPrev() || Seen(dlg).m_bCanZoomOut());
    RunAndCancel(dlg);

    EXPECT_EQ(SavedText(), a + QStringLiteral(":first&~%") + c + QStringLiteral(":third: with colon&~%"));
    EXPECT_TRUE(QFile::exists(device.Host(a))) << "shutdown keeps the JPEG files";
}

TEST_F(MainScreenStartupTest, EveryChangeToThePagesIsSavedAtOnce)
{
    const QString a = Page(QStringLiteral("Temp0.jpg"));
    Save(a + QStringLiteral(":&~%"));
    CMainScanDlg dlg;
    ASSERT_EQ(Seen(dlg).Session().Count(), 1);
    const QString b = Page(QStringLiteral("Temp1.jpg"));
    // The bitmap is loaded outside the session, so AddPage is the only step that puts it into the
    // list.
    const BitmapHandle hb = BitmapTable::Instance().LoadJpegFile(device.Host(b), PhotoCheck::HeaderAndEnd);

    // No orderly shutdown follows: what is in the registry is what a killed process leaves.
    struct Step {
        std::function<void()> change;
        QString saved;
    };
    // The note "50% & more" is stored with '%' as U+E000 'p' and '&' as U+E000 'a', so a note can
    // never contain the "&~%" terminator. DeletePage removes page 1 (a), leaving only b.
    // ClearPages empties the text.
    const Step steps[] = {
        {[&] { Seen(dlg).Session().Pages()->AddPage(hb, b, QString()); }, a + ":&~%" + b + ":&~%"},
        {[&] { Seen(dlg).Session().Pages()->SetPageNote(hb, QStringLiteral("50% & more")); },
         a + ":&~%" + b + ":50" + QChar(0xE000) + "p " + QChar(0xE000) + "a more&~%"},
        {[&] { Seen(dlg).Session().Pages()->DeletePage(Seen(dlg).Session().CurrentPage().hBitmap); }, b + ":50" + QChar(0xE000) + "p " + QChar(0xE000) + "a more&~%"},
        {[&] { Seen(dlg).Session().Pages()->ClearPages(false); }, QString()},
    };
    for (const Step& step : steps) {
        step.change();
        // Reopening before each read makes every check read the registry afresh, as a new process
        // would.
        device.ReopenRegistry();
        EXPECT_EQ(SavedText(), step.saved);
    }
    RunAndCancel(dlg);
}

TEST_F(MainScreenStartupTest, WaitTimerFiresOnceAndPutsTheCursorBack)
{
    CMainScanDlg dlg;
    // Both timers run in the order they were queued. The second calls qWaitFor, which keeps
    // handling events so the wait timer can fire. Firing must clear m_nWaitTimer and bring back
    // the arrow cursor within 5 seconds.
    QTimer::singleShot(0, &dlg, [&dlg] {
        Seen(dlg).m_hPrevCursor() = SetCursor(CursorShape::Wait);
        dlg.StartWaitTimer();
        EXPECT_EQ(Seen(dlg).m_nWaitTimer(), CMainScanDlg::kWaitTimer);
    });
    QTimer::singleShot(0, &dlg, [&dlg] {
        EXPECT_TRUE(QTest::qWaitFor([&dlg] { return Seen(dlg).m_nWaitTimer() == 0; }, 5000));
        EXPECT_EQ(CurrentCursor(), CursorShape::Arrow);
        dlg.SendCommand(IDCANCEL);
    });
    dlg.DoModal();
}

} // namespace
