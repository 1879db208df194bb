/*
 * Exercises CDlgWaitProcess, the modal screen that writes the page list to a PDF: its progress
 * bar, cursor, soft keys, OK and Cancel handling, failure and recognition messages, and the file
 * it leaves. ModalDriver runs a callback while the screen is shown, so checks and commands happen
 * mid-dialog. TestWaitProcess exposes OnTimer so tests fire the tick and start timers by hand. The
 * fixture supplies the device, the photos and the recorded message boxes.
 */
#include "ocr/page_text.h"
#include "ocr/text_recogniser.h"
#include "pdf/dlg_wait_process.h"
#include "platform/device_screen.h"
#include "platform/soft_key_bar.h"
#include "res/menu_resources.h"
#include "res/resource_ids.h"
#include "tests/gui/pdf/pdf_screen_fixture.h"
#include "tests/support/modal_driver.h"
#include "tests/support/pdf_text_reader.h"
#include "tests/support/text_photo.h"

#include <QFile>
#include <QProgressBar>
#include <QWidget>

using namespace vellumo;

namespace {

// Reaches the timer handling without waiting for the timers.
class TestWaitProcess : public CDlgWaitProcess {
public:
    using CDlgWaitProcess::CDlgWaitProcess;
    using CDlgWaitProcess::OnTimer;
};

class WaitProcessTest : public test::PdfScreenTest {
protected:
    const QString pdfPath = QStringLiteral("\\My Documents\\out.pdf");
};

TEST_F(WaitProcessTest, BarStartsAtZeroMovesWithTheTickTimerAndWraps)
{
    AddPhoto(QStringLiteral("Temp0.jpg"));
    TestWaitProcess dlg(pdfPath, *GetPageList());
    std::vector<int> seen;
    test::ModalDriver driver([&](QWidget*) {
        EXPECT_EQ(dlg.m_progress->minimum(), 0);
        EXPECT_EQ(dlg.m_progress->maximum(), 60);
        EXPECT_EQ(dlg.m_progress->value(), 0);
        EXPECT_EQ(CurrentCursor(), CursorShape::Wait);
        // Sixty-one ticks cover one full turn plus one: ticks 1 to 59 show 1 to 59, tick 60 wraps
        // to 0 and tick 61 shows 1 again.
        for (int i = 0; i < 61; ++i) {
            dlg.OnTimer(CDlgWaitProcess::kTickTimer);
            seen.push_back(dlg.m_progress->value());
        }
        EXPECT_FALSE(QFile::exists(device.Host(pdfPath))) << "the builder waits for its own timer";
    });
    // Once the callback returns, the dialog's own event loop lets the build run; it ends with IDOK
    // and the bar at its maximum of 60.
    EXPECT_EQ(dlg.DoModal(), int(IDOK));

    ASSERT_EQ(seen.size(), 61u);
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[58], 59);
    EXPECT_EQ(seen[59], 0) << "60 wraps to 0";
    EXPECT_EQ(seen[60], 1);
    EXPECT_EQ(dlg.m_progress->value(), 60) << "full when the file is written";
}

TEST_F(WaitProcessTest, OkIsIgnoredUntilTheFileIsWritten)
{
    AddPhoto(QStringLiteral("Temp0.jpg"));
    // The main screen's soft keys are pushed away while the screen shows.
    QWidget mainScreen;
    // A main screen with its own soft key bar is registered as the device screen, so the test can
    // watch the dialog hide that bar and restore it.
    SoftKeyBar shellBar(*FindMenuResource(IDR_MAINMENU), &mainScreen);
    mainScreen.show();
    SetDeviceScreen(&mainScreen, &shellBar);
    // Arrow is set beforehand so the check after the dialog proves the wait cursor was undone; the
    // earlier cursor is put back at the end.
    const CursorShape before = SetCursor(CursorShape::Arrow);

    CDlgWaitProcess dlg(pdfPath, *GetPageList());
    test::ModalDriver driver([&](QWidget* modal) {
        EXPECT_EQ(modal, &dlg);
        EXPECT_TRUE(shellBar.isHidden());
        dlg.SendCommand(IDOK);
        EXPECT_TRUE(dlg.isVisible()) << "OK before the file is written does nothing";
        EXPECT_FALSE(dlg.m_bDone);
    });
    EXPECT_EQ(dlg.DoModal(), int(IDOK));

    EXPECT_TRUE(dlg.m_bDone);
    EXPECT_TRUE(QFile::exists(device.Host(pdfPath)));
    EXPECT_EQ(CurrentCursor(), CursorShape::Arrow) << "the cursor from before";
    EXPECT_FALSE(shellBar.isHidden()) << "the main screen gets its soft keys back";
    // Unregistering the screen keeps later tests from reaching the widgets destroyed at the end of
    // this one.
    SetDeviceScreen(nullptr, nullptr);
    SetCursor(before);
}

// The build fails: the screen says which photo, ends with Cancel and leaves no
// wait cursor and no file behind.
TEST_F(WaitProcessTest, FailedBuildNamesThePhotoAndEndsWithCancel)
{
    AddPhoto(QStringLiteral("Temp0.jpg"));
    const QString gone = AddPhoto(QStringLiteral("Temp1.jpg"));
    // Deleting the second photo's file after its bitmap was loaded makes the build fail on page 2.
    ASSERT_TRUE(QFile::remove(device.Host(gone)));

    CDlgWaitProcess dlg(pdfPath, *GetPageList());
    EXPECT_EQ(dlg.DoModal(), int(IDCANCEL));

    EXPECT_FALSE(dlg.m_bDone);
    EXPECT_FALSE(QFile::exists(device.Host(pdfPath)));
    EXPECT_EQ(CurrentCursor(), CursorShape::Arrow);
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("Vellumo"));
    EXPECT_EQ(boxes.Boxes()[0].text, dlg.m_result.Reason());
    // The message gives the 1-based page number and the path as the device shows it, here page 2
    // for Temp1.jpg.
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("page 2 (%1)").arg(Device().ShownPath(QStringLiteral("\\My Documents\\Temp1.jpg")))))
        << boxes.Boxes()[0].text.toStdString();
}

// Pages still being recognised hold the build back, the bar counting the
// recognised ones; a page without text goes in as it is and is named once.
TEST_F(WaitProcessTest, WaitsForRecognitionThenNamesThePagesWithoutText)
{
    const QString read = QStringLiteral("\\My Documents\\Temp0.jpg");
    // Page 1 is a photo of readable text with no stored result, so it still needs recognition.
    test::TextPhoto photo;
    photo.lines = {QStringLiteral("Waiting for the words")};
    ASSERT_TRUE(photo.Write(device.Host(read)));
    GetPageList()->AddPage(LoadJpegBitmap(read), read, QString());
    const QString failed = AddPhoto(QStringLiteral("Temp1.jpg"));
    QString error;
    // Page 2 gets a stored result for eng that the screen treats as failed, so it counts as done
    // but without text.
    ASSERT_TRUE(WritePageText(device.Host(failed), PageText{QStringLiteral("eng"), true, QStringLiteral("stopped"), 1, {}},
                              &error));

    TestWaitProcess dlg(pdfPath, *GetPageList());
    // Setting a language makes the screen want text for the pages before it builds.
    dlg.m_strOcrLanguage = QStringLiteral("eng");
    test::ModalDriver driver([&](QWidget*) {
        // The start timer finds page 1 unrecognised, so the build waits; the bar shows 60 × 1/2 =
        // 30 for the one page that has a result.
        dlg.OnTimer(CDlgWaitProcess::kStartTimer);
        EXPECT_TRUE(dlg.m_bWaitingForText);
        EXPECT_EQ(dlg.m_progress->value(), 30) << "one of two pages has its text";
        EXPECT_FALSE(QFile::exists(device.Host(pdfPath)));
    });
    EXPECT_EQ(dlg.DoModal(), int(IDOK));
    ReleaseTextRecogniser();

    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("The text of page 2 could not be recognised: it is in the PDF as "
                                                     "a photo only, not searchable."));
    // Page 1's words come out of the PDF, so the build waited for its recognition instead of
    // writing it as a photo only.
    EXPECT_EQ(test::PdfToText::Run(device.Host(pdfPath), 1).Words(),
              QStringList({"Waiting", "for", "the", "words"}));
}

// Asked for a searchable PDF that cannot be one: written as photos, and the
// user is told why once it is written.
TEST_F(WaitProcessTest, APdfThatCannotBeSearchableIsWrittenAndTheReasonTold)
{
    AddPhoto(QStringLiteral("Temp0.jpg"));
    TestWaitProcess dlg(pdfPath, *GetPageList());
    // A non-empty reason marks the PDF as unable to be searchable; the screen shows it in a box
    // after writing.
    dlg.m_strNotSearchable = QStringLiteral("The PDF is not searchable: no recognition language is chosen.");
    test::ModalDriver driver([&](QWidget*) { dlg.OnTimer(CDlgWaitProcess::kStartTimer); });
    EXPECT_EQ(dlg.DoModal(), int(IDOK));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, dlg.m_strNotSearchable);
    EXPECT_TRUE(QFile::exists(device.Host(pdfPath)));
}

// The PDF is written off the window's thread: the bar follows the pages and
// says which one is written, and the screen cannot be cancelled meanwhile.
TEST_F(WaitProcessTest, TheBarFollowsThePagesWrittenOnTheWorker)
{
    for (int n = 0; n < 5; ++n)
        AddPhoto(QStringLiteral("Temp%1.jpg").arg(n));
    TestWaitProcess dlg(pdfPath, *GetPageList());
    QStringList said;
    QList<int> values;
    // Each Activity text is paired with the bar value at the moment it is emitted, so page k of 5
    // reports (k-1) × 60 / 5, e.g. page 3 shows 24.
    QObject::connect(&dlg, &CDlgWaitProcess::Activity, [&](const QString& text) {
        said << text;
        values << dlg.m_progress->value();
    });
    test::ModalDriver driver([&](QWidget*) {
        dlg.OnTimer(CDlgWaitProcess::kStartTimer);
        // Cancel is sent after the start timer has begun the build on the worker.
        dlg.SendCommand(IDCANCEL);
        EXPECT_TRUE(dlg.isVisible()) << "no Cancel while the file is written";
    });
    EXPECT_EQ(dlg.DoModal(), int(IDOK));
    EXPECT_EQ(said, QStringList({"Writing page 1 of 5", "Writing page 2 of 5", "Writing page 3 of 5",
                                 "Writing page 4 of 5", "Writing page 5 of 5"}));
    EXPECT_EQ(values, QList<int>({0, 12, 24, 36, 48}));
    EXPECT_EQ(dlg.m_progress->value(), CDlgWaitProcess::kBarMax);
    EXPECT_TRUE(QFile::exists(device.Host(pdfPath)));
}

TEST_F(WaitProcessTest, CancelledBeforeTheBuildPutsTheCursorBack)
{
    AddPhoto(QStringLiteral("Temp0.jpg"));
    CDlgWaitProcess dlg(pdfPath, *GetPageList());
    // Cancel arrives before the start timer has fired, so no build runs and no file appears.
    test::ModalDriver driver([&](QWidget*) { dlg.SendCommand(IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), int(IDCANCEL));
    EXPECT_EQ(CurrentCursor(), CursorShape::Arrow);
    EXPECT_FALSE(QFile::exists(device.Host(pdfPath)));
}

} // namespace
