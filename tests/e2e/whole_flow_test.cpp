// The program as a user meets it: scan, annotate, delete, restart, make a PDF,
// mail it; and a killed program that keeps its last page.
#include "app/main_scan_dlg.h"
#include "mail/mail_send_to_dlg.h"
#include "mail/select_account_dlg.h"
#include "pages/dlg_image_note.h"
#include "pages/dlg_scan_page.h"
#include "pages/page_list.h"
#include "pdf/dlg_make_pdf.h"
#include "platform/folder_camera.h"
#include "platform/soft_key_bar.h"
#include "res/resource_ids.h"
#include "settings/registry_values.h"
#include "tests/support/gui_wait.h"
#include "tests/support/mail_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/paper_points.h"
#include "tests/support/temp_device.h"
#include "tests/support/written_pdf.h"
#include "tests/support/main_screen_probe.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace vellumo;
using test::Seen;
using test::ModalDriver;

namespace {

const QString kGeneral = QStringLiteral("software\\Vellumo\\GeneralSettings");
const char* const kRootVariable = "VELLUMO_E2E_ROOT";
const QString kNote = QStringLiteral("R&D ~ 50% off: see\nthe second line");

QPoint Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void Tap(QWidget* screen, const Rect& rect) { QTest::mouseClick(screen, Qt::LeftButton, {}, Centre(rect)); }

// The right soft key, pressed with the pen.
void PressRightSoftKey(CDialogBase* screen)
{
    SoftKeyBar* bar = screen->MenuBar();
    ASSERT_TRUE(bar);
    QWidget* key = bar->childAt(bar->width() * 3 / 4, bar->height() / 2);
    ASSERT_TRUE(key);
    QTest::mouseClick(key, Qt::LeftButton, {}, QPoint(key->width() / 2, key->height() / 2));
}

class WholeFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The camera's folder: the first three sample photographs the build makes.
        const QDir samples(QStringLiteral(VELLUMO_SAMPLES_DIR));
        const QStringList photos = samples.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
        ASSERT_GE(photos.size(), 3) << "no sample photographs in " VELLUMO_SAMPLES_DIR
                                       " (the build's samples target makes them)";
        for (int i = 0; i < 3; ++i) {
            const QString target = cameraFolder.filePath(QStringLiteral("shot%1.jpg").arg(i));
            ASSERT_TRUE(QFile::copy(samples.filePath(photos[i]), target)) << target.toStdString();
            sizes << QImageReader(target).size();
        }
        SetCamera(std::make_unique<FolderCamera>(cameraFolder.path()));
    }
    void TearDown() override { SetCamera(nullptr); }

    // Starts the program's main screen, runs `steps` inside its modal loop, and
    // ends it the way a user does (Ctrl+Q).
    void RunProgram(const std::function<void(CMainScanDlg&)>& steps)
    {
        CMainScanDlg dlg;
        dlg.resize(240, 268 + SoftKeyBar::PreferredHeight(&dlg));
        QTimer::singleShot(0, &dlg, [&] {
            steps(dlg);
            QTest::keyClick(&dlg, Qt::Key_Q, Qt::ControlModifier);
        });
        dlg.DoModal();
    }

    // Scan Page, through the camera tip's OK, until the page is straightened.
    void Scan(CMainScanDlg& dlg)
    {
        ModalDriver tip([](QWidget* modal) {
            auto* screen = ModalDriver::As<CDlgScanPage>(modal);
            ASSERT_TRUE(screen);
            Tap(screen, screen->m_bmpButtons.m_rcRight);
        });
        Tap(&dlg, Seen(dlg).m_rcScan());
        EXPECT_TRUE(tip.Ran());
        ASSERT_EVENTUALLY(Seen(dlg).Jobs().Pending() == 0);
    }

    // A fresh root, or the one a parent test process hands over.
    std::unique_ptr<test::TempDevice> device = std::make_unique<test::TempDevice>(qEnvironmentVariable(kRootVariable));
    test::MessageBoxRecorder boxes;
    QTemporaryDir cameraFolder;
    QList<QSize> sizes;
};

TEST_F(WholeFlowTest, ScanAnnotateRestartMakeAndMailThePdf)
{
    // 1. Three pages; a note on page 2; page 3 deleted.
    QList<QSize> pageSizes;
    RunProgram([&](CMainScanDlg& dlg) {
        for (int i = 0; i < 3; ++i)
            Scan(dlg);
        ASSERT_EQ(Seen(dlg).Session().Count(), 3);
        // Each page was cut out of its photo as it came; the photo stays for an undo.
        for (int n = 1; n <= 3; ++n) {
            PageRecord page;
            ASSERT_TRUE(Seen(dlg).Session().Pages()->GetPage(n, page));
            EXPECT_EQ(page.strOriginalPath, QStringLiteral("\\Pages\\Temp%1.jpg").arg(n - 1));
            EXPECT_EQ(page.strPath, QStringLiteral("\\Pages\\Temp%1_straight.jpg").arg(n - 1));
            const QSize straight = QImageReader(device->Host(page.strPath)).size();
            EXPECT_LT(straight.width() * straight.height(), sizes[n - 1].width() * sizes[n - 1].height() * 3 / 4);
            pageSizes << straight;
        }
        Tap(&dlg, Seen(dlg).m_rcPrev());
        ASSERT_EQ(Seen(dlg).Session().Current(), 2);
        Tap(&dlg, Seen(dlg).m_rcNote());
        ASSERT_EVENTUALLY(Seen(dlg).m_pNoteDlg() && Seen(dlg).m_pNoteDlg()->isVisible());
        QPlainTextEdit* edit = Seen(dlg).m_pNoteDlg()->m_editNote;
        const QStringList lines = kNote.split(u'\n');
        QTest::keyClicks(edit, lines[0]);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, lines[1]);
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        ASSERT_EVENTUALLY(!Seen(dlg).m_pNoteDlg());
        EXPECT_TRUE(Seen(dlg).Session().HasNote());
        Tap(&dlg, Seen(dlg).m_rcNext());
        boxes.Answer(IDYES);
        Tap(&dlg, Seen(dlg).m_rcDelete());
        EXPECT_EQ(Seen(dlg).Session().Count(), 2);
    });
    for (const char* gone : {"\\Pages\\Temp2.jpg", "\\Pages\\Temp2_straight.jpg"})
        EXPECT_FALSE(QFile::exists(device->Host(QLatin1String(gone)))) << gone;

    // 2. A new start brings the two pages and the note back.
    device->ReopenRegistry();
    QString pdfPath;
    RunProgram([&](CMainScanDlg& dlg) {
        ASSERT_EQ(Seen(dlg).Session().Count(), 2);
        Tap(&dlg, Seen(dlg).m_rcNext());
        EXPECT_EQ(Seen(dlg).Session().CurrentPage().strNote, kNote);

        // 3. Make PDF with "Send PDF via email" and "Remove scanned pages", sent from the default account.
        ModalDriver makePdf([&](QWidget* modal) {
            auto* screen = ModalDriver::As<CDlgMakePDF>(modal);
            ASSERT_TRUE(screen);
            if (!screen->m_chkSendByEmail->isChecked())
                QTest::mouseClick(screen->m_chkSendByEmail, Qt::LeftButton, {}, QPoint(8, screen->m_chkSendByEmail->height() / 2));
            ASSERT_TRUE(screen->m_chkRemovePages->isChecked());
            ASSERT_TRUE(screen->m_chkSendByEmail->isChecked());
            // After the PDF is written the Send To screen opens.
            ModalDriver sendTo(ModalDriver::Is<CMailSendToDlg>, [&](QWidget* modal) {
                auto* screen = ModalDriver::As<CMailSendToDlg>(modal);
                ASSERT_TRUE(screen);
                auto* to = qobject_cast<QLineEdit*>(screen->GetDlgItem(IDC_EDIT_TO));
                ASSERT_TRUE(to);
                QTest::keyClicks(to, QStringLiteral("reader@example.com"));
                ModalDriver accounts([](QWidget* modal) {
                    auto* select = ModalDriver::As<CSelectAccountDlg>(modal);
                    ASSERT_TRUE(select);
                    Tap(select, select->m_buttons.m_rcRight);
                });
                PressRightSoftKey(screen);
            }, 240000);  // the pages are read first, at the lowest priority: slowly on a busy machine
            PressRightSoftKey(screen);
            EXPECT_TRUE(sendTo.Ran());
            pdfPath = device->Host(screen->m_strPdfPath);
        });
        Tap(&dlg, Seen(dlg).m_rcMakePDF());
        EXPECT_TRUE(makePdf.Ran());
        // 4. The main screen is empty again.
        EXPECT_EQ(Seen(dlg).Session().Count(), 0);
        EXPECT_FALSE(Seen(dlg).m_hShownBitmap());
        EXPECT_FALSE(Seen(dlg).Session().HasPages());
    });

    // 4. The PDF: two upright sheets of the locale's paper holding the straightened
    // pages, the note exactly as typed.
    ASSERT_TRUE(QFile::exists(pdfPath)) << pdfPath.toStdString();
    const test::WrittenPdf pdf(pdfPath);
    ASSERT_EQ(pdf.pages.size(), 2u);
    const QSizeF paper = test::LocalePaperPoints();
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(pageSizes[i].width(), pageSizes[i].height());
        EXPECT_NEAR(pdf.pages[i].mediaBox[2], paper.width(), 0.01);
        EXPECT_NEAR(pdf.pages[i].mediaBox[3], paper.height(), 0.01);
        EXPECT_EQ(QSize(pdf.pages[i].imageWidth, pdf.pages[i].imageHeight), pageSizes[i]);
    }
    EXPECT_TRUE(pdf.pages[0].notes.empty());
    ASSERT_EQ(pdf.pages[1].notes.size(), 1u);
    EXPECT_EQ(pdf.pages[1].notes[0].contents, kNote);

    // The outbox message: one recipient, the PDF attached byte for byte.
    const QString outbox = test::StoreFolder(*device, QStringLiteral("Local Mail"));
    const QStringList messages = test::FilesIn(outbox, "new");
    ASSERT_EQ(messages.size(), 1);
    const test::ParsedMail mail = test::ParseMail(outbox + QStringLiteral("/new/") + messages[0]);
    EXPECT_EQ(mail.to, QStringList({QStringLiteral("reader@example.com")}));
    ASSERT_EQ(mail.attachments.size(), 1u);
    QFile written(pdfPath);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(mail.attachments[0].bytes, written.readAll());
    ASSERT_GE(boxes.Boxes().size(), 2);
    EXPECT_TRUE(boxes.Boxes().at(boxes.Boxes().size() - 2).text.startsWith(
        QStringLiteral("This email has been put into the outbox of")));
    EXPECT_EQ(boxes.Boxes().last().text, QStringLiteral("The PDF is written: ") + pdfPath)
        << "after the mail, where the PDF is";

    // The photos and what was made of them are gone, the user's documents hold
    // only the PDF, and the registry keeps no page.
    EXPECT_EQ(QDir(device->Host(QStringLiteral("\\Pages"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(device->Host(QStringLiteral("\\My Documents"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(pdfPath).fileName()});
    device->ReopenRegistry();
    EXPECT_EQ(RegReadMultiString(kGeneral, QStringLiteral("ScanPages"), QStringLiteral("<none>")), QString());
}

// Run only by the next test, in a process of its own: scans, then dies by SIGKILL.
TEST_F(WholeFlowTest, DISABLED_ScanThenGetKilled)
{
    RunProgram([&](CMainScanDlg& dlg) {
        Scan(dlg);
        if (Seen(dlg).Session().Count() == 1)
            ::kill(::getpid(), SIGKILL);
    });
}

TEST_F(WholeFlowTest, AKilledProgramKeepsThePageJustScanned)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kRootVariable), device->Root());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=WholeFlowTest.DISABLED_ScanThenGetKilled")});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "not killed after its scan:\n"
                                                      << child.readAllStandardOutput().toStdString();

    device->ReopenRegistry();
    RunProgram([&](CMainScanDlg& dlg) {
        EXPECT_EQ(Seen(dlg).Session().Count(), 1);
        EXPECT_EQ(Seen(dlg).Session().CurrentPage().strPath, QStringLiteral("\\Pages\\Temp0_straight.jpg"));
        EXPECT_EQ(Seen(dlg).Session().CurrentPage().strOriginalPath, QStringLiteral("\\Pages\\Temp0.jpg"));
        EXPECT_TRUE(Seen(dlg).m_hShownBitmap());
    });
}

} // namespace
