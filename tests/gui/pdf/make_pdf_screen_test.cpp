/*
 * Runs the Make PDF screen modally and checks the name it proposes, where it writes the PDF, which
 * after actions follow, what it stores at once, and how it lays out and scrolls. Most tests go
 * through MakePdf: a ModalDriver sizes the screen, types the name and presses the right soft key
 * (Make PDF). If the screen is still open, it then presses the left one (Cancel), and MakePdf
 * returns the DoModal result and the written path. StoreSettings writes the options the screen
 * reads when it opens. ShellOpenRecorder catches each request to open a document or folder, and
 * WhenModal steps into the Send To screen that a chosen mail option opens.
 */
#include "tests/gui/pdf/pdf_screen_fixture.h"

#include "mail/mail_send_to_dlg.h"
#include "mail/mail_session.h"
#include "pdf/dlg_make_pdf.h"
#include "platform/soft_key_bar.h"
#include "res/resource_ids.h"
#include "tests/gui/pdf/shell_open_recorder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/written_pdf.h"
#include "ui/screen_size_class.h"
#include "ui/skin_drawing.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace vellumo;

namespace {

// A device path with backslashes; every folder fallback below ends here.
const QString kMyDocuments = QStringLiteral("\\My Documents");

// Runs a step once on the first modal window of type T; the ones that open
// before it (the progress screen) are passed over.
template <class T>
class WhenModal {
public:
    // With a zero interval the timer fires on each pass of the event loop, including the nested
    // loops of modal screens, so it keeps polling while they run.
    explicit WhenModal(std::function<void(T*)> step) : m_step(std::move(step))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // Both type and visibility are checked, so a T not yet shown, or already hidden, is
            // passed over.
            if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget()); modal && modal->isVisible()) {
                // Stopped before the step runs, so a step that spins the event loop cannot trigger
                // itself again.
                m_timer.stop();
                m_ran = true;
                m_step(modal);
            }
        });
        m_timer.start();
    }
    bool Ran() const { return m_ran; }

private:
    std::function<void(T*)> m_step;
    // The timer belongs to the object, so polling ends when the object goes out of scope, even if
    // no T ever showed.
    QTimer m_timer;
    bool m_ran = false;
};

// Positional initialisers such as {true, true, true, true} fill the fields in this order: view,
// mail, folder, remove.
struct Options {
    bool view = false;
    bool mail = false;
    bool folder = false;
    bool remove = false;
};

class MakePdfScreenTest : public test::PdfScreenTest {
protected:
    ~MakePdfScreenTest() override { ReleaseMailSession(); }

    void StoreSettings(const QString& folder, Options options = {})
    {
        CPDFSettings* settings = GetPDFSettings();
        // Loads first, so any stored field not set below keeps its value.
        settings->Load();
        settings->m_strStoreFolder = folder;
        settings->m_bIfOpenPDF = options.view;
        settings->m_bIfSendByEmail = options.mail;
        settings->m_bIfOpenPDFStoreFolder = options.folder;
        settings->m_bClearPhotos = options.remove;
        settings->m_bModified = true;
        ASSERT_TRUE(settings->Save());
    }

    // The options as the registry holds them now.
    static CPDFSettings Stored()
    {
        CPDFSettings settings;
        settings.Load();
        return settings;
    }

    struct Run {
        int result = 0;
        // Still visible means Make PDF did not end the screen, as happens with a refused name.
        bool stayed = false;  // the screen was still open after Make PDF
        QString pdfPath;
    };

    // Opens the screen at the phone's size, types the name and presses Make PDF;
    // a screen that stays open is then cancelled.
    Run MakePdf(const QString& name)
    {
        Run run;
        CDlgMakePDF dlg(Session());
        test::ModalDriver driver([&](QWidget*) {
            // Sized before typing, so the layout is the phone's.
            dlg.ResizeClient(QSize(240, 268));
            dlg.m_editPdfName->setText(name);
            // The right soft key is Make PDF; the write and any chosen after actions may run, and
            // the screen may close, before this returns.
            dlg.MenuBar()->PressRight();
            run.stayed = dlg.isVisible();
            // Cancel closes a screen that stayed open, so DoModal returns and the test cannot
            // hang.
            if (run.stayed)
                dlg.MenuBar()->PressLeft();
        });
        run.result = dlg.DoModal();
        // Read after DoModal; it holds the device path the screen wrote to.
        run.pdfPath = dlg.m_strPdfPath;
        return run;
    }

    QStringList PdfFilesIn(const QString& deviceFolder) const
    {
        // Lists only the *.pdf files in the host folder behind a device folder; an empty list
        // means nothing was written there.
        return QDir(device.Host(deviceFolder)).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }
};

TEST_F(MakePdfScreenTest, ProposedNameIsTheLocalTimeWithEnglishMonthsInAnyLocale)
{
    // The default locale is saved and put back, so the German default set next does not reach
    // later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Month names stay English under a German default, and the day, hour, minute and second each
    // take two digits: 5 March at 9:07:01 gives Mar-05_09-07-01.
    EXPECT_EQ(CDlgMakePDF::ProposedPdfName(QDateTime(QDate(2023, 12, 11), QTime(20, 3, 59))),
              QStringLiteral("PDF_Dec-11_20-03-59"));
    EXPECT_EQ(CDlgMakePDF::ProposedPdfName(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 1))),
              QStringLiteral("PDF_Mar-05_09-07-01"));

    // The shown name comes from a clock read somewhere between before and after. The loop tries
    // every second from one before to one after, so a second boundary crossed in between still
    // matches.
    const QDateTime before = QDateTime::currentDateTime();
    CDlgMakePDF dlg(Session());
    QString shown;
    test::ModalDriver driver([&](QWidget*) {
        shown = dlg.m_editPdfName->text();
        dlg.MenuBar()->PressLeft();
    });
    EXPECT_EQ(dlg.DoModal(), int(IDCANCEL));
    QLocale::setDefault(saved);
    const QDateTime after = QDateTime::currentDateTime();

    bool matches = false;
    for (QDateTime t = before.addSecs(-1); t <= after.addSecs(1); t = t.addSecs(1))
        matches = matches || shown == CDlgMakePDF::ProposedPdfName(t);
    EXPECT_TRUE(matches) << shown.toStdString();
    // Even after Cancel, m_strPdfName holds the shown name.
    EXPECT_EQ(dlg.m_strPdfName, shown);
}

TEST_F(MakePdfScreenTest, OpensWithTheStoredChoicesAndItsTwoSoftKeys)
{
    // View and folder on, mail and remove off, so each box must show the stored state rather than
    // a default.
    StoreSettings(kMyDocuments, {.view = true, .mail = false, .folder = true, .remove = false});
    CDlgMakePDF dlg(Session());
    test::ModalDriver driver([&](QWidget*) {
        EXPECT_TRUE(dlg.m_chkViewPdf->isChecked());
        EXPECT_FALSE(dlg.m_chkSendByEmail->isChecked());
        EXPECT_TRUE(dlg.m_chkOpenFolder->isChecked());
        EXPECT_FALSE(dlg.m_chkRemovePages->isChecked());
        // GetDlgItem returns the very same widgets as the named members.
        EXPECT_EQ(dlg.GetDlgItem(IDC_CHECK_VIEWPDF), dlg.m_chkViewPdf);
        EXPECT_EQ(dlg.GetDlgItem(IDC_EDIT_PDFNAME), dlg.m_editPdfName);
        ASSERT_NE(dlg.MenuBar(), nullptr);
        const SoftKeyMenu& menu = dlg.MenuBar()->Menu();
        EXPECT_EQ(menu.left.text, QStringLiteral("Cancel"));
        EXPECT_EQ(menu.left.command, 32779);
        EXPECT_EQ(menu.right.text, QStringLiteral("Make PDF"));
        EXPECT_EQ(menu.right.command, 32780);
        dlg.MenuBar()->PressLeft();
    });
    EXPECT_EQ(dlg.DoModal(), int(IDCANCEL));
    // The title is still readable after DoModal has returned.
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Make PDF"));
}

// Where the file goes. Nothing is chosen afterwards, so each run ends with Cancel
// and keeps the pages; a fallback never changes the stored folder.
TEST_F(MakePdfScreenTest, WritesThePdfInTheStoreFolderOrFallsBackToMyDocuments)
{
    // A first segment of 300 characters, so the folder cannot be created and the PDF has to fall
    // back.
    const QString tooLong = QStringLiteral("\\") + QString(300, u'a') + QStringLiteral("\\Sub");
    // The fallback covers a folder that cannot be created, an empty folder and the bare root. A
    // trailing backslash is kept, giving a doubled one in the path, and a name that already ends
    // in .pdf gets a second .pdf.
    const struct {
        QString folder;
        QString name;
        QString pdfPath;
        QString hostFile;  // under the device root
    } cases[] = {
        {kMyDocuments, QStringLiteral("plain"), QStringLiteral("\\My Documents\\plain.pdf"),
         QStringLiteral("My Documents/plain.pdf")},
        {QStringLiteral("\\My Documents\\Vellumo\\Scans"), QStringLiteral("nested"),
         QStringLiteral("\\My Documents\\Vellumo\\Scans\\nested.pdf"), QStringLiteral("My Documents/Vellumo/Scans/nested.pdf")},
        {QStringLiteral("\\Archive"), QStringLiteral("top"), QStringLiteral("\\Archive\\top.pdf"),
         QStringLiteral("Archive/top.pdf")},
        {tooLong, QStringLiteral("uncreatable"), QStringLiteral("\\My Documents\\uncreatable.pdf"),
         QStringLiteral("My Documents/uncreatable.pdf")},
        {QString(), QStringLiteral("empty"), QStringLiteral("\\My Documents\\empty.pdf"),
         QStringLiteral("My Documents/empty.pdf")},
        {QStringLiteral("\\"), QStringLiteral("root"), QStringLiteral("\\My Documents\\root.pdf"),
         QStringLiteral("My Documents/root.pdf")},
        {QStringLiteral("\\My Documents\\"), QStringLiteral("trailing"), QStringLiteral("\\My Documents\\\\trailing.pdf"),
         QStringLiteral("My Documents/trailing.pdf")},
        {kMyDocuments, QStringLiteral("report.pdf"), QStringLiteral("\\My Documents\\report.pdf.pdf"),
         QStringLiteral("My Documents/report.pdf.pdf")},
    };
    // One 80 by 60 photo, so every PDF written here has exactly one page.
    const QString photo = AddPhoto(QStringLiteral("Temp0.jpg"), 80, 60);
    // View and folder are off, so no open request may be recorded.
    test::ShellOpenRecorder shell;
    for (const auto& c : cases) {
        // The folder is cut to 40 characters so that the long case still gives a readable trace.
        SCOPED_TRACE(c.folder.left(40).toStdString() + " / " + c.name.toStdString());
        StoreSettings(c.folder);
        const Run run = MakePdf(c.name);
        EXPECT_EQ(run.result, int(IDCANCEL));
        // stayed is false, so Make PDF itself closed the screen, with IDCANCEL because no action
        // was chosen.
        EXPECT_FALSE(run.stayed);
        EXPECT_EQ(run.pdfPath, c.pdfPath);
        const QString host = device.Root() + u'/' + c.hostFile;
        ASSERT_TRUE(QFileInfo::exists(host)) << host.toStdString();
        EXPECT_EQ(test::WrittenPdf(host).pages.size(), 1u);
        EXPECT_EQ(Stored().m_strStoreFolder, c.folder);
    }
    EXPECT_TRUE(shell.Requests().isEmpty());
    // The page and its photo are still there because removal was not chosen.
    EXPECT_EQ(GetPageList()->GetCount(), 1);
    EXPECT_TRUE(QFile::exists(device.Host(photo)));
    // With nothing to open, each run said where its PDF went.
    ASSERT_EQ(boxes.Boxes().size(), qsizetype(std::size(cases)));
    for (const auto& box : boxes.Boxes()) {
        EXPECT_TRUE(box.text.startsWith(QStringLiteral("The PDF is written: "))) << box.text.toStdString();
        // Every box carries the open-folder buttons, as the WithNothingToOpen test relies on.
        EXPECT_EQ(box.style, unsigned(MB_OPENFOLDEROK | MB_ICONINFORMATION));
    }
}

TEST_F(MakePdfScreenTest, EmptyPageListWritesAPdfWithoutPages)
{
    // Removal is on and no photo is added, so the page list is empty.
    StoreSettings(kMyDocuments, {.remove = true});
    const Run run = MakePdf(QStringLiteral("nothing"));
    // IDOK comes from the removal, even though there was nothing to remove.
    EXPECT_EQ(run.result, int(IDOK)) << "the (empty) pages were removed";
    const QString host = device.Host(QStringLiteral("\\My Documents\\nothing.pdf"));
    ASSERT_TRUE(QFileInfo::exists(host));
    // The file is written anyway, with no pages in it.
    EXPECT_TRUE(test::WrittenPdf(host).pages.empty());
}

TEST_F(MakePdfScreenTest, NameThatCannotBeAFileNameIsRefusedAndTheScreenStays)
{
    // One photo, so a refusal cannot come from an empty page list.
    AddPhoto(QStringLiteral("Temp0.jpg"));
    StoreSettings(kMyDocuments, {.remove = true});
    // Path separators, a drive colon, wildcard, quote and bar characters, a tab, dot names, blanks
    // only, and a high surrogate without its pair.
    const QString names[] = {QString(), QStringLiteral("a/b"), QStringLiteral("..\\up"), QStringLiteral("C:x"),
                             QStringLiteral("*"), QStringLiteral("why?"), QStringLiteral("say \"hi\""),
                             QStringLiteral("<a>"), QStringLiteral("a|b"), QStringLiteral("tab\there"),
                             QStringLiteral("."), QStringLiteral(".."), QStringLiteral("   "),
                             QStringLiteral("half ") + QChar(0xD83D) + QStringLiteral(" a pair")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const qsizetype shownBefore = boxes.Boxes().size();
        const Run run = MakePdf(name);
        EXPECT_TRUE(run.stayed);
        EXPECT_EQ(run.result, int(IDCANCEL));
        ASSERT_EQ(boxes.Boxes().size(), shownBefore + 1);
        const auto& box = boxes.Boxes().back();
        EXPECT_EQ(box.caption, QStringLiteral("Vellumo"));
        EXPECT_EQ(box.style, 0x30u);
        // An empty name gets its own message; for any other name the text is whatever
        // PdfNameProblem gives, so that function must report every one of these.
        if (name.isEmpty())
            EXPECT_EQ(box.text, QStringLiteral("Please specify a PDF name!"));
        else
            EXPECT_EQ(box.text, CDlgMakePDF::PdfNameProblem(name));
    }
    // Three dots, dots inside a name, a non-ASCII letter and outer spaces are all accepted.
    for (const QString& name : {QStringLiteral("..."), QStringLiteral("Invoice 12.2024 (copy)"),
                               QStringLiteral("Rechnung M\u00e4rz"), QStringLiteral(" spaced ")})
        EXPECT_TRUE(CDlgMakePDF::PdfNameProblem(name).isEmpty()) << "a file can hold " << name.toStdString();
    // No PDF and the page kept: every refusal stopped before writing, even though removal was
    // stored on.
    EXPECT_TRUE(PdfFilesIn(kMyDocuments).isEmpty());
    EXPECT_EQ(GetPageList()->GetCount(), 1);
}

// After a written file the chosen actions run in their fixed order: open the
// PDF, open its folder, remove the pages (and their JPEGs), e-mail it.
TEST_F(MakePdfScreenTest, AfterActionsRunInOrderAndOnlyThoseChosen)
{
    // events records what happened in order: "removed" from the session signal, "send to" from the
    // Send To screen, and "document" or "folder" from the shell. The result is IDOK only where
    // removal was chosen, and with viewerStarts false both opens are still attempted.
    const struct {
        const char* label;
        Options options;
        bool viewerStarts;
        QStringList events;
        int result;
    } cases[] = {
        // The viewer and the folder open after the mail screens, which so stay in front.
        {"all four", {true, true, true, true}, true,
         {"removed", "send to", "document", "folder"}, IDOK},
        {"viewer and file manager missing", {true, false, true, false}, false, {"document", "folder"}, IDCANCEL},
        {"view only", {.view = true}, true, {"document"}, IDCANCEL},
        {"folder and mail", {.mail = true, .folder = true}, true, {"send to", "folder"}, IDCANCEL},
        {"remove only", {.remove = true}, true, {"removed"}, IDOK},
        {"none", {}, true, {}, IDCANCEL},
    };
    const QString folder = QStringLiteral("\\My Documents\\Vellumo");
    // The pages' removal as the main screen hears of it.
    QStringList* heard = nullptr;
    // CurrentChanged with 0 is taken as the pages being removed. heard is null outside MakePdf, so
    // the Clear at the start of each run is not recorded.
    QObject::connect(&Session(), &PageSession::CurrentChanged, [&heard](int n) {
        if (n == 0 && heard)
            *heard << "removed";
    });
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString name = QStringLiteral("run%1").arg(++n);
        const QString pdf = folder + u'\\' + name + QStringLiteral(".pdf");
        // The page list is cleared first, so each run starts with just the two photos below.
        Session().Clear(true);
        // Two photos of different shapes, so each PDF has two pages.
        const QString photos[] = {AddPhoto(QStringLiteral("Temp0.jpg"), 64, 48, QStringLiteral("note")),
                                  AddPhoto(QStringLiteral("Temp1.jpg"), 48, 64)};
        StoreSettings(folder, c.options);

        QStringList events;
        test::ShellOpenRecorder shell;
        shell.SetAnswer(c.viewerStarts);
        shell.SetListener([&](const test::ShellOpenRecorder::Request& request) {
            const bool document = request.kind == ShellOpenKind::Document;
            events << (document ? "document" : "folder");
            // A document request names the PDF and a folder request names the store folder, both
            // as host paths, and each comes only after the file exists.
            EXPECT_EQ(request.hostPath, device.Host(document ? pdf : folder));
            EXPECT_TRUE(QFile::exists(device.Host(pdf))) << "opened once written";
        });
        heard = &events;
        // Cancels Send To, so nothing is mailed; when removal was chosen, the pages and their
        // JPEGs must already be gone by the time this screen shows.
        WhenModal<CMailSendToDlg> sendTo([&](CMailSendToDlg* dlg) {
            events << "send to";
            EXPECT_EQ(dlg->m_strAttachment, pdf);
            EXPECT_TRUE(QFile::exists(device.Host(pdf)));
            if (c.options.remove) {
                EXPECT_EQ(GetPageList()->GetCount(), 0) << "the pages are gone before the Send To screen opens";
                for (const QString& photo : photos)
                    EXPECT_FALSE(QFile::exists(device.Host(photo)));
            }
            dlg->SendCommand(ID_SENDTO_CANCEL);
        });

        const Run run = MakePdf(name);
        // Cleared right after the run, so later CurrentChanged signals are not recorded.
        heard = nullptr;
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(run.result, c.result);
        EXPECT_EQ(run.pdfPath, pdf);
        ASSERT_TRUE(QFile::exists(device.Host(pdf)));
        EXPECT_EQ(test::WrittenPdf(device.Host(pdf)).pages.size(), 2u) << "removing the pages leaves the PDF whole";
        for (const QString& photo : photos)
            EXPECT_EQ(QFile::exists(device.Host(photo)), !c.options.remove);
        // The page count follows the removal choice: 0 when removed, 2 otherwise.
        EXPECT_EQ(GetPageList()->GetCount(), c.options.remove ? 0 : 2);
    }
}

// With nothing ticked to open, the user learns where the PDF went and may open
// it or its folder from there; a viewer or file manager that cannot start is told.
TEST_F(MakePdfScreenTest, WithNothingToOpenItSaysWhereThePdfWentAndOpensItOnRequest)
{
    const QString folder = QStringLiteral("\\My Documents\\Vellumo");
    // answer is the button the recorded message box returns; desktopStarts is what the shell
    // recorder reports back.
    const struct {
        const char* label;
        int answer;
        bool desktopStarts;
        QStringList opened;
        QString told;  // the box after the first, empty for none
    } cases[] = {
        {"open", IDOPEN, true, {"document"}, {}},
        {"show in folder", IDFOLDER, true, {"folder"}, {}},
        {"ok", IDOK, true, {}, {}},
        {"no viewer", IDOPEN, false, {"document"}, QStringLiteral("No program to show PDF files could be started.")},
        {"no file manager", IDFOLDER, false, {"folder"}, QStringLiteral("No file manager could be started to show")},
    };
    AddPhoto(QStringLiteral("Temp0.jpg"));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Nothing ticked, so the screen shows the box that says where the PDF went.
        StoreSettings(folder, {});
        const QString name = QStringLiteral("told%1").arg(++n);
        test::ShellOpenRecorder shell;
        shell.SetAnswer(c.desktopStarts);
        QStringList opened;
        shell.SetListener([&](const test::ShellOpenRecorder::Request& request) {
            opened << (request.kind == ShellOpenKind::Document ? "document" : "folder");
        });
        const qsizetype before = boxes.Boxes().size();
        // The answer is set before MakePdf, so the first box returns it and the open chosen from
        // there follows.
        boxes.Answer(c.answer);
        MakePdf(name);
        ASSERT_GT(boxes.Boxes().size(), before);
        // The first new box names the PDF by its host path.
        EXPECT_EQ(boxes.Boxes()[before].text,
                  QStringLiteral("The PDF is written: ") + device.Host(folder + u'\\' + name + QStringLiteral(".pdf")));
        EXPECT_EQ(boxes.Boxes()[before].style, unsigned(MB_OPENFOLDEROK | MB_ICONINFORMATION));
        EXPECT_EQ(opened, c.opened);
        if (c.told.isEmpty()) {
            EXPECT_EQ(boxes.Boxes().size(), before + 1);
        } else {
            ASSERT_EQ(boxes.Boxes().size(), before + 2);
            // Only the start is compared, as the message goes on after it.
            EXPECT_TRUE(boxes.Boxes().last().text.startsWith(c.told)) << boxes.Boxes().last().text.toStdString();
        }
    }
}

TEST_F(MakePdfScreenTest, FailedBuildRunsNoAfterActionAndEndsWithCancel)
{
    AddPhoto(QStringLiteral("Temp0.jpg"));
    // Temp1.jpg is added and then its file deleted, so building fails on the second page.
    ASSERT_TRUE(QFile::remove(device.Host(AddPhoto(QStringLiteral("Temp1.jpg")))));
    // All four actions are chosen, so any after action that ran would show.
    StoreSettings(kMyDocuments, {true, true, true, true});
    test::ShellOpenRecorder shell;
    // Cancels Send To should it ever open; Ran must stay false.
    WhenModal<CMailSendToDlg> sendTo([](CMailSendToDlg* dlg) { dlg->SendCommand(ID_SENDTO_CANCEL); });

    const Run run = MakePdf(QStringLiteral("broken"));

    EXPECT_EQ(run.result, int(IDCANCEL));
    EXPECT_FALSE(run.stayed);
    EXPECT_TRUE(shell.Requests().isEmpty());
    EXPECT_FALSE(sendTo.Ran());
    // Both pages are kept, even though removal was chosen.
    EXPECT_EQ(GetPageList()->GetCount(), 2);
    EXPECT_TRUE(PdfFilesIn(kMyDocuments).isEmpty());
    ASSERT_EQ(boxes.Boxes().size(), 1) << "the progress screen says which photo";
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("Temp1.jpg")));
}

TEST_F(MakePdfScreenTest, ClickedOptionIsStoredAtOnceAndKeptAfterCancel)
{
    // View off, mail on, folder off, remove on; clicking each box once below flips every one.
    StoreSettings(kMyDocuments, {.view = false, .mail = true, .folder = false, .remove = true});
    {
        CDlgMakePDF dlg(Session());
        test::ModalDriver driver([&](QWidget*) {
            dlg.ResizeClient(QSize(240, 268));
            // Clicked near the left edge, at half the box's height.
            for (QCheckBox* box : {dlg.m_chkViewPdf, dlg.m_chkSendByEmail, dlg.m_chkOpenFolder, dlg.m_chkRemovePages})
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            // Read from storage while the screen is still open, so each click must already have
            // been saved.
            const CPDFSettings stored = Stored();
            EXPECT_TRUE(stored.m_bIfOpenPDF);
            EXPECT_FALSE(stored.m_bIfSendByEmail);
            EXPECT_TRUE(stored.m_bIfOpenPDFStoreFolder);
            EXPECT_FALSE(stored.m_bClearPhotos);
            // The screen's own flags follow the clicks too.
            EXPECT_TRUE(dlg.m_bViewPdf && !dlg.m_bSendByEmail && dlg.m_bOpenStoreFolder && !dlg.m_bRemovePages);
            dlg.MenuBar()->PressLeft();
        });
        EXPECT_EQ(dlg.DoModal(), int(IDCANCEL));
    }
    // A second screen opens after ReleasePDFSettings and shows the same four states, so Cancel did
    // not undo the clicks.
    ReleasePDFSettings();
    CDlgMakePDF again(Session());
    test::ModalDriver driver([&](QWidget*) {
        EXPECT_TRUE(again.m_chkViewPdf->isChecked());
        EXPECT_FALSE(again.m_chkSendByEmail->isChecked());
        EXPECT_TRUE(again.m_chkOpenFolder->isChecked());
        EXPECT_FALSE(again.m_chkRemovePages->isChecked());
        again.MenuBar()->PressLeft();
    });
    EXPECT_EQ(again.DoModal(), int(IDCANCEL));
}

// The screen as painted, with the rectangles its layout computed.
class MakePdfLayoutTest : public MakePdfScreenTest {
protected:
    // Runs the screen at a client size and hands it to `check` while it shows.
    void WithScreen(QSize client, const std::function<void(CDlgMakePDF&)>& check)
    {
        // A long store folder, so the folder text is long in every layout.
        StoreSettings(QStringLiteral("\\My Documents\\A rather long folder name\\Scans"));
        CDlgMakePDF dlg(Session());
        test::ModalDriver driver([&](QWidget*) {
            dlg.ResizeClient(client);
            // Focus is moved off the name box before the checks grab any pictures.
            dlg.m_editPdfName->clearFocus();
            check(dlg);
            dlg.MenuBar()->PressLeft();
        });
        dlg.DoModal();
    }
    static std::vector<Rect> Rects(CDlgMakePDF& dlg)
    {
        // Twelve rectangles in a fixed order, so index i names the same item in two calls.
        return {dlg.m_rcOutputHeading, dlg.m_rcOutputLine, dlg.m_rcNameLabel, dlg.m_rcName,
                dlg.m_rcFolderLabel, dlg.m_rcFolder, dlg.m_rcOptionsHeading, dlg.m_rcOptionsLine,
                dlg.m_rcViewPdf, dlg.m_rcSendByEmail, dlg.m_rcOpenFolder, dlg.m_rcRemovePages};
    }
    static std::vector<QWidget*> Controls(CDlgMakePDF& dlg)
    {
        // The five widgets placed from those rectangles, also in a fixed order.
        return {dlg.m_editPdfName, dlg.m_chkViewPdf, dlg.m_chkSendByEmail, dlg.m_chkOpenFolder, dlg.m_chkRemovePages};
    }
    static bool HasWhite(const QImage& image, const Rect& r)
    {
        // Clamps the rectangle to the image, treats right and bottom as exclusive, and stops at
        // the first pure white pixel.
        for (int y = std::max(0, r.top); y < std::min(r.bottom, image.height()); ++y)
            for (int x = std::max(0, r.left); x < std::min(r.right, image.width()); ++x)
                if (image.pixelColor(x, y) == Qt::white)
                    return true;
        return false;
    }
};

TEST_F(MakePdfLayoutTest, DrawsHeadingsLabelsAndLinesOnTheSkin)
{
    for (const QSize client : {QSize(240, 268), QSize(480, 640)}) {
        SCOPED_TRACE(client.width());
        WithScreen(client, [&](CDlgMakePDF& dlg) {
            const QImage image = dlg.grab(QRect(0, 0, client.width(), client.height())).toImage();
            // At both sizes the whole content fits, so the scroll bar is hidden.
            EXPECT_TRUE(dlg.m_wndVScroll->isHidden()) << "everything fits";
            EXPECT_EQ(dlg.m_rcNameLabel.right, dlg.m_rcName.left);
            // The name box ends ClassifyScreenSize(width, height) / 3 pixels short of the client's
            // right edge.
            EXPECT_EQ(dlg.m_rcName.right, client.width() - ClassifyScreenSize(client.width(), client.height()) / 3);
            EXPECT_EQ(dlg.m_editPdfName->geometry(), dlg.m_rcName.ToQRect());
            EXPECT_EQ(dlg.m_chkRemovePages->geometry(), dlg.m_rcRemovePages.ToQRect());
            // The bottom right corner shows the background colour, the same colour checked just
            // right of and below each line.
            EXPECT_EQ(image.pixelColor(client.width() - 2, client.height() - 2), QColor(88, 86, 86));
            for (const Rect* band : {&dlg.m_rcOutputLine, &dlg.m_rcOptionsLine}) {
                // Each line is one pixel tall and drawn in a lighter colour from left up to right
                // - 1.
                EXPECT_EQ(image.pixelColor(band->left, band->top), QColor(143, 139, 139));
                EXPECT_EQ(image.pixelColor(band->right - 1, band->top), QColor(143, 139, 139));
                EXPECT_EQ(image.pixelColor(band->right, band->top), QColor(88, 86, 86));
                EXPECT_EQ(image.pixelColor(band->left, band->top + 1), QColor(88, 86, 86));
            }
            // Every heading, label and the folder text contains white pixels, so each one was
            // drawn.
            for (const Rect& text : {dlg.m_rcOutputHeading, dlg.m_rcOptionsHeading, dlg.m_rcNameLabel,
                                     dlg.m_rcFolderLabel, dlg.m_rcFolder})
                EXPECT_TRUE(HasWhite(image, text));
        });
    }
}

TEST_F(MakePdfLayoutTest, LabelsAreNeverCutAtAnySize)
{
    for (const QSize client : {QSize(240, 268), QSize(240, 320), QSize(480, 640), QSize(640, 480), QSize(800, 600)}) {
        // Width and height in one number, such as 240320, so each size gives its own trace.
        SCOPED_TRACE(client.width() * 1000 + client.height());
        WithScreen(client, [&](CDlgMakePDF& dlg) {
            const QFontMetrics metrics(dlg.font());
            EXPECT_GE(dlg.m_rcNameLabel.Width(), metrics.horizontalAdvance(QStringLiteral("PDF name:")));
            EXPECT_GE(dlg.m_rcFolderLabel.Width(), metrics.horizontalAdvance(QStringLiteral("Save to:")));
            EXPECT_EQ(dlg.m_rcNameLabel.right, dlg.m_rcName.left) << "the edit box starts where the label ends";
            EXPECT_EQ(dlg.m_rcFolderLabel.right, dlg.m_rcFolder.left);
        });
    }
}

TEST_F(MakePdfLayoutTest, OneScrollLineMovesEveryTextAndControlByOnePixel)
{
    // Only 150 high, so the content no longer fits and the scroll bar shows.
    const QSize client(240, 150);
    WithScreen(client, [&](CDlgMakePDF& dlg) {
        ASSERT_TRUE(dlg.m_wndVScroll->isVisible()) << "the content is taller than the window";
        // The usable width leaves out the scroll bar, and the right margin is measured from there.
        const int W = client.width() - dlg.m_wndVScroll->width();
        EXPECT_EQ(dlg.m_rcOutputHeading.right, W - ClassifyScreenSize(W, client.height()) / 3);
        // The range starts at 1 and ends one line below the last check box, the page is the whole
        // client height, and the position starts at 1.
        EXPECT_EQ(dlg.m_siVert.nMin, 1);
        EXPECT_EQ(dlg.m_siVert.nMax, dlg.m_rcRemovePages.bottom + GetLineHeight(&dlg));
        EXPECT_EQ(dlg.m_siVert.nPage, client.height());
        EXPECT_EQ(dlg.m_nScrollPos, 1);

        const std::vector<Rect> rects = Rects(dlg);
        std::vector<QRect> places;
        for (QWidget* control : Controls(dlg))
            places.push_back(control->geometry());
        const QImage before = dlg.grab(QRect(0, 0, W, client.height())).toImage();

        // A single line step, as one click on the bar's arrow would give.
        dlg.m_wndVScroll->triggerAction(QAbstractSlider::SliderSingleStepAdd);

        EXPECT_EQ(dlg.m_nScrollPos, 2);
        EXPECT_EQ(dlg.m_wndVScroll->value(), 2) << "the bar shows the position";
        const std::vector<Rect> moved = Rects(dlg);
        // Every rectangle moves up by one pixel, and its left edge stays put.
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(moved[i].top, rects[i].top - 1) << i;
            EXPECT_EQ(moved[i].bottom, rects[i].bottom - 1) << i;
            EXPECT_EQ(moved[i].left, rects[i].left) << i;
        }
        for (size_t i = 0; i < places.size(); ++i)
            EXPECT_EQ(Controls(dlg)[i]->geometry(), places[i].translated(0, -1)) << i;
        const QImage after = dlg.grab(QRect(0, 0, W, client.height())).toImage();
        int differing = 0;
        // Row y after the step must equal row y + 1 before it; the last row is skipped because new
        // content comes in there.
        for (int y = 0; y + 1 < client.height(); ++y)
            for (int x = 0; x < W; ++x)
                differing += after.pixel(x, y) != before.pixel(x, y + 1);
        EXPECT_EQ(differing, 0) << "the whole picture moved up one row";
    });
}

TEST_F(MakePdfLayoutTest, ScrollCodesMoveWithinTheRange)
{
    WithScreen(QSize(240, 150), [&](CDlgMakePDF& dlg) {
        const int page = dlg.m_siVert.nPage;
        // last is the highest position that still fills a page; for example nMax 300 and page 150
        // give 151.
        const int last = dlg.m_siVert.nMax - page + 1;
        ASSERT_GT(last, 3);
        // THUMBPOSITION after THUMBTRACK keeps 3 although its thumb value says 1, and ENDSCROLL
        // changes nothing. LINEDOWN at last stays at last, and thumb values outside the range are
        // clamped to 1 or last.
        const struct {
            int code;
            int thumb;
            int expected;
        } steps[] = {
            {SB_LINEUP, 0, 1},           {SB_LINEDOWN, 0, 2},
            {SB_THUMBTRACK, 3, 3},       {SB_THUMBPOSITION, 1, 3},
            {SB_ENDSCROLL, 0, 3},        {SB_PAGEDOWN, 0, std::min(3 + page, last)},
            {SB_BOTTOM, 0, last},        {SB_LINEDOWN, 0, last},
            {SB_THUMBTRACK, last + 50, last}, {SB_THUMBTRACK, -7, 1},
            {SB_BOTTOM, 0, last},
            {SB_PAGEUP, 0, std::max(last - page, 1)}, {SB_TOP, 0, 1},
        };
        const int headingTop = dlg.m_rcOutputHeading.top;
        for (const auto& step : steps) {
            SCOPED_TRACE(step.code);
            dlg.OnVScroll(step.code, step.thumb);
            EXPECT_EQ(dlg.m_nScrollPos, step.expected);
            // Position p moves the heading up by p - 1 from where it stood at position 1.
            EXPECT_EQ(dlg.m_rcOutputHeading.top, headingTop - (step.expected - 1));
            // The check box widget follows its rectangle after every step.
            EXPECT_EQ(dlg.m_chkRemovePages->y(), dlg.m_rcRemovePages.top);
        }
    });
}

} // namespace
