/*
 * Tests that drive the main scan screen the way a user does, with pen taps, keys, menu commands
 * and dropped files, and then check the page session, the button enable flags, the message boxes,
 * the files under \Pages and the page list saved in the registry. Each test opens the screen
 * through the fixture's Open with a number of pages and optional notes, gives the fake camera a
 * script of shots, and taps a button at the centre of its rectangle. It then reads the screen's
 * state through Seen(dlg). Message boxes are recorded, and answers are queued before the tap that
 * shows them. Modal screens such as the camera tip are driven by a ModalDriver callback that is
 * set up before the tap that opens them.
 */
#include "app/main_scan_dlg.h"
#include "pages/capture_counter.h"
#include "pages/dlg_image_note.h"
#include "pages/dlg_scan_page.h"
#include "pages/page_list.h"
#include "platform/soft_key_bar.h"
#include "res/skin_resources.h"
#include "settings/general_settings.h"
#include "settings/registry_values.h"
#include "tests/gui/app/main_screen_fixture.h"
#include "tests/gui/app/settings_store_folder.h"
#include "tests/support/gui_wait.h"
#include "tests/support/fake_camera.h"
#include "tests/support/file_bytes.h"
#include "tests/support/held_database.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/temp_device.h"
#include "tests/support/main_screen_probe.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vellumo;
using test::Seen;

namespace {

using test::Centre;
using test::kGeneral;

// Adds one helper to the shared main-screen fixture, so the seven toolbar enable states can be
// checked with a single string comparison.
class MainScreenCommandsTest : public test::MainScreenFixture {
protected:
    // The enable flags in toolbar order: zoom out, zoom in, previous, next, note, delete, Make PDF.
    QString Flags()
    {
        // Builds one character per button, '1' when enabled. Example: three pages, page 1 shown,
        // not zoomed gives "0101111": zoom out off, zoom in on, previous off, next on. The last
        // three characters all come from HasPages, so note, delete and Make PDF are always enabled
        // or disabled together.
        QString flags;
        for (bool f : {Seen(dlg).m_bCanZoomOut(), Seen(dlg).m_bCanZoomIn(), Seen(dlg).Session().CanPrev(), Seen(dlg).Session().CanNext(), Seen(dlg).Session().HasPages(),
                       Seen(dlg).Session().HasPages(), Seen(dlg).Session().HasPages()})
            flags += f ? u'1' : u'0';
        return flags;
    }
};

TEST_F(MainScreenCommandsTest, DisabledButtonsIgnoreThePen)
{
    // With no pages open, every toolbar button is disabled, and so is the counter area.
    Open(0);
    for (const Rect* rect : {&Seen(dlg).m_rcZoomOut(), &Seen(dlg).m_rcZoomIn(), &Seen(dlg).m_rcPrev(), &Seen(dlg).m_rcNext(), &Seen(dlg).m_rcNote(),
                             &Seen(dlg).m_rcDelete(), &Seen(dlg).m_rcMakePDF(), &Seen(dlg).m_rcCounter()}) {
        // The down flags are checked between press and release, so a flag set by the press is
        // caught before the release could clear it.
        QTest::mousePress(dlg.get(), Qt::LeftButton, {}, Centre(*rect));
        EXPECT_FALSE(Seen(dlg).m_bDownZoomOut() || Seen(dlg).m_bDownZoomIn() || Seen(dlg).m_bDownPrev() || Seen(dlg).m_bDownNext() ||
                     Seen(dlg).m_bDownNote() || Seen(dlg).m_bDownDelete() || Seen(dlg).m_bDownMakePDF());
        QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, Centre(*rect));
    }
    // After all eight presses nothing has run: no flag has turned on, no box was shown and the
    // current page is still 0.
    EXPECT_EQ(Flags(), QStringLiteral("0000000"));
    EXPECT_TRUE(boxes.Boxes().isEmpty());
    EXPECT_EQ(Seen(dlg).Session().Current(), 0);
}

TEST_F(MainScreenCommandsTest, PressDrawsPressedAndTheLiftRunsTheButtonUnderThePen)
{
    // Three pages are needed so that Next is enabled when the pen is lifted over it.
    Open(3);
    // Pressed: the pressed image is drawn.
    QTest::mousePress(dlg.get(), Qt::LeftButton, {}, Centre(Seen(dlg).m_rcZoomIn()));
    EXPECT_TRUE(Seen(dlg).m_bDownZoomIn());
    // The pressed skin image for skin 28 is compared at pixel (3,3) inside the button. The check
    // waits because the repaint only happens after the event loop runs.
    const QImage pressed = LoadBitmapResource(SkinResourceId(28, SkinElement::ZoomInDown));
    ASSERT_EVENTUALLY((dlg->grab().toImage().pixel(Seen(dlg).m_rcZoomIn().left + 3, Seen(dlg).m_rcZoomIn().top + 3)) == (pressed.pixel(3, 3)));
    // Lifted over Next: zoom in pops back, next runs.
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, Centre(Seen(dlg).m_rcNext()));
    EXPECT_FALSE(Seen(dlg).m_bDownZoomIn());
    EXPECT_EQ(Seen(dlg).Session().Current(), 2);
    EXPECT_EQ(Seen(dlg).m_nZoom(), 0);

    // Slid off and lifted outside every button: nothing runs.
    QTest::mousePress(dlg.get(), Qt::LeftButton, {}, Centre(Seen(dlg).m_rcNext()));
    // Moving the pen out of the pressed button clears its down flag, so a release in empty screen
    // space runs nothing and the page stays at 2.
    QTest::mouseMove(dlg.get(), {120, 100});
    EXPECT_FALSE(Seen(dlg).m_bDownNext());
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, {120, 100});
    EXPECT_EQ(Seen(dlg).Session().Current(), 2);
}

TEST_F(MainScreenCommandsTest, PagingKeepsTheStateRules)
{
    // Only page 2 has a note, so HasNote turns on and off as the pages go by.
    Open(3, {"", "second", ""});
    EXPECT_EQ(Flags(), QStringLiteral("0101111"));
    // Each row names its button as a pointer to a probe member function, so one loop can tap a
    // different button on each step.
    struct Step {
        const Rect& (test::MainScreenProbe::*button)() const;
        int page;
        const char* flags;
        bool hasNote;
    };
    // Traced from page 1 ("0101111"): Next gives page 2 with both arrows on, Next gives page 3
    // with next off, and a third Next taps a disabled button and changes nothing. The two Prev
    // taps walk back.
    const Step steps[] = {
        {&test::MainScreenProbe::m_rcNext, 2, "0111111", true},
        {&test::MainScreenProbe::m_rcNext, 3, "0110111", false},
        {&test::MainScreenProbe::m_rcNext, 3, "0110111", false},  // disabled at the end
        {&test::MainScreenProbe::m_rcPrev, 2, "0111111", true},
        {&test::MainScreenProbe::m_rcPrev, 1, "0101111", false},
    };
    for (const Step& step : steps) {
        Tap((Seen(dlg).*step.button)());
        EXPECT_EQ(Seen(dlg).Session().Current(), step.page);
        EXPECT_EQ(Flags(), QLatin1String(step.flags)) << "page " << step.page;
        EXPECT_EQ(Seen(dlg).Session().HasNote(), step.hasNote);
        // Page() is zero-based, so screen page n shows Page(n - 1).
        EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, Page(step.page - 1));
        // After every turn of the page, the bitmap shown is the current page's own handle.
        EXPECT_EQ(Seen(dlg).m_hShownBitmap(), Seen(dlg).Session().CurrentPage().hBitmap);
    }
}

TEST_F(MainScreenCommandsTest, DeleteAsksAndRemovesThePageWithItsFile)
{
    Open(3);
    Tap(Seen(dlg).m_rcNext());
    // The answer is queued before the tap because the question box is modal; No must leave all
    // three pages in place.
    boxes.Answer(IDNO);
    Tap(Seen(dlg).m_rcDelete());
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Are your sure to delete this page?"));
    EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("Vellumo"));
    // The question uses Yes/No buttons with the exclamation icon.
    EXPECT_EQ(boxes.Boxes()[0].style, unsigned(MB_YESNO | MB_ICONEXCLAMATION));
    EXPECT_EQ(Seen(dlg).Session().Count(), 3) << "No keeps the page";

    boxes.Answer(IDYES);
    Tap(Seen(dlg).m_rcDelete());
    // Deleting page 2 of 3 shows the page before it, and page 1 again has next on and previous
    // off.
    EXPECT_EQ(Seen(dlg).Session().Count(), 2);
    EXPECT_EQ(Seen(dlg).Session().Current(), 1);
    EXPECT_EQ(Flags(), QStringLiteral("0101111"));
    EXPECT_FALSE(QFile::exists(device.Host(Page(1))));
    // The saved list keeps only the two remaining paths, each followed by the same separator, in
    // their old order.
    EXPECT_EQ(Saved(), Page(0) + ":&~%" + Page(2) + ":&~%");

    // Down to the last page: the start screen, its file gone too.
    boxes.Answer(IDYES);
    // Two more confirmed deletes from page 1 empty the session, and the screen falls back to its
    // start state.
    Tap(Seen(dlg).m_rcDelete());
    boxes.Answer(IDYES);
    Tap(Seen(dlg).m_rcDelete());
    EXPECT_EQ(Seen(dlg).Session().Count(), 0);
    EXPECT_EQ(Seen(dlg).Session().Current(), 0);
    EXPECT_FALSE(Seen(dlg).m_hShownBitmap());
    EXPECT_EQ(Flags(), QStringLiteral("0000000"));
    EXPECT_FALSE(QFile::exists(device.Host(Page(2))));
    // With no pages left, the saved page list is the empty string.
    EXPECT_EQ(Saved(), QString());
}

TEST_F(MainScreenCommandsTest, ScanAppendsTheLastPageAndShowsIt)
{
    Open(3);
    // The screen is zoomed before the scan, to show that a scan resets zoom to step 0.
    Tap(Seen(dlg).m_rcZoomIn());
    // One 800 x 600 photo; it becomes page 4, is shown and is appended to the saved list.
    camera->script = {{test::FakeCamera::Shot::Photo, {800, 600}}};
    Tap(Seen(dlg).m_rcScan());
    EXPECT_EQ(Seen(dlg).Session().Count(), 4);
    EXPECT_EQ(Seen(dlg).Session().Current(), 4);
    EXPECT_EQ(Flags(), QStringLiteral("0110111")) << "zoom back at step 0, previous on, next off";
    EXPECT_EQ(Seen(dlg).m_nZoom(), 0);
    // The new file is named Temp0, the first name this session's camera requests give.
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, QStringLiteral("\\Pages\\Temp0.jpg"));
    EXPECT_EQ(BitmapTable::Instance().Size(Seen(dlg).m_hShownBitmap()), QSize(800, 600));
    EXPECT_TRUE(Saved().endsWith(QStringLiteral("\\Pages\\Temp0.jpg:&~%")));
    // The wait timer is running straight after the scan. Once it fires it is cleared and the arrow
    // cursor is back.
    EXPECT_EQ(Seen(dlg).m_nWaitTimer(), CMainScanDlg::kWaitTimer);
    ASSERT_EVENTUALLY((Seen(dlg).m_nWaitTimer()) == (0));
    EXPECT_EQ(CurrentCursor(), CursorShape::Arrow);

    // A cancelled camera changes nothing; a photo that does not load is told once and changes nothing.
    camera->script = {{test::FakeCamera::Shot::Cancel}, {test::FakeCamera::Shot::File}};
    Tap(Seen(dlg).m_rcScan());
    Tap(Seen(dlg).m_rcScan());
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Load Jpg file failed!"));
    EXPECT_EQ(Seen(dlg).Session().Count(), 4);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, QStringLiteral("\\Pages\\Temp0.jpg"));
    EXPECT_EQ(Seen(dlg).m_hShownBitmap(), Seen(dlg).Session().CurrentPage().hBitmap);
    // The last camera request offered Temp1, one past the name of the page that was kept.
    EXPECT_EQ(camera->requests.last().defaultFileName, QStringLiteral("Temp1.jpg"));
}

TEST_F(MainScreenCommandsTest, SeveralPhotosFromTheChooserEachBecomeAPageInOrder)
{
    Open(1);
    // One script entry with a count of 3 gives three photos. Each is one pixel wider than the one
    // before, which lets the test check their order.
    camera->script = {{test::FakeCamera::Shot::Photo, {64, 48}, 3}};
    Tap(Seen(dlg).m_rcScan());
    EXPECT_EQ(Seen(dlg).Session().Count(), 4);
    EXPECT_EQ(Seen(dlg).Session().Current(), 4) << "the last one is shown";
    EXPECT_EQ(Flags(), QStringLiteral("0110111"));
    for (int page = 2; page <= 4; ++page) {
        PageRecord rec;
        ASSERT_TRUE(Seen(dlg).Session().Pages()->GetPage(page, rec));
        EXPECT_EQ(rec.strPath, QStringLiteral("\\Pages\\Temp%1.jpg").arg(page - 2));
        // Example: page 2 is Temp0 at 64 x 48 and page 4 is Temp2 at 66 x 48.
        EXPECT_EQ(BitmapTable::Instance().Size(rec.hBitmap), QSize(64 + page - 2, 48));
    }
    EXPECT_EQ(Seen(dlg).m_hShownBitmap(), Seen(dlg).Session().CurrentPage().hBitmap);
    // The capture counter shows how many photos this scan added.
    EXPECT_EQ(Seen(dlg).m_pCaptureCounter()->m_nValue, 3);
}

// A new photo is decoded whole: one cut off (its end marker kept or not), empty
// or no JPEG at all is told and adds no page. The camera's own file is the only
// copy of what it took and stays; a copy of a chosen file goes.
TEST_F(MainScreenCommandsTest, ScanRefusesAPhotoThatDoesNotDecodeWholeAndKeepsTheCamerasFile)
{
    Open(1);
    // The shared list of unusable JPEGs, plus a cut-off file that still ends with its end marker.
    QList<test::UnusableJpeg> photos = test::UnusableJpegs();
    photos.push_back({"cut-keeping-end.jpg", test::CutJpegKeepingItsEnd(320, 240)});
    const QDir myDocuments(device.Host(QStringLiteral("\\Pages")));
    // With copies false the file is the camera's own; with true it is a copy of a file the user
    // chose. The two cases keep different files on failure.
    for (const bool copies : {false, true}) {
        for (const test::UnusableJpeg& photo : photos) {
            const QStringList before = myDocuments.entryList(QDir::Files);
            // Counting the boxes before each scan makes the test require exactly one new box for
            // each bad photo.
            const qsizetype told = boxes.Boxes().size();
            camera->script = {{test::FakeCamera::Shot::File, {}, 1, photo.bytes, copies}};
            Tap(Seen(dlg).m_rcScan());
            ASSERT_EQ(boxes.Boxes().size(), told + 1) << photo.name;
            EXPECT_EQ(boxes.Boxes().last().text, QStringLiteral("Load Jpg file failed!"));
            EXPECT_EQ(Seen(dlg).Session().Count(), 1) << photo.name;
            EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, Page(0));
            const QStringList after = myDocuments.entryList(QDir::Files);
            if (copies) {
                EXPECT_EQ(after, before) << photo.name << ": the copy is not kept";
            } else {
                // The camera's file stays in \Pages byte for byte under the name the request
                // offered, even though it adds no page.
                ASSERT_EQ(after.size(), before.size() + 1) << photo.name;
                const QString kept = QStringLiteral("\\Pages\\") + camera->requests.last().defaultFileName;
                EXPECT_EQ(test::ReadFile(device.Host(kept)), photo.bytes) << photo.name << ": the camera's file stays whole";
            }
        }
    }
    // After every refused photo, the saved list still holds only the one original page.
    EXPECT_EQ(Saved(), Page(0) + QStringLiteral(":&~%"));
}

// A photo smaller than a PDF page can be is refused at the scan, not by every
// Make PDF after it.
TEST_F(MainScreenCommandsTest, ScanRefusesAPhotoTooSmallToBeAPage)
{
    Open(1);
    const struct {
        QSize size;
        bool page;
    } cases[] = {{{1, 1}, false}, {{2, 40}, false}, {{40, 2}, false}, {{3, 3}, true}};
    for (const auto& c : cases) {
        const qsizetype told = boxes.Boxes().size();
        const int pages = Seen(dlg).Session().Count();
        camera->script = {{test::FakeCamera::Shot::Photo, c.size}};
        Tap(Seen(dlg).m_rcScan());
        EXPECT_EQ(Seen(dlg).Session().Count(), pages + (c.page ? 1 : 0)) << c.size.width() << "x" << c.size.height();
        // A refused size adds exactly one box, and an accepted size adds none.
        ASSERT_EQ(boxes.Boxes().size(), told + (c.page ? 0 : 1));
        if (!c.page) {
            EXPECT_EQ(boxes.Boxes().last().text, QStringLiteral("This photo is %1 x %2 pixels, too small to be a page: a "
                                                                 "page needs at least 3 pixels each way.")
                                                      .arg(c.size.width())
                                                      .arg(c.size.height()));
        }
    }
}

TEST_F(MainScreenCommandsTest, FiveZoomStepsEachWay)
{
    Open(1);
    // Five zoom-in steps; zoom in turns itself off at step 5.
    for (int step = 1; step <= 5; ++step) {
        Tap(Seen(dlg).m_rcZoomIn());
        EXPECT_EQ(Seen(dlg).m_nZoom(), step);
        EXPECT_TRUE(Seen(dlg).m_bCanZoomOut());
        EXPECT_EQ(Seen(dlg).m_bCanZoomIn(), step < 5);
    }
    Tap(Seen(dlg).m_rcZoomIn());
    EXPECT_EQ(Seen(dlg).m_nZoom(), 5) << "disabled at step 5";
    for (int step = 4; step >= 0; --step) {
        Tap(Seen(dlg).m_rcZoomOut());
        EXPECT_EQ(Seen(dlg).m_nZoom(), step);
        EXPECT_TRUE(Seen(dlg).m_bCanZoomIn());
        EXPECT_EQ(Seen(dlg).m_bCanZoomOut(), step > 0);
    }
    // Back at step 0, both scroll bars are hidden again.
    EXPECT_TRUE(Seen(dlg).m_wndHScroll()->isHidden());
    EXPECT_TRUE(Seen(dlg).m_wndVScroll()->isHidden());
}

TEST_F(MainScreenCommandsTest, NoteEditorConfirmsEmptiesAndCloses)
{
    Open(2);
    struct Case {
        const char* name;
        QString typed;
        bool confirm;
        QString stored;
    };
    // The cases run in order on page 1. "closed" expects the note confirmed in the case before,
    // and "emptied" confirms an empty text, which removes the note.
    const Case cases[] = {
        {"confirmed", QStringLiteral("first line\nsecond: 50% & more"), true, QStringLiteral("first line\nsecond: 50% & more")},
        {"closed", QStringLiteral("thrown away"), false, QStringLiteral("first line\nsecond: 50% & more")},
        {"emptied", QString(), true, QString()},
    };
    for (const Case& c : cases) {
        Tap(Seen(dlg).m_rcNote());
        ASSERT_TRUE(Seen(dlg).m_pNoteDlg());
        CDlgImageNote* editor = Seen(dlg).m_pNoteDlg().get();
        ASSERT_EVENTUALLY(editor->isVisible());
        EXPECT_TRUE(Seen(dlg).m_hMenuBar()->isHidden()) << "the editor hides the soft keys";
        // The editor opens holding the page's stored note.
        EXPECT_EQ(editor->m_editNote->toPlainText(), Seen(dlg).Session().CurrentPage().strNote) << c.name;
        const QString before = Seen(dlg).Session().CurrentPage().strNote;
        editor->m_editNote->setPlainText(c.typed);
        // Text typed into the editor is not stored until the editor is confirmed.
        EXPECT_EQ(Seen(dlg).Session().CurrentPage().strNote, before) << "nothing is kept before the editor answers";
        if (c.confirm)
            QTest::keyClick(editor->m_editNote, Qt::Key_Return, Qt::ControlModifier);
        else
            QTest::keyClick(editor->m_editNote, Qt::Key_Escape);
        // The editor is torn down after it answers, so the check waits for its pointer to clear.
        ASSERT_EVENTUALLY(!Seen(dlg).m_pNoteDlg());
        EXPECT_FALSE(Seen(dlg).m_hMenuBar()->isHidden()) << c.name;
        PageRecord rec;
        // The return value is not checked here; rec is compared with the expected note.
        Seen(dlg).Session().Pages()->GetPage(1, rec);
        EXPECT_EQ(rec.strNote, c.stored) << c.name;
        EXPECT_EQ(Seen(dlg).Session().HasNote(), !c.stored.isEmpty()) << c.name;
    }
    // With a note the button is orange.
    Tap(Seen(dlg).m_rcNote());
    Seen(dlg).m_pNoteDlg()->m_editNote->setPlainText(QStringLiteral("x"));
    // The caption OK button confirms, in the same way as Ctrl+Return.
    Seen(dlg).m_pNoteDlg()->findChild<QToolButton*>(QStringLiteral("CaptionOk"))->click();
    ASSERT_EVENTUALLY(!Seen(dlg).m_pNoteDlg());
    // A page with a note draws the NoteSet skin image; the check compares the pixel at (14,14)
    // inside the note button.
    const QImage orange = LoadBitmapResource(SkinResourceId(28, SkinElement::NoteSet));
    ASSERT_EVENTUALLY((dlg->grab().toImage().pixel(Seen(dlg).m_rcNote().left + 14, Seen(dlg).m_rcNote().top + 14)) == (orange.pixel(14, 14)));

    // A tap on the main screen while the editor is open drops its text and is handled as a tap.
    Tap(Seen(dlg).m_rcNote());
    Seen(dlg).m_pNoteDlg()->m_editNote->setPlainText(QStringLiteral("never stored"));
    // A tap on the screen while the editor is open drops the typed text and is then handled as a
    // normal tap, so the page turns.
    Tap(Seen(dlg).m_rcNext());
    EXPECT_FALSE(Seen(dlg).m_pNoteDlg());
    EXPECT_EQ(Seen(dlg).Session().Current(), 2);
    PageRecord first;
    Seen(dlg).Session().Pages()->GetPage(1, first);
    EXPECT_EQ(first.strNote, QStringLiteral("x"));
}

TEST_F(MainScreenCommandsTest, AKeyClosesTheNoteEditorFirstAsATapDoes)
{
    Open(2, {"one", "two"});
    Tap(Seen(dlg).m_rcNote());
    ASSERT_TRUE(Seen(dlg).m_pNoteDlg());
    // A QPointer is used because the editor may already be deleted after the key. Any typing into
    // what is left of it must not reach a page.
    QPointer<QPlainTextEdit> edit = Seen(dlg).m_pNoteDlg()->m_editNote;
    QTest::keyClicks(edit, QStringLiteral(" typed for page 1"));
    // Right turns the page even with the editor open; the editor closes first.
    QTest::keyClick(dlg.get(), Qt::Key_Right);
    EXPECT_EQ(Seen(dlg).Session().Current(), 2);
    EXPECT_FALSE(Seen(dlg).m_pNoteDlg()) << "the key closed the editor before it turned the page";
    // Whatever is left of the editor takes more typing and a confirm.
    if (edit) {
        QTest::keyClicks(edit, QStringLiteral(" more"));
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    }
    // Pending events, such as deferred deletes and signals from the leftover editor, run before
    // the notes are read.
    QCoreApplication::processEvents();
    PageRecord first, second;
    Seen(dlg).Session().Pages()->GetPage(1, first);
    Seen(dlg).Session().Pages()->GetPage(2, second);
    EXPECT_EQ(first.strNote, QStringLiteral("one"));
    EXPECT_EQ(second.strNote, QStringLiteral("two"));
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strNote, QStringLiteral("two"));
}

TEST_F(MainScreenCommandsTest, TheWaitCursorGoesAwayAfterScansInQuickSuccession)
{
    using Shot = test::FakeCamera::Shot;
    // Each script has two shots taken by back-to-back taps, so the wait timer is restarted before
    // it fires.
    const QList<Shot> scripts[] = {
        {{Shot::Photo}, {Shot::Photo}},   // a second scan within the timer's 1.5 s
        {{Shot::Cancel}, {Shot::Photo}},  // a scan right after a cancelled one
    };
    Open(0);
    for (const QList<Shot>& script : scripts) {
        camera->script = script;
        Tap(Seen(dlg).m_rcScan());
        Tap(Seen(dlg).m_rcScan());
        ASSERT_EVENTUALLY((Seen(dlg).m_nWaitTimer()) == (0));
        EXPECT_EQ(CurrentCursor(), CursorShape::Arrow);
        // The override cursor stack is empty, which shows that every wait cursor set was restored.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "one restore for every wait cursor set";
    }
}

TEST_F(MainScreenCommandsTest, WhileZoomedTheArrowsPanAndPageKeysTurnPages)
{
    Open(2);
    // Plus zooms in one step; the arrow keys pan only while zoomed.
    QTest::keyClick(dlg.get(), Qt::Key_Plus);
    ASSERT_EQ(Seen(dlg).m_nZoom(), 1);
    const int x = Seen(dlg).m_nScrollX();
    const int y = Seen(dlg).m_nScrollY();
    struct Case {
        Qt::Key key;
        int dx, dy;  // the sign of the move
    };
    // Right and Left, then Down and Up, cancel each other, so the scroll position ends where it
    // started.
    const Case cases[] = {{Qt::Key_Right, 1, 0}, {Qt::Key_Left, -1, 0}, {Qt::Key_Down, 0, 1}, {Qt::Key_Up, 0, -1}};
    for (const Case& c : cases) {
        const int beforeX = Seen(dlg).m_nScrollX();
        const int beforeY = Seen(dlg).m_nScrollY();
        QTest::keyClick(dlg.get(), c.key);
        EXPECT_EQ(Seen(dlg).Session().Current(), 1) << "arrows pan while zoomed";
        EXPECT_EQ(Seen(dlg).m_nZoom(), 1);
        // (a > b) - (a < b) gives -1, 0 or 1, the direction of the move, without depending on the
        // step size.
        EXPECT_EQ((Seen(dlg).m_nScrollX() > beforeX) - (Seen(dlg).m_nScrollX() < beforeX), c.dx) << c.key;
        EXPECT_EQ((Seen(dlg).m_nScrollY() > beforeY) - (Seen(dlg).m_nScrollY() < beforeY), c.dy) << c.key;
        EXPECT_EQ(Seen(dlg).m_siHorz().nPos, Seen(dlg).m_nScrollX()) << "the bar follows";
        EXPECT_EQ(Seen(dlg).m_siVert().nPos, Seen(dlg).m_nScrollY());
    }
    EXPECT_EQ(Seen(dlg).m_nScrollX(), x);
    EXPECT_EQ(Seen(dlg).m_nScrollY(), y);
    // PageDown turns the page even while zoomed, and the new page starts at zoom step 0.
    QTest::keyClick(dlg.get(), Qt::Key_PageDown);
    EXPECT_EQ(Seen(dlg).Session().Current(), 2);
    EXPECT_EQ(Seen(dlg).m_nZoom(), 0);
    QTest::keyClick(dlg.get(), Qt::Key_Left);
    EXPECT_EQ(Seen(dlg).Session().Current(), 1) << "at step 0 the arrows turn pages";
}

TEST_F(MainScreenCommandsTest, CameraTipComesFirstUnlessSwitchedOff)
{
    // The registry value is written before Open so that the screen reads the tip as switched on.
    RegWriteBool(kGeneral, QStringLiteral("OpenCameraTip"), 1);
    Open(0);
    // Two default shots, one for each scan that is expected to reach the camera.
    camera->script = {{}, {}};
    // Tip on, Cancel: no camera. The box ticked on the way is saved at once.
    {
        test::ModalDriver driver([](QWidget* modal) {
            auto* tip = test::ModalDriver::As<CDlgScanPage>(modal);
            ASSERT_TRUE(tip);
            EXPECT_FALSE(tip->m_checkDontShow->isChecked());
            // The tip's "don't show" box is ticked before the left button (Cancel), and the
            // registry must hold the change without any OK.
            tip->m_checkDontShow->click();
            QTest::mouseClick(tip, Qt::LeftButton, {}, Centre(tip->m_bmpButtons.m_rcLeft));
        });
        Tap(Seen(dlg).m_rcScan());
        EXPECT_TRUE(driver.Ran());
    }
    EXPECT_TRUE(camera->requests.isEmpty());
    // Read with a default of 1, so a value of 0 can only come from the tick being saved.
    EXPECT_EQ(RegReadBool(kGeneral, QStringLiteral("OpenCameraTip"), 1), 0);
    EXPECT_FALSE(Seen(dlg).m_hMenuBar()->isHidden()) << "the soft keys are back after the tip";
    // Switched off: straight to the camera.
    Tap(Seen(dlg).m_rcScan());
    EXPECT_EQ(camera->requests.size(), 1);
    EXPECT_EQ(Seen(dlg).Session().Count(), 1);

    // On again, OK: the camera follows.
    Seen(dlg).m_pGeneralSettings()->m_bOpenCameraTip = true;
    {
        test::ModalDriver driver([](QWidget* modal) {
            auto* tip = test::ModalDriver::As<CDlgScanPage>(modal);
            ASSERT_TRUE(tip);
            QTest::mouseClick(tip, Qt::LeftButton, {}, Centre(tip->m_bmpButtons.m_rcRight));
        });
        Tap(Seen(dlg).m_rcScan());
    }
    EXPECT_EQ(camera->requests.size(), 2);
    EXPECT_EQ(Seen(dlg).Session().Count(), 2);
}

// The key goes where the keyboard's focus is on the tip screen.
void PressOnTip(QWidget* tip, Qt::Key key)
{
    // Keys go to the focused child, or to the tip itself when nothing has focus.
    QWidget* focus = tip->focusWidget();
    QTest::keyClick(focus ? focus : tip, key);
}

TEST_F(MainScreenCommandsTest, TheCameraTipAnswersTheKeyboard)
{
    RegWriteBool(kGeneral, QStringLiteral("OpenCameraTip"), 1);
    Open(0);
    struct Case {
        const char* name;
        QList<Qt::Key> keys;
        bool camera;
        bool tipStaysOn;
    };
    // On the last case, Tab moves focus from OK to the box, Space ticks it and Escape cancels. The
    // tip is then switched off and no camera runs.
    const Case cases[] = {
        {"Return is OK", {Qt::Key_Return}, true, true},
        {"Space presses OK, which has the focus", {Qt::Key_Space}, true, true},
        {"Escape is Cancel", {Qt::Key_Escape}, false, true},
        {"Space ticks the box once it has the focus", {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Escape}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the setting and the registry are reset for each case, because an earlier case may
        // have switched the tip off.
        Seen(dlg).m_pGeneralSettings()->m_bOpenCameraTip = true;
        RegWriteBool(kGeneral, QStringLiteral("OpenCameraTip"), 1);
        camera->script = {{}};
        const qsizetype before = camera->requests.size();
        test::ModalDriver driver([&](QWidget* modal) {
            ASSERT_TRUE(test::ModalDriver::Is<CDlgScanPage>(modal));
            for (Qt::Key key : c.keys)
                PressOnTip(modal, key);
            // A tip left open would block the modal loop, so it is closed after the failure is
            // recorded.
            if (modal->isVisible()) {
                ADD_FAILURE() << "the keys left the tip open";
                test::ModalDriver::CloseAllModals();
            }
        });
        Tap(Seen(dlg).m_rcScan());
        EXPECT_TRUE(driver.Ran());
        EXPECT_EQ(camera->requests.size() - before, c.camera ? 1 : 0);
        EXPECT_EQ(RegReadBool(kGeneral, QStringLiteral("OpenCameraTip"), 1), c.tipStaysOn ? 1 : 0);
    }
}

TEST_F(MainScreenCommandsTest, KeysPressTheButtons)
{
    // With two pages, a second Right at the last page does nothing, and Plus and Minus step the
    // zoom.
    Open(2);
    QTest::keyClick(dlg.get(), Qt::Key_Right);
    EXPECT_EQ(Seen(dlg).Session().Current(), 2);
    QTest::keyClick(dlg.get(), Qt::Key_Right);
    EXPECT_EQ(Seen(dlg).Session().Current(), 2);
    QTest::keyClick(dlg.get(), Qt::Key_Plus);
    EXPECT_EQ(Seen(dlg).m_nZoom(), 1);
    QTest::keyClick(dlg.get(), Qt::Key_Minus);
    EXPECT_EQ(Seen(dlg).m_nZoom(), 0);
    QTest::keyClick(dlg.get(), Qt::Key_Left);
    EXPECT_EQ(Seen(dlg).Session().Current(), 1);
    camera->script = {{}};
    // S scans; the one default shot adds a third page.
    QTest::keyClick(dlg.get(), Qt::Key_S);
    EXPECT_EQ(Seen(dlg).Session().Count(), 3);
}

} // namespace

namespace {

// The registry cannot be written while scans go on: the pages stay on screen,
// the user is told once, and the next change after the file is free saves them
// all. Saving the pages never marks the other options as changed.
TEST_F(MainScreenCommandsTest, AFailedSaveOfThePagesIsToldOnceAndRetried)
{
    Open(1);
    // Three default shots for the three scans below.
    camera->script = {{}, {}, {}};
    {
        // Another handle holds the registry database, so page saves fail while it is in scope.
        test::HeldDatabase other(device.Registry().FilePath());
        ASSERT_TRUE(other.Holds());
        dlg->OnScanPage();
        dlg->OnScanPage();
        EXPECT_EQ(Seen(dlg).Session().Count(), 3);
        // Two failed saves show only one box.
        ASSERT_EQ(boxes.Boxes().size(), 1);
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QStringLiteral("The pages could not be saved: ")))
            << boxes.Boxes()[0].text.toStdString();
        EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("Vellumo"));
    }
    // Once the database is free again, the next scan saves the whole list, the original page plus
    // three scans.
    dlg->OnScanPage();
    EXPECT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(CPageList::ParsePageList(Saved()).size(), 4);
    // Saving the pages does not mark the general settings as modified.
    EXPECT_FALSE(GetGeneralSettings()->m_bModified);
}

} // namespace

namespace {

// Pages changed, then Settings: only the store folder is touched, so OK closes
// and stores it without asking for a mail sender the user never chose.
TEST_F(MainScreenCommandsTest, SettingsOkAfterScanningStoresTheFolderWithoutAskingForASender)
{
    // A mail accounts file with one section exists but no sender was ever chosen. Settings OK must
    // still close without asking.
    QDir().mkpath(device.Root() + QStringLiteral("/Mail"));
    QFile accounts(device.Root() + QStringLiteral("/Mail/accounts.ini"));
    ASSERT_TRUE(accounts.open(QIODevice::WriteOnly));
    accounts.write("[SMS]\n");
    accounts.close();
    Open(1);
    camera->script = {{}};
    dlg->OnScanPage();
    ASSERT_EQ(Seen(dlg).Session().Count(), 2);

    // The helper sets the store folder through Settings and presses OK. It returns the dialog
    // result, which is expected to be IDOK.
    EXPECT_EQ(test::SetStoreFolderWithSettingsOk(*dlg, QStringLiteral("\\Scans")), int(IDOK));
    EXPECT_TRUE(boxes.Boxes().isEmpty()) << boxes.Boxes().value(0).text.toStdString();
    EXPECT_EQ(RegReadString(QStringLiteral("software\\Vellumo\\PDFSettings"), QStringLiteral("StoreFolder"), QString()),
              QStringLiteral("\\Scans"));
}

} // namespace

namespace {

// Turning and moving a page, by menu and by key: the picture turns at once,
// the note and the counter follow the page, and a restart keeps both.
TEST_F(MainScreenCommandsTest, TurnedAndMovedPagesStayThatWayAfterARestart)
{
    Open(3, {"first", "second", "third"});
    const BitmapHandle first = Seen(dlg).m_hShownBitmap();
    const QSize stored = BitmapTable::Instance().Size(first);

    // R turns the page a quarter turn, which swaps its bitmap's width and height in place.
    QTest::keyClick(dlg.get(), Qt::Key_R);
    EXPECT_EQ(BitmapTable::Instance().Size(first), stored.transposed());
    dlg->SendCommand(ID_MENU_ROTATE_LEFT);
    dlg->SendCommand(ID_MENU_ROTATE_LEFT);
    // R plus two left turns leaves one quarter turn to the left. This is saved below as 3 turns.
    EXPECT_EQ(BitmapTable::Instance().Size(first), stored.transposed()) << "three turns: a quarter to the left";

    // Ctrl+Right moves the shown page one place later; its bitmap and its note go with it.
    QTest::keyClick(dlg.get(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Seen(dlg).Session().Current(), 2);
    EXPECT_EQ(Seen(dlg).m_hShownBitmap(), first);
    EXPECT_EQ(Seen(dlg).Session().CurrentPage().strNote, QStringLiteral("first"));
    EXPECT_TRUE(Seen(dlg).Session().CanPrev());
    // The first move makes the page last; the second has nowhere to go.
    dlg->SendCommand(ID_MENU_MOVE_LATER);
    dlg->SendCommand(ID_MENU_MOVE_LATER);  // already last: nothing moves
    EXPECT_EQ(Seen(dlg).Session().Current(), 3);
    EXPECT_FALSE(Seen(dlg).Session().CanNext());

    // The saved order is now second, third, first, and the moved page keeps its note and its 3
    // turns.
    const QList<SavedPage> saved = CPageList::ParsePageList(Saved());
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved[0].note, QStringLiteral("second"));
    EXPECT_EQ(saved[2].note, QStringLiteral("first"));
    EXPECT_EQ(saved[2].turns, 3);

    // To simulate a restart, the window is destroyed and the shared page list is released, so the
    // new screen reloads the pages from the registry.
    dlg->DestroyWindow();
    dlg.reset();
    ReleasePageList();
    dlg = std::make_unique<CMainScanDlg>();
    dlg->Create(nullptr);
    // The client size matches the 240 x 268 used for a real start.
    dlg->ResizeClient({240, 268});
    PageRecord last;
    // The reloaded last page keeps its note and its turns, and its bitmap is loaded already
    // turned.
    ASSERT_TRUE(GetPageList()->GetPage(3, last));
    EXPECT_EQ(last.strNote, QStringLiteral("first"));
    EXPECT_EQ(last.nTurns, 3);
    EXPECT_EQ(BitmapTable::Instance().Size(last.hBitmap), stored.transposed());
}

} // namespace

namespace {

// JPEG files dropped on the screen become pages in name order, each checked as
// a scan is; anything else is not taken.
TEST_F(MainScreenCommandsTest, DroppedPhotosBecomePagesInNameOrder)
{
    Open(1);
    QTemporaryDir outside;
    // The upper-case .JPG and the .jpeg extensions are both accepted. c.jpeg holds text, so it
    // fails to decode, and notes.txt is not a JPEG name at all.
    const QString b = outside.filePath(QStringLiteral("b.JPG"));
    const QString a = outside.filePath(QStringLiteral("a.jpg"));
    const QString broken = outside.filePath(QStringLiteral("c.jpeg"));
    const QString text = outside.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(test::WriteJpeg(b, 200, 100));
    ASSERT_TRUE(test::WriteJpeg(a, 100, 200));
    for (const QString& other : {broken, text}) {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a photo");
    }
    QMimeData data;
    // The files are dropped in the order b, text, broken, a. The pages come out as a then b,
    // sorted by name.
    data.setUrls({QUrl::fromLocalFile(b), QUrl::fromLocalFile(text), QUrl::fromLocalFile(broken), QUrl::fromLocalFile(a)});
    // As a desktop delivers it: the drag comes in, then the drop.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The enter event has to be accepted, or a real desktop would never deliver the drop.
    QApplication::sendEvent(dlg.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &drop);

    // Only the two good photos become pages, and the last one added is shown.
    EXPECT_EQ(Seen(dlg).Session().Count(), 3);
    EXPECT_EQ(Seen(dlg).Session().Current(), 3);
    ASSERT_EQ(boxes.Boxes().size(), 1);
    // The broken file gets the same one box as a failed scan, while the text file is skipped
    // without a word.
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Load Jpg file failed!"));
    PageRecord second;
    PageRecord third;
    ASSERT_TRUE(GetPageList()->GetPage(2, second));
    ASSERT_TRUE(GetPageList()->GetPage(3, third));
    EXPECT_EQ(BitmapTable::Instance().Size(second.hBitmap), QSize(100, 200)) << "a.jpg first";
    EXPECT_EQ(BitmapTable::Instance().Size(third.hBitmap), QSize(200, 100));
    // \Pages keeps only the copies of the two good photos.
    EXPECT_EQ(QDir(device.Host(QStringLiteral("\\Pages"))).entryList(QDir::Files).size(), 2)
        << "the broken copy is not kept";
    EXPECT_TRUE(QFileInfo::exists(a)) << "the dropped files stay where they were";
}

} // namespace
