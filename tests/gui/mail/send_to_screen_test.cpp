/*
 * Drives the Send To mail screen through its widgets and soft keys, then checks what it shows,
 * what it refuses and what reaches each account's outbox. Before each test the fixture writes a
 * 10000-byte PDF and an accounts file with two accounts. Open shows the screen modeless at a
 * client size and waits until it is active and sized. ModalDriver callbacks act for the user on
 * modal screens: the Send To screen itself under DoModal, and the account selection screen that
 * Send may open. Message boxes are read back from the fixture's boxes list, and sent mail through
 * Outbox and ParseMail.
 */
#include "mail/mail_send_to_dlg.h"
#include "mail/select_account_dlg.h"
#include "mail/send_problem.h"
#include "platform/soft_key_bar.h"
#include "res/resource_ids.h"
#include "settings/general_settings.h"
#include "tests/gui/mail/mail_screen_test.h"
#include "tests/support/gui_wait.h"
#include "tests/support/modal_driver.h"
#include "ui/screen_size_class.h"
#include "ui/skin_colors.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace vellumo;
using vellumo::test::ModalDriver;

namespace {

// Local Mail comes first and is the only account with Default=true. The selection test finds it
// preselected and moves down once to reach Work.
const QString kTwoAccounts = QStringLiteral("[Local Mail]\nAddress=me@host.example\nDefault=true\n"
                                            "[Work]\nAddress=work@vellumo.example\n");

// Integer midpoint used as a click point; the division truncates, so left 0 and right 81 give 40.
QPoint Center(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
// A text with the handset's line ends as an edit box and a mail reader show it.
QString Lines(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// pdf holds a device path, as device.Host(pdf) later turns it into the host file, and pdfBytes
// keeps the file's content for comparing the sent attachment.
class SendToScreenTest : public test::MailScreenTest {
protected:
    void SetUp() override
    {
        // The content is kept so the attachment in Work's outbox can be compared byte for byte.
        pdfBytes = test::BinaryBytes(10000);
        pdf = WritePdf(QStringLiteral("Scan 1.pdf"), pdfBytes);
        // Both accounts exist from the start of every test; tests that need a default sender store
        // it themselves with StoreOptions.
        test::WriteAccounts(device, kTwoAccounts.toUtf8());
    }

    // The screen shown modeless at a client size, its window active for the soft keys.
    std::unique_ptr<CMailSendToDlg> Open(QSize client = {240, 268})
    {
        auto dlg = std::make_unique<CMailSendToDlg>(pdf);
        // With no parent and no DoModal, the screen is modeless and the test keeps running while
        // it shows; tests that need the screen's result use DoModal instead.
        dlg->Create(nullptr);
        dlg->ResizeClient(client);
        // Soft keys act on the active window, so a screen that never became active would let later
        // key clicks land elsewhere.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        // The resize may take effect after the call returns, so the size is polled rather than
        // read once.
        WaitForClient(*dlg, client);
        return dlg;
    }
    static void WaitForClient(CDialogBase& dlg, QSize client)
    {
        // Width and height are waited for in turn; both must equal the requested client size.
        ASSERT_EVENTUALLY((dlg.ClientRect().Width()) == (client.width()));
        ASSERT_EVENTUALLY((dlg.ClientRect().Height()) == (client.height()));
    }
    // qobject_cast gives null if the id names a control that is not a QLineEdit.
    static QLineEdit* Edit(CDialogBase& dlg, int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)); }
    static QPlainTextEdit* Body(CDialogBase& dlg) { return qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(IDC_EDIT_BODY)); }
    static void TypeTo(CMailSendToDlg& dlg, const QString& text)
    {
        // Clearing first lets every case in a loop start from an empty To box.
        Edit(dlg, IDC_EDIT_TO)->clear();
        // keyClicks types one character at a time, as the user would, unlike the setText used in
        // TellsWhyItCannotSendAndSendsNothing.
        QTest::keyClicks(Edit(dlg, IDC_EDIT_TO), text);
    }
    // The soft keys are F1 and F2 and act on the active window.
    static void PressSoftKey(CMailSendToDlg& dlg, Qt::Key key)
    {
        // An earlier modal box or selection screen may have left another window active, so the
        // screen is activated again and waited for before the key goes to it.
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QTest::keyClick(&dlg, key);
    }
    // F2 is the right soft key, labelled Send; F1 is the left one, Cancel.
    static void PressSend(CMailSendToDlg& dlg) { PressSoftKey(dlg, Qt::Key_F2); }

    QByteArray pdfBytes;
    QString pdf;
};

TEST_F(SendToScreenTest, OpensWithTheFooterAndLaysOutFromTheSubjectLabel)
{
    // margin is the inset expected on every side for that client size.
    struct Case {
        QSize client;
        int margin;
    };
    // One size wide enough to show the whole attachment path, and two narrower ones that must
    // elide it.
    const Case cases[] = {{{240, 268}, 9}, {{480, 640}, 14}, {{150, 200}, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client.width());
        auto dlg = Open(c.client);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Send To"));
        EXPECT_EQ(Edit(*dlg, IDC_EDIT_TO)->text(), QString());
        EXPECT_EQ(Edit(*dlg, IDC_EDIT_SUBJECT)->text(), QString());
        const QLabel* attachment = qobject_cast<QLabel*>(dlg->GetDlgItem(IDC_STATIC_ATTACHMENT));
        // The desktop's path on screen; the device's in the request.
        EXPECT_EQ(attachment->toolTip(), Device().ShownPath(pdf));
        // m_strAttachment keeps the path as given, while the label and its tooltip show the
        // desktop form.
        EXPECT_EQ(dlg->m_strAttachment, pdf);
        // At 480 wide or more the full path fits. Below that the text starts with an ellipsis and
        // still ends in .pdf, so the cut falls on the start of the path.
        if (c.client.width() >= 480)
            EXPECT_EQ(attachment->text(), Device().ShownPath(pdf));
        else
            EXPECT_TRUE(attachment->text().startsWith(QChar(0x2026)) && attachment->text().endsWith(QStringLiteral(".pdf")))
                << "the end of the path stays in view: " << attachment->text().toStdString();
        EXPECT_EQ(Body(*dlg)->toPlainText(), Lines(CMailSendToDlg::BodyFooter())) << "the footer, LF for CR LF";
        // Fatal here so that the Menu calls below never run on a null menu bar.
        ASSERT_NE(dlg->MenuBar(), nullptr);
        EXPECT_EQ(dlg->MenuBar()->Menu().left.text, QStringLiteral("Cancel"));
        EXPECT_EQ(dlg->MenuBar()->Menu().right.text, QStringLiteral("Send"));

        // Layout is derived from the font. L, the label column, is the width plus the height of
        // "Subject:". g is half that height, and R is the height the To edit actually got.
        const int W = c.client.width(), H = c.client.height(), m = c.margin;
        const QSize subject = QFontMetrics(dlg->font()).size(Qt::TextSingleLine, QStringLiteral("Subject:"));
        const int L = subject.width() + subject.height(), g = subject.height() / 2;
        const int R = Edit(*dlg, IDC_EDIT_TO)->height();
        // Rows start at m, t2 = m + R + g and t3 = t2 + R + g; with m 9, R 20 and g 7 that is 9,
        // 36 and 63.
        const int t2 = m + R + g, t3 = t2 + R + g;
        // The attachment label is one g taller than a row. The body begins g below it, at t3 + R +
        // 2g, and reaches the bottom margin.
        const std::pair<int, Rect> expected[] = {
            {IDC_STATIC_TO, {m, m, m + L, m + R}},
            {IDC_EDIT_TO, {m + L, m, W - m, m + R}},
            {IDC_STATIC_SUBJECT, {m, t2, m + L, t2 + R}},
            {IDC_EDIT_SUBJECT, {m + L, t2, W - m, t2 + R}},
            {IDC_STATIC_ATTACH, {m, t3, m + L, t3 + R}},
            {IDC_STATIC_ATTACHMENT, {m + L, t3, W - m, t3 + R + g}},
            {IDC_EDIT_BODY, {m, t3 + R + 2 * g, W - m, H - m}},
        };
        for (const auto& [id, rect] : expected)
            EXPECT_EQ(Rect::FromQRect(dlg->GetDlgItem(id)->geometry()), rect) << "control " << id;
        // expected[6] is the body row, so the stored body rectangle must match where the edit
        // really sits.
        EXPECT_EQ(dlg->m_rcBody, expected[6].second);
        const QImage shot = dlg->grab().toImage();
        // Half the margin from the left, at mid-height, lies left of every control, so only the
        // skin background can show there.
        EXPECT_EQ(shot.pixel(m / 2, H / 2), SkinBackgroundColor().rgb());
        // Destroyed after each case so the next Open builds a fresh screen.
        dlg->DestroyWindow();
    }
}

TEST_F(SendToScreenTest, ChecksTheToTextBeforeSending)
{
    // Empty and Invalid also index messages[]; Asks means no box, and the selection screen opens
    // instead.
    enum Outcome { Empty, Invalid, Asks };
    struct Case {
        const char* to;
        Outcome outcome;
    };
    const Case cases[] = {
        {"", Empty},        {"@vellumo.example", Invalid}, {"nobody", Invalid},
        {"a@", Asks},       {"a@b.c;d@e.f", Asks},         {" x @", Asks},
        {"\"Mueller, Zoe\" <zoe@example.com>", Asks},
        {"a@b.c, nobody", Invalid},                        // every entry must be an address
        {"Zoe <zoe>", Invalid},
    };
    const QString messages[] = {
        QStringLiteral("Please type an address in the To box."),
        CMailSendToDlg::InvalidAddressText(),
    };
    // One screen serves all cases: TypeTo clears the To box between them, and each selection
    // screen is cancelled, so the screen stays open throughout.
    auto dlg = Open();
    for (const Case& c : cases) {
        const QString to = QString::fromUtf8(c.to);
        SCOPED_TRACE(c.to);
        TypeTo(*dlg, to);
        QString askedTo;
        // Armed before Send so it catches the selection screen if it opens. It records the To text
        // handed over and clicks the left button, which cancels.
        ModalDriver selection([&](QWidget* w) {
            auto* select = ModalDriver::As<CSelectAccountDlg>(w);
            ASSERT_NE(select, nullptr);
            askedTo = select->m_request.m_strTo;
            QTest::mouseClick(select, Qt::LeftButton, {}, Center(select->m_buttons.m_rcLeft));
        });
        // Boxes pile up over the loop, so each case counts first and then checks for exactly one
        // new box.
        const qsizetype before = boxes.Boxes().size();
        PressSend(*dlg);
        // Disarmed once Send returns, so it cannot act on a modal in a later case.
        selection.Disarm();
        // Neither a refused address nor a cancelled selection closes the screen.
        EXPECT_TRUE(dlg->isVisible());
        if (c.outcome != Asks) {
            ASSERT_EQ(boxes.Boxes().size(), before + 1);
            EXPECT_EQ(boxes.Boxes().back().text, messages[c.outcome]);
            EXPECT_EQ(boxes.Boxes().back().caption, QStringLiteral("Vellumo"));
            EXPECT_EQ(boxes.Boxes().back().style, unsigned(MB_OK | MB_ICONEXCLAMATION));
            EXPECT_FALSE(selection.Ran());
        } else {
            EXPECT_EQ(boxes.Boxes().size(), before);
            EXPECT_TRUE(selection.Ran());
            EXPECT_EQ(askedTo, to) << "the To text goes on unchanged";
        }
    }
    dlg->DestroyWindow();
    // No case sent anything: each one ended in a box or in a cancelled selection.
    EXPECT_TRUE(Outbox(QStringLiteral("Work")).isEmpty());
    EXPECT_TRUE(Outbox(QStringLiteral("Local Mail")).isEmpty());
}

TEST_F(SendToScreenTest, SendsFromTheDefaultSenderWithoutAsking)
{
    // The default sender is on and names Work, an account that exists, so Send goes out without
    // asking.
    StoreOptions(true, QStringLiteral("Work"));
    // Run modally so that DoModal's result shows how Send ends the screen; the driver below types
    // while it is up.
    CMailSendToDlg dlg(pdf);
    bool selectionOpened = false;
    ModalDriver sendTo([&](QWidget* w) {
        ASSERT_EQ(w, &dlg);
        TypeTo(dlg, QStringLiteral("a@b.c;d@e.f"));
        Edit(dlg, IDC_EDIT_SUBJECT)->insert(QStringLiteral("Invoice M\u00e4rz"));  // as typed on the input panel
        // Ctrl+Home puts the cursor before the footer, so Hello lands in front of it, as the body
        // check below expects.
        QTest::keyClick(Body(dlg), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(Body(dlg), QStringLiteral("Hello"));
        // Armed only to catch a selection screen that must not appear. If one does, the flag is
        // set and every modal is closed so the test cannot hang.
        ModalDriver selection([&](QWidget* select) {
            selectionOpened = true;
            ModalDriver::CloseAllModals();
        });
        PressSend(dlg);
    });
    // Send ends the screen with IDOK after the mail is put into Work's outbox.
    EXPECT_EQ(dlg.DoModal(), int(IDOK));
    EXPECT_FALSE(selectionOpened);

    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("This email has been put into the outbox of Work"));
    EXPECT_EQ(boxes.Boxes()[0].style, unsigned(MB_OK | MB_ICONINFORMATION));
    EXPECT_TRUE(Outbox(QStringLiteral("Local Mail")).isEmpty());
    const QStringList sent = Outbox(QStringLiteral("Work"));
    ASSERT_EQ(sent.size(), 1);
    const test::ParsedMail mail = test::ParseMail(sent[0]);
    // The From address is Work's address from the accounts file, not the default account's.
    EXPECT_EQ(mail.fromAddress, QStringLiteral("work@vellumo.example"));
    EXPECT_EQ(mail.to, QStringList({"a@b.c", "d@e.f"})) << "each entry of the list its own recipient";
    EXPECT_EQ(mail.subject, QStringLiteral("Invoice M\u00e4rz"));
    // The typed Hello, followed by the footer with its CR LF shown as LF.
    EXPECT_EQ(mail.body, QStringLiteral("Hello") + Lines(CMailSendToDlg::BodyFooter()));
    ASSERT_EQ(mail.attachments.size(), 1u);
    // The attachment takes the file part of the path as its name and carries the bytes written in
    // SetUp.
    EXPECT_EQ(mail.attachments[0].name, QStringLiteral("Scan 1.pdf"));
    EXPECT_EQ(mail.attachments[0].type, QStringLiteral("application/pdf"));
    EXPECT_EQ(mail.attachments[0].bytes, pdfBytes);
}

TEST_F(SendToScreenTest, AsksForTheAccountWhenTheDefaultSenderCannotSend)
{
    // workCannotOpen writes a plain file where Work's mail store folder would be, so a direct send
    // from Work fails.
    struct Case {
        const char* why;
        bool useDefault;
        QString sender;
        bool workCannotOpen;
    };
    // The stored sender must match an account exactly ("work" does not find Work), and a sender
    // missing from the accounts file counts as none.
    const Case cases[] = {
        {"option off", false, QStringLiteral("Work"), false},
        {"no sender stored", true, QString(), false},
        {"differs in case", true, QStringLiteral("work"), false},
        {"account removed", true, QStringLiteral("Home"), false},
        {"direct send fails", true, QStringLiteral("Work"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StoreOptions(c.useDefault, c.sender);
        const QString workStore = device.Root() + QStringLiteral("/Mail/Work");
        if (c.workCannotOpen) {
            ASSERT_TRUE(test::WriteFile(workStore, "not a folder"));
        }
        auto dlg = Open();
        TypeTo(*dlg, QStringLiteral("a@b.c"));
        QTest::keyClicks(Edit(*dlg, IDC_EDIT_SUBJECT), QStringLiteral("Scan"));
        const QString body = Body(*dlg)->toPlainText();
        // The whole request is copied, so every field it carries can be checked after the
        // selection closes.
        MailRequest asked;
        ModalDriver selection([&](QWidget* w) {
            auto* select = ModalDriver::As<CSelectAccountDlg>(w);
            ASSERT_NE(select, nullptr);
            asked = select->m_request;
            // The left button cancels the selection and returns to this screen.
            QTest::mouseClick(select, Qt::LeftButton, {}, Center(select->m_buttons.m_rcLeft));
        });
        PressSend(*dlg);
        EXPECT_TRUE(selection.Ran());
        // The selection screen gets no account, whatever sender was stored.
        EXPECT_EQ(asked.m_strAccount, QString());
        EXPECT_EQ(asked.m_strTo, QStringLiteral("a@b.c"));
        EXPECT_EQ(asked.m_strSubject, QStringLiteral("Scan"));
        EXPECT_EQ(asked.m_strAttachment, pdf);
        // The body starts with three blank lines and a rule in CR LF form, as the request carries
        // them, unlike the LF held by the edit box.
        EXPECT_TRUE(asked.m_strBody.startsWith(QStringLiteral("\r\n\r\n\r\n====================\r\n")));
        // Cancelled: back on this screen with everything typed.
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(Edit(*dlg, IDC_EDIT_TO)->text(), QStringLiteral("a@b.c"));
        EXPECT_EQ(Edit(*dlg, IDC_EDIT_SUBJECT)->text(), QStringLiteral("Scan"));
        EXPECT_EQ(Body(*dlg)->toPlainText(), body);
        EXPECT_TRUE(boxes.Boxes().isEmpty()) << "a failed direct send shows nothing";
        EXPECT_TRUE(Outbox(QStringLiteral("Work")).isEmpty());
        EXPECT_TRUE(Outbox(QStringLiteral("Local Mail")).isEmpty());
        dlg->DestroyWindow();
        // QFile::remove deletes only a file, so it clears the blocker from the failing case and
        // leaves any real folder alone.
        QFile::remove(workStore);
    }
}

// What would make a broken or an empty mail is told before any account is
// asked for or sent from, and nothing reaches an outbox.
TEST_F(SendToScreenTest, TellsWhyItCannotSendAndSendsNothing)
{
    // A usable default sender, so without these problems Send would go straight out.
    StoreOptions(true, QStringLiteral("Work"));
    struct Case {
        const char* why;
        QString to;
        QString subject;
        bool pdfGone;
    };
    const QString to = QStringLiteral("a@b.c");
    // Line breaks, as LF or CR, in To or in Subject, and a PDF deleted after the screen was given
    // its path.
    const Case cases[] = {
        {"a line break in To", QStringLiteral("a@b.c\nBcc: spy@x.example"), QString(), false},
        {"a carriage return in To", QStringLiteral("a@b.c\rBcc: spy@x.example"), QString(), false},
        {"a line break in Subject", to, QStringLiteral("Scan\r\nBcc: spy@x.example"), false},
        {"the PDF gone", to, QStringLiteral("Scan"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.pdfGone)
            ASSERT_TRUE(QFile::remove(device.Host(pdf)));
        auto dlg = Open();
        // setText sets the text directly rather than through key clicks.
        Edit(*dlg, IDC_EDIT_TO)->setText(c.to);
        Edit(*dlg, IDC_EDIT_SUBJECT)->setText(c.subject);
        // Closes any modal that opens, so a selection screen opened by mistake cannot stall the
        // test.
        ModalDriver selection([&](QWidget*) { ModalDriver::CloseAllModals(); });
        const qsizetype before = boxes.Boxes().size();
        PressSend(*dlg);
        selection.Disarm();
        EXPECT_FALSE(selection.Ran()) << "no account is asked for";
        EXPECT_TRUE(dlg->isVisible());
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        // The box shows whatever SendProblem gives for a request built from the same subject, To,
        // body and PDF path, with its first field empty; the next line makes sure that text is not
        // empty.
        EXPECT_EQ(boxes.Boxes().back().text, SendProblem({QString(), c.subject, c.to, dlg->m_strBody, pdf}));
        EXPECT_FALSE(boxes.Boxes().back().text.isEmpty());
        EXPECT_EQ(boxes.Boxes().back().style, unsigned(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_TRUE(Outbox(QStringLiteral("Work")).isEmpty());
        EXPECT_TRUE(Outbox(QStringLiteral("Local Mail")).isEmpty());
        dlg->DestroyWindow();
    }
}

TEST(SendProblemTest, NamesWhatWouldBreakTheMail)
{
    // A temporary device holding only Scan.pdf, which is enough for SendProblem to find or miss
    // the attachment.
    test::TempDevice device;
    const QString pdf = QStringLiteral("\\My Documents\\Scan.pdf");
    ASSERT_TRUE(test::WriteFile(device.Host(pdf), "%PDF-1.4"));
    // An empty attachment path is not reported: the second case has none and gives no problem. A
    // path that names a folder counts as gone, and the message shows it as the host path.
    const struct {
        QString to, subject, attachment;
        QString startsWith;  // empty: nothing stands in the way
    } cases[] = {
        {QStringLiteral("a@b.c"), QStringLiteral("Scan"), pdf, QString()},
        {QStringLiteral("a@b.c"), QString(), QString(), QString()},
        {QStringLiteral("a@b.c\n"), QString(), pdf, QStringLiteral("The To box holds a line break")},
        {QStringLiteral("a@b.c"), QStringLiteral("\rScan"), pdf, QStringLiteral("The Subject box holds a line break")},
        // The path as the desktop shows it.
        {QStringLiteral("a@b.c"), QString(), QStringLiteral("\\My Documents\\Gone.pdf"),
         QStringLiteral("The PDF to attach, %1/Gone.pdf, is gone").arg(device.Host(QStringLiteral("\\My Documents")))},
        {QStringLiteral("a@b.c"), QString(), QStringLiteral("\\My Documents"),
         QStringLiteral("The PDF to attach, %1, is gone").arg(device.Host(QStringLiteral("\\My Documents")))},
    };
    for (const auto& c : cases) {
        // Only the start of a message is checked, so the text may go on after it.
        const QString problem = SendProblem({QString(), c.subject, c.to, QString(), c.attachment});
        if (!c.startsWith.isEmpty())
            EXPECT_TRUE(problem.startsWith(c.startsWith)) << problem.toStdString();
        else
            EXPECT_EQ(problem, QString());
    }
}

TEST_F(SendToScreenTest, SendsThroughTheSelectionScreenAndThenFromTheRememberedAccount)
{
    // First run: the account is chosen and kept as the default sender.
    CMailSendToDlg first(pdf);
    ModalDriver sendTo([&](QWidget*) {
        TypeTo(first, QStringLiteral("a@b.c"));
        ModalDriver selection([&](QWidget* w) {
            auto* select = ModalDriver::As<CSelectAccountDlg>(w);
            ASSERT_NE(select, nullptr);
            // Local Mail, the default account, comes first; one Down moves the choice to Work.
            ASSERT_EQ(select->m_cbAccounts->currentText(), QStringLiteral("Local Mail"));
            QTest::keyClick(select->m_cbAccounts, Qt::Key_Down);
            // The point (8, 8) lies inside the IDC_CHECK_ALWAYSUSE box near its left edge, so the
            // click ticks it.
            QTest::mouseClick(select->GetDlgItem(IDC_CHECK_ALWAYSUSE), Qt::LeftButton, {}, QPoint(8, 8));
            // The right button confirms; the other tests cancel with the left one.
            QTest::mouseClick(select, Qt::LeftButton, {}, Center(select->m_buttons.m_rcRight));
        });
        PressSend(first);
        EXPECT_TRUE(selection.Ran());
    });
    EXPECT_EQ(first.DoModal(), int(IDOK));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("This email has been put into the outbox of Work"));
    // The tick stored the default-sender option, with Work as the sender.
    EXPECT_TRUE(StoredUseDefault());
    EXPECT_EQ(StoredSender(), QStringLiteral("Work"));
    EXPECT_EQ(Outbox(QStringLiteral("Work")).size(), 1);

    // Next run: Send goes straight out from Work.
    ReleaseGeneralSettings();
    auto second = Open();
    TypeTo(*second, QStringLiteral("b@c.d"));
    // Closes any modal that opens, so a selection screen would end at once and still show up in
    // Ran.
    ModalDriver selection([&](QWidget*) { ModalDriver::CloseAllModals(); });
    PressSend(*second);
    EXPECT_FALSE(selection.Ran());
    // After the direct send, the modeless screen hides with the result IDOK.
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(second->result(), int(IDOK));
    // The second mail sits next to the first in Work's outbox.
    EXPECT_EQ(Outbox(QStringLiteral("Work")).size(), 2);
    second->DestroyWindow();
}

TEST_F(SendToScreenTest, CancelAndTheOkButtonCloseWithoutSending)
{
    // A usable default sender, so a real Send would go straight out; neither way of closing here
    // may reach it.
    StoreOptions(true, QStringLiteral("Work"));
    // F1 is the Cancel soft key; SendCommand(IDOK) sends the command the OK button would.
    const std::function<void(CMailSendToDlg&)> ways[] = {
        [](CMailSendToDlg& dlg) { PressSoftKey(dlg, Qt::Key_F1); },
        [](CMailSendToDlg& dlg) { dlg.SendCommand(IDOK); },
    };
    for (const auto& close : ways) {
        CMailSendToDlg dlg(pdf);
        ModalDriver driver([&](QWidget*) {
            TypeTo(dlg, QStringLiteral("a@b.c"));
            close(dlg);
        });
        // The result is not checked; the test only needs nothing sent and no box shown.
        dlg.DoModal();
        EXPECT_TRUE(driver.Ran());
    }
    EXPECT_TRUE(boxes.Boxes().isEmpty());
    EXPECT_TRUE(Outbox(QStringLiteral("Work")).isEmpty());
    EXPECT_TRUE(Outbox(QStringLiteral("Local Mail")).isEmpty());
}

} // namespace
