/*
 * Tests the account selection screen that sends a PDF by mail. It covers which mail stores the
 * list shows, the layout and skin buttons at two sizes, when the general options are stored before
 * a send, and every way out of the screen. Before each test the fixture writes a PDF and three
 * stores, and Open builds the screen with a request carrying that PDF and waits for its client
 * size. Outcomes are read from the recorded message boxes, the registry options and the store
 * outboxes.
 */
#include "tests/support/gui_wait.h"
#include "mail/select_account_dlg.h"
#include "res/resource_ids.h"
#include "res/skin_resources.h"
#include "settings/general_settings.h"
#include "tests/gui/mail/mail_screen_test.h"
#include "ui/skin_colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace vellumo;

namespace {

// The integer midpoint of a rectangle, used as the point to press.
QPoint Center(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class SelectAccountScreenTest : public test::MailScreenTest {
protected:
    void SetUp() override
    {
        // 5000 bytes written as "Scan 2.pdf"; the sent attachment is compared against these exact
        // bytes.
        pdfBytes = test::BinaryBytes(5000);
        pdf = WritePdf(QStringLiteral("Scan 2.pdf"), pdfBytes);
        // Three stores, which the list shows sorted: Home, Local Mail, Work.
        test::WriteAccounts(device, "[Local Mail]\nAddress=me@host.example\n[Work]\n[Home]\n");
    }

    // The screen shown modeless at a client size.
    std::unique_ptr<CSelectAccountDlg> Open(QSize client = {240, 268})
    {
        auto dlg = std::make_unique<CSelectAccountDlg>(
            MailRequest{QString(), QStringLiteral("Scan"), QStringLiteral("a@b.c"), QStringLiteral("Body"), pdf});
        dlg->Create(nullptr);
        dlg->ResizeClient(client);
        WaitForClient(*dlg, client);
        return dlg;
    }
    static void WaitForClient(CDialogBase& dlg, QSize client)
    {
        ASSERT_EVENTUALLY((dlg.ClientRect().Width()) == (client.width()));
        ASSERT_EVENTUALLY((dlg.ClientRect().Height()) == (client.height()));
    }
    static QStringList Entries(const CSelectAccountDlg& dlg)
    {
        QStringList entries;
        for (int i = 0; i < dlg.m_cbAccounts->count(); ++i)
            entries << dlg.m_cbAccounts->itemText(i);
        return entries;
    }
    static QCheckBox* AlwaysUse(CSelectAccountDlg& dlg)
    {
        // The checkbox, found by its control id.
        return qobject_cast<QCheckBox*>(dlg.GetDlgItem(IDC_CHECK_ALWAYSUSE));
    }
    // The pen goes down on the background and is lifted on Send.
    static void PenSend(CSelectAccountDlg& dlg)
    {
        const Rect& send = dlg.m_buttons.m_rcRight;
        // Pressed 6 pixels above Send and released on its centre, so a release on Send counts even
        // when the press began elsewhere.
        QTest::mousePress(&dlg, Qt::LeftButton, {}, QPoint(send.left + 4, send.top - 6));
        QTest::mouseRelease(&dlg, Qt::LeftButton, {}, Center(send));
    }

    QByteArray pdfBytes;
    QString pdf;
};

TEST_F(SelectAccountScreenTest, ListsTheFirstTenStoresSortedWithoutSms)
{
    // Twelve stores, of which only the first ten in file order are read, so Aardvark and AAA drop
    // out. Of those ten, only the exact name SMS is left out, so sms and SMS Gateway stay, and the
    // sort ignores case.
    test::WriteAccounts(device, "[Zeta]\n[SMS]\n[sms]\n[beta]\n[SMS Gateway]\n[Alpha]\n[Mail]\n[Kilo]\n[Echo]\n"
                                "[Delta]\n[Aardvark]\n[AAA]\n");
    // The options say to always use Zeta, yet the screen still starts on the first entry with the
    // box unticked.
    StoreOptions(true, QStringLiteral("Zeta"));
    auto dlg = Open();
    EXPECT_EQ(Entries(*dlg), QStringList({"Alpha", "beta", "Delta", "Echo", "Kilo", "Mail", "sms", "SMS Gateway",
                                          "Zeta"}))
        << "stores past the tenth are not considered";
    EXPECT_EQ(dlg->m_cbAccounts->currentText(), QStringLiteral("Alpha")) << "the first in sorted order";
    EXPECT_FALSE(AlwaysUse(*dlg)->isChecked()) << "unticked whatever the options say";
    EXPECT_EQ(dlg->m_bAlwaysUse, 0);
    EXPECT_EQ(qobject_cast<QLabel*>(dlg->GetDlgItem(IDC_STATIC_SELECTACCOUNT))->text(), QStringLiteral("Select Account:"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Vellumo"));
    dlg->DestroyWindow();
}

TEST_F(SelectAccountScreenTest, LaysOutAndDrawsItsButtonsAtEachSize)
{
    struct Case {
        QSize client;
        int u;
    };
    // u is the skin unit: 28 at 240 x 268 and 44 at 480 x 640. The margin m is a third of it, 9 or
    // 14.
    for (const Case& c : {Case{{240, 268}, 28}, Case{{480, 640}, 44}}) {
        SCOPED_TRACE(c.u);
        auto dlg = Open(c.client);
        const int W = c.client.width(), H = c.client.height(), m = c.u / 3;
        EXPECT_EQ(dlg->m_nIconWidth, c.u);
        EXPECT_EQ(dlg->m_nIconHeight, c.u);
        // Label, combo and check stack down from m. The combo follows the label with no gap, and
        // the check sits m below the combo.
        const int labelBottom = m + dlg->GetDlgItem(IDC_STATIC_SELECTACCOUNT)->height();
        EXPECT_EQ(dlg->m_rcLabel, (Rect{m, m, W - m, labelBottom}));
        EXPECT_EQ(dlg->m_rcCombo, (Rect{m, labelBottom, W - m, labelBottom + dlg->m_cbAccounts->height()}));
        EXPECT_EQ(dlg->m_rcCheck.top, dlg->m_rcCombo.bottom + m);
        EXPECT_EQ(dlg->m_rcCheck.right, W - m);
        for (const auto& [id, rect] : {std::pair{int(IDC_STATIC_SELECTACCOUNT), dlg->m_rcLabel},
                                       std::pair{int(IDC_COMBO_ACCOUNTS), dlg->m_rcCombo},
                                       std::pair{int(IDC_CHECK_ALWAYSUSE), dlg->m_rcCheck}})
            EXPECT_EQ(Rect::FromQRect(dlg->GetDlgItem(id)->geometry()), rect) << "control " << id;
        // The checkbox's preferred width fits between the two margins.
        EXPECT_LE(AlwaysUse(*dlg)->sizeHint().width(), W - 2 * m) << "the option's text wraps to the screen";
        Rect cancel, send;
        // The button rectangles expected here come from the same layout function, fed the client
        // size and the unit.
        SkinButtonPair::Layout(W, H, c.u, &cancel, &send);
        EXPECT_EQ(dlg->m_buttons.m_rcLeft, cancel);
        EXPECT_EQ(dlg->m_buttons.m_rcRight, send);
        EXPECT_LT(dlg->m_rcCheck.bottom, cancel.top);

        const auto capPixel = [&](SkinElement element) {
            // The skin bitmap for this unit and element, sampled 2 pixels in at mid height, is
            // what the screen should show at that spot on a button.
            return LoadBitmapResource(SkinResourceId(c.u, element)).pixel(2, c.u / 2);
        };
        QImage shot = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Between the check and the buttons only the skin background shows.
        EXPECT_EQ(shot.pixel(W / 2, (dlg->m_rcCheck.bottom + cancel.top) / 2), SkinBackgroundColor().rgb());
        EXPECT_EQ(shot.pixel(cancel.left + 2, cancel.top + c.u / 2), capPixel(SkinElement::BarLeft));
        EXPECT_EQ(shot.pixel(send.left + 2, send.top + c.u / 2), capPixel(SkinElement::BarLeft));
        // The pen on Send shows it pressed, in blue.
        QTest::mousePress(dlg.get(), Qt::LeftButton, {}, Center(send));
        // Pressed without a release: Send shows the blue cap, while Cancel keeps the bar cap.
        shot = dlg->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.pixel(send.left + 2, send.top + c.u / 2), capPixel(SkinElement::BlueLeft));
        EXPECT_EQ(shot.pixel(cancel.left + 2, cancel.top + c.u / 2), capPixel(SkinElement::BarLeft));
        dlg->DestroyWindow();
    }
}

TEST_F(SelectAccountScreenTest, StoresTheOptionsBeforeSendingWhenTheyChanged)
{
    // What the user does on the screen before sending.
    enum Touch { Nothing, ChangedEarlier, OtherAccount, TickBox };
    struct Case {
        const char* why;
        Touch touch;
        bool homeCannotOpen;
        bool storedUseDefault;
        const char* storedSender;
        const char* sentFrom;  // null: the send fails, is told, and the screen stays
    };
    // Each row gives the stored use-default flag and sender after Send, and the store the mail
    // went from. Untouched keeps true and "Old" and sends from Home, the first sorted store. A
    // change earlier in the run, or another account chosen, stores false with that account. A
    // ticked box stores true with the account, even when the send then fails.
    const Case cases[] = {
        {"untouched", Nothing, false, true, "Old", "Home"},
        {"changed earlier in the run", ChangedEarlier, false, false, "Home", "Home"},
        {"another account chosen", OtherAccount, false, false, "Local Mail", "Local Mail"},
        {"box ticked", TickBox, false, true, "Home", "Home"},
        {"box ticked, send fails", TickBox, true, true, "Home", nullptr},
    };
    const QString homeStore = device.Root() + QStringLiteral("/Mail/Home");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StoreOptions(true, QStringLiteral("Old"));
        // Setting m_bModified marks the options as changed before this screen opens.
        GetGeneralSettings()->m_bModified = c.touch == ChangedEarlier;
        if (c.homeCannotOpen) {
            // Replacing Home's folder with a plain file means the store cannot open, so a send
            // from Home fails.
            QDir(homeStore).removeRecursively();
            ASSERT_TRUE(test::WriteFile(homeStore, "not a folder"));
        }
        auto dlg = Open();
        // Boxes are counted from this point, because earlier cases leave theirs in the recorder.
        const qsizetype before = boxes.Boxes().size();
        ASSERT_EQ(Entries(*dlg), QStringList({"Home", "Local Mail", "Work"}));
        if (c.touch == OtherAccount)
            QTest::keyClick(dlg->m_cbAccounts, Qt::Key_Down);
        if (c.touch == TickBox)
            QTest::mouseClick(AlwaysUse(*dlg), Qt::LeftButton, {}, QPoint(8, 8));
        PenSend(*dlg);

        EXPECT_EQ(StoredUseDefault(), c.storedUseDefault);
        EXPECT_EQ(StoredSender(), QString::fromUtf8(c.storedSender));
        if (c.sentFrom) {
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), int(IDOK));
            ASSERT_EQ(boxes.Boxes().size(), before + 1);
            // A successful send tells the user which store's outbox took the mail.
            EXPECT_EQ(boxes.Boxes().back().text,
                      QStringLiteral("This email has been put into the outbox of %1").arg(QString::fromUtf8(c.sentFrom)));
            EXPECT_EQ(boxes.Boxes().back().caption, QStringLiteral("Vellumo"));
            EXPECT_EQ(boxes.Boxes().back().style, unsigned(MB_OK | MB_ICONINFORMATION));
            const QStringList sent = Outbox(QString::fromUtf8(c.sentFrom));
            ASSERT_EQ(sent.size(), 1);
            const test::ParsedMail mail = test::ParseMail(sent[0]);
            EXPECT_EQ(mail.to, QStringList{QStringLiteral("a@b.c")});
            EXPECT_EQ(mail.subject, QStringLiteral("Scan"));
            ASSERT_EQ(mail.attachments.size(), 1u);
            EXPECT_EQ(mail.attachments[0].bytes, pdfBytes);
            // The delivered file is removed, so the next case starts with an empty outbox.
            QFile::remove(sent[0]);
        } else {
            EXPECT_TRUE(dlg->isVisible()) << "the user can pick another account or cancel";
            ASSERT_EQ(boxes.Boxes().size(), before + 1) << "a failed send is told";
            const QString told = boxes.Boxes().back().text;
            // The failure text for Home with an empty reason, less its last character, is the
            // fixed start; the told text must run past it by more than one character.
            const QString start = CSelectAccountDlg::SendFailedText(QStringLiteral("Home"), QString()).chopped(1);
            EXPECT_TRUE(told.startsWith(start) && told.size() > start.size() + 1) << told.toStdString();
            EXPECT_EQ(boxes.Boxes().back().style, unsigned(MB_OK | MB_ICONEXCLAMATION));
        }
        // Every outbox ends empty: a successful case has already removed its one message.
        for (const char* store : {"Home", "Local Mail", "Work"})
            EXPECT_TRUE(Outbox(QLatin1String(store)).isEmpty()) << store;
        dlg->DestroyWindow();
        // Removes the file that blocked Home, if this case wrote one.
        QFile::remove(homeStore);
    }
}

TEST_F(SelectAccountScreenTest, SendWithNoAccountTellsTheUserAndSendsNothing)
{
    // The only store is SMS, which is never listed, so the combo is empty and nothing is selected.
    test::WriteAccounts(device, "[SMS]\n");
    StoreOptions(false, QStringLiteral("Old"));
    auto dlg = Open();
    EXPECT_EQ(dlg->m_cbAccounts->count(), 0);
    EXPECT_EQ(dlg->m_cbAccounts->currentIndex(), -1);
    // The box is ticked with nothing chosen, and still nothing may be stored.
    QTest::mouseClick(AlwaysUse(*dlg), Qt::LeftButton, {}, QPoint(8, 8));
    PenSend(*dlg);
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, CSelectAccountDlg::NoAccountText());
    EXPECT_EQ(boxes.Boxes()[0].style, unsigned(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_FALSE(StoredUseDefault());
    EXPECT_EQ(StoredSender(), QStringLiteral("Old")) << "nothing chosen, nothing stored";
    EXPECT_TRUE(Outbox(QStringLiteral("SMS")).isEmpty());
    dlg->DestroyWindow();
}

TEST_F(SelectAccountScreenTest, EveryWayOutButSendIsCancelAndKeepsTheOptions)
{
    StoreOptions(false, QStringLiteral("Old"));
    // Four ways out: a click on Cancel, its command, the shell's OK command and Escape. Each must
    // end the screen with IDCANCEL.
    const std::function<void(CSelectAccountDlg&)> ways[] = {
        [](CSelectAccountDlg& dlg) { QTest::mouseClick(&dlg, Qt::LeftButton, {}, Center(dlg.m_buttons.m_rcLeft)); },
        [](CSelectAccountDlg& dlg) { dlg.SendCommand(IDC_BUTTON_CANCEL); },
        [](CSelectAccountDlg& dlg) { dlg.SendCommand(IDOK); },  // the shell's OK button
        [](CSelectAccountDlg& dlg) { QTest::keyClick(&dlg, Qt::Key_Escape); },
    };
    for (const auto& leave : ways) {
        auto dlg = Open();
        // The box is ticked each time, so any exit that stored the options would show in the
        // registry.
        QTest::mouseClick(AlwaysUse(*dlg), Qt::LeftButton, {}, QPoint(8, 8));
        leave(*dlg);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), int(IDCANCEL));
        dlg->DestroyWindow();
    }
    // The options stay as they were set before the loop, and no message box or mail appears.
    EXPECT_FALSE(StoredUseDefault());
    EXPECT_EQ(StoredSender(), QStringLiteral("Old"));
    EXPECT_TRUE(boxes.Boxes().isEmpty());
    for (const char* store : {"Home", "Local Mail", "Work"})
        EXPECT_TRUE(Outbox(QLatin1String(store)).isEmpty()) << store;
}

} // namespace
