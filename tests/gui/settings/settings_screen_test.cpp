/*
 * These tests check the two-page settings screen, CMainSettingDlg, with its General and PDF tabs.
 * It is driven either modeless through Open or modal through DoModal with a ModalDriver. Each test
 * runs on a temporary device with its own registry and a recorder of message boxes. Results are
 * read back from the registry: a Registry() snapshot taken before and after an action shows
 * whether anything was written. TearDown releases the shared mail session and settings objects, so
 * the next test loads them again from its own device instead of reusing values held in memory.
 */
#include "mail/mail_session.h"
#include "mail/sender_accounts.h"
#include "platform/registry_hive.h"
#include "platform/soft_key_bar.h"
#include "platform/storage_card.h"
#include "res/resource_ids.h"
#include "settings/general_settings.h"
#include "settings/main_setting_dlg.h"
#include "settings/pdf_settings.h"
#include "settings/registry_values.h"
#include "tests/support/mail_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/modal_driver.h"
#include "tests/support/temp_device.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QApplication>
#include <vector>
#include <cmath>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

const QString kGeneral = QStringLiteral("software\\Vellumo\\GeneralSettings");
const QString kPdf = QStringLiteral("software\\Vellumo\\PDFSettings");
// The message texts are compared verbatim with the recorded boxes, so any change in wording fails
// these tests.
const QString kAskSender = QStringLiteral("Please select an email account as the sender!");
const QString kNoFolder = QStringLiteral("Please specify the PDF store folder!");
const QString kBadFolder = QStringLiteral("Please specify a valid folder!");

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test starts without a card; InsertCard adds one when a case needs it.
        DisableStorageCard();
        // Two accounts, stored Work then Home; the General page is expected to list them sorted.
        test::WriteAccounts(device, "[Work]\n[Home]\n");
    }
    void TearDown() override
    {
        // The session and both settings records are shared objects. Releasing them forces the next
        // test to load values from its own registry.
        ReleaseMailSession();
        ReleaseGeneralSettings();
        ReleasePDFSettings();
        SetStorageCardFolder(QString());
    }

    // The accounts as the main screen hands them to the settings screen.
    static QStringList SenderAccounts() { return SenderAccountNames(*GetMailSession()); }
    // The screen shown modeless at a client size, its pages set up.
    std::unique_ptr<CMainSettingDlg> Open(QSize client = {240, 268})
    {
        // Create(nullptr) shows the screen modeless, so the test keeps control and can inspect it
        // between actions.
        auto dlg = std::make_unique<CMainSettingDlg>(SenderAccounts());
        dlg->Create(nullptr);
        Resize(*dlg, client);
        dlg->activateWindow();
        // Keyboard input in the tests needs the window to be active first.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }
    static void Resize(CDialogBase& dlg, QSize client)
    {
        // The resize is only asked for here, so the wait below polls until the client rectangle
        // really has the new size.
        dlg.ResizeClient(client);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return dlg.ClientRect().Width() == client.width() && dlg.ClientRect().Height() == client.height();
        }));
    }
    // The card given with --card: a folder "Storage Card" of this host.
    QString InsertCard()
    {
        // The card lives in this fixture's temporary directory, which is removed with the fixture.
        const QString host = cardDir.path() + QStringLiteral("/Storage Card");
        EXPECT_TRUE(QDir().mkpath(host));
        SetStorageCardFolder(host);
        return host;
    }
    // Every value of both keys, to tell whether anything was written.
    QStringList Registry()
    {
        // Each value becomes one "key|name|type|hex data" line. A change to any name, type or byte
        // therefore changes the list.
        QStringList values;
        for (const QString& key : {kGeneral, kPdf}) {
            for (const RegistryValue& v : device.Registry().Values(key))
                values << key + u'|' + v.name + u'|' + QString::number(v.type) + u'|' + QString::fromLatin1(v.data.toHex());
        }
        return values;
    }
    // A missing or unreadable value yields "<unreadable>", which can't match any folder a test
    // expects.
    QString StoredFolder() { return RegReadString(kPdf, QStringLiteral("StoreFolder"), QString()).value_or(QStringLiteral("<unreadable>")); }

    static QStringList Entries(const QComboBox* combo)
    {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        return entries;
    }
    static QCheckBox* Check(CMainSettingDlg& dlg, int id) { return qobject_cast<QCheckBox*>(dlg.GetDlgItem(id)); }
    // Replaces the folder's text with keystrokes, as the user types it.
    static void TypeFolder(CMainSettingDlg& dlg, const QString& text)
    {
        QLineEdit* edit = dlg.m_pagePdf.m_comboFolder->lineEdit();
        // Selecting everything first makes the keystrokes replace the text. With empty text, a
        // single Backspace deletes the selection.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, text);
    }
    // A pick from the drop-down list, as the pen makes it.
    static void Choose(QComboBox* combo, int index)
    {
        // setCurrentIndex alone doesn't emit activated, which QComboBox sends only for user picks,
        // so the signal is emitted by hand to reach the screen's handler.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static void ClickTab(CMainSettingDlg& dlg, int tab)
    {
        QTabBar* bar = dlg.m_tab->tabBar();
        // Clicking the middle of the tab goes through the tab bar as the pen would, not through
        // setCurrentIndex.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
    // The tab shown and the one page visible with it.
    static void ExpectOnTab(CMainSettingDlg& dlg, int tab)
    {
        EXPECT_EQ(dlg.m_tab->currentIndex(), tab);
        EXPECT_EQ(dlg.m_pageGeneral.isVisible(), tab == 0);
        EXPECT_EQ(dlg.m_pagePdf.isVisible(), tab == 1);
    }
    static bool HasFocus(QWidget* control)
    {
        QWidget* focus = QApplication::focusWidget();
        // Descendants count as well: an editable combo's focus sits in its child line edit.
        return focus && (focus == control || control->isAncestorOf(focus));
    }

    test::TempDevice device;
    test::MessageBoxRecorder boxes;
    QTemporaryDir cardDir;
};

TEST_F(SettingsScreenTest, FolderListHoldsTheUsualFoldersAndTheCardOnce)
{
    struct Case {
        const char* stored;
        bool card;
        QStringList entries;
    };
    // The expected order is the stored folder first, then each usual folder not already listed,
    // then the card folder when a card is present. For "\\Docs" with a card that gives four
    // entries. An empty stored value just gives the two usual folders.
    const Case cases[] = {
        {"\\My Documents", false, {"\\My Documents", "\\My Documents\\Vellumo"}},
        {"\\My Documents", true, {"\\My Documents", "\\My Documents\\Vellumo", "\\Storage Card\\Vellumo"}},
        {"\\Storage Card\\Vellumo", true, {"\\Storage Card\\Vellumo", "\\My Documents", "\\My Documents\\Vellumo"}},
        {"\\My Documents\\Vellumo", false, {"\\My Documents\\Vellumo", "\\My Documents"}},
        {"\\Docs", true, {"\\Docs", "\\My Documents", "\\My Documents\\Vellumo", "\\Storage Card\\Vellumo"}},
        {"", false, {"\\My Documents", "\\My Documents\\Vellumo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        RegWriteString(kPdf, QStringLiteral("StoreFolder"), QString::fromUtf8(c.stored));
        if (c.card)
            InsertCard();
        else
            DisableStorageCard();
        auto dlg = Open();
        const QComboBox* folders = dlg->m_pagePdf.m_comboFolder;
        // Shown as the desktop knows them, each with its device path.
        QStringList shown, kept;
        // Item data holds the device path, while the text holds the same folder as the desktop
        // shows it.
        for (int i = 0; i < folders->count(); ++i)
            kept << folders->itemData(i).toString();
        for (const QString& folder : c.entries)
            shown << Device().ShownPath(folder);
        EXPECT_EQ(Entries(folders), shown);
        EXPECT_EQ(kept, c.entries);
        // The stored folder, or the first usual folder when nothing was stored, is selected.
        EXPECT_EQ(folders->currentIndex(), 0);
        EXPECT_EQ(folders->currentText(), shown.front());
    }
}

TEST_F(SettingsScreenTest, TypedFolderIsCheckedTrimmedAndCreated)
{
    struct Case {
        const char* typed;
        QString message;     // empty: accepted
        const char* stored;  // the store folder afterwards
        const char* created; // a folder of the device that exists afterwards
    };
    // The host folder behind "\\My Documents". '@' in a typed case stands for it, so "@/Scans/"
    // types a desktop path that should be kept as "\\My Documents\\Scans".
    const QString documents = device.Host(QStringLiteral("\\My Documents"));
    const QString outside = QStringLiteral("Please specify a valid folder!\nPDFs can be kept in %1 and its folders, or "
                                           "on a storage card.")
                                .arg(documents);
    const Case cases[] = {
        {"Docs", kBadFolder, "\\My Documents", nullptr},
        // Typed as the desktop shows folders: kept as the device's path.
        {"@/Scans/", QString(), "\\My Documents\\Scans", "\\My Documents\\Scans"},
        {"/nowhere/Scans", outside, "\\My Documents", nullptr},
        {"", kNoFolder, "\\My Documents", nullptr},
        {"\\Docs\\", QString(), "\\Docs", "\\Docs"},
        {"\\Scans\\2024\\", QString(), "\\Scans\\2024", "\\Scans\\2024"},
        // No level to make: the store folder falls back without a word.
        {"\\", QString(), "\\My Documents", "\\My Documents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from the same stored folder. The PDF record is released so the screen
        // loads it again instead of keeping the previous case's result.
        RegWriteString(kPdf, QStringLiteral("StoreFolder"), QStringLiteral("\\My Documents"));
        ReleasePDFSettings();
        // The number of boxes so far, so each case checks only the boxes it raised itself.
        const int shown = boxes.Boxes().size();
        auto dlg = Open();
        TypeFolder(*dlg, QString::fromUtf8(c.typed).replace(u'@', documents));
        // The right soft key is OK.
        dlg->MenuBar()->PressRight();
        if (c.message.isEmpty()) {
            EXPECT_EQ(boxes.Boxes().size(), shown);
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(dlg->result(), IDOK);
        } else {
            // On a rejected folder, the screen stays open on the PDF tab with focus back in the
            // folder box. Both the registry and the in-memory record keep "\\My Documents".
            ASSERT_EQ(boxes.Boxes().size(), shown + 1);
            EXPECT_EQ(boxes.Boxes().back().text, c.message);
            EXPECT_EQ(boxes.Boxes().back().caption, QStringLiteral("Vellumo"));
            EXPECT_EQ(boxes.Boxes().back().style, unsigned(MB_ICONINFORMATION));
            EXPECT_TRUE(dlg->isVisible());
            ExpectOnTab(*dlg, 1);
            EXPECT_TRUE(HasFocus(dlg->m_pagePdf.m_comboFolder));
            EXPECT_EQ(GetPDFSettings()->m_strStoreFolder, QStringLiteral("\\My Documents")) << "the record keeps its folder";
        }
        EXPECT_EQ(StoredFolder(), QString::fromUtf8(c.stored));
        if (c.created) {
            EXPECT_TRUE(QFileInfo(device.Host(QString::fromUtf8(c.created))).isDir());
        }
    }
}

TEST_F(SettingsScreenTest, CardFolderIsMadeOnTheCard)
{
    const QString card = InsertCard();
    // 7 is a page size the screen doesn't list. After OK, 0 is expected to be stored back.
    RegWriteDword(kPdf, QStringLiteral("PageSize"), 7);
    auto dlg = Open();
    QComboBox* folders = dlg->m_pagePdf.m_comboFolder;
    // With "\\My Documents" stored and a card present, index 2 is the card entry, shown as the
    // host card path plus "/Vellumo".
    ASSERT_EQ(folders->itemText(2), card + QStringLiteral("/Vellumo"));
    Choose(folders, 2);
    dlg->MenuBar()->PressRight();
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(StoredFolder(), QStringLiteral("\\Storage Card\\Vellumo"));
    EXPECT_TRUE(QFileInfo(card + QStringLiteral("/Vellumo")).isDir());
    // The folder is made in the host card folder, not under a "Storage Card" folder of the device
    // root.
    EXPECT_FALSE(QFileInfo::exists(device.Root() + QStringLiteral("/Storage Card")));
    EXPECT_EQ(RegReadDword(kPdf, QStringLiteral("PageSize"), -1), 0) << "an unknown page size is taken back as one point per pixel";
}

TEST_F(SettingsScreenTest, OkWithoutChangeWritesNothing)
{
    auto dlg = Open();
    // Values changed behind the screen's back show whether it writes.
    RegWriteString(kPdf, QStringLiteral("StoreFolder"), QStringLiteral("\\Elsewhere"));
    RegWriteBool(kGeneral, QStringLiteral("OpenCameraTip"), 0);
    const QStringList before = Registry();

    // The OK command alone is not ID_SETTING_OK, which the right soft key sends, so the screen
    // stays open.
    dlg->SendCommand(IDOK);
    EXPECT_TRUE(dlg->isVisible()) << "the plain OK command does nothing";
    dlg->MenuBar()->PressRight();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), IDOK);
    EXPECT_EQ(Registry(), before);
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

TEST_F(SettingsScreenTest, OnlySmsStoreAsksForASenderUntilCancel)
{
    // With only SMS, the sender list is empty, because SMS is left out of it.
    test::WriteAccounts(device, "[SMS]\n");
    auto dlg = Open();
    EXPECT_EQ(dlg->m_pageGeneral.m_comboAccount->count(), 0);
    const QStringList before = Registry();
    // Changing any General setting marks the record modified. A modified General page without a
    // sender is then refused on each OK press.
    Check(*dlg, IDC_CHECK_CAMERATIP)->click();
    EXPECT_TRUE(GetGeneralSettings()->m_bModified);

    for (int press = 1; press <= 2; ++press) {
        dlg->MenuBar()->PressRight();
        ASSERT_EQ(boxes.Boxes().size(), press);
        EXPECT_EQ(boxes.Boxes().back().text, kAskSender);
        EXPECT_EQ(boxes.Boxes().back().caption, QStringLiteral("Vellumo"));
        EXPECT_EQ(boxes.Boxes().back().style, unsigned(MB_ICONINFORMATION));
        EXPECT_TRUE(dlg->isVisible());
    }
    // The left soft key is Cancel. It closes the screen without writing, and the in-memory tip
    // switch goes back to its earlier value.
    dlg->MenuBar()->PressLeft();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), IDCANCEL);
    EXPECT_EQ(Registry(), before);
    // The main screen reads the tip switch from memory and saves the record at exit.
    EXPECT_TRUE(GetGeneralSettings()->m_bOpenCameraTip) << "a cancelled change stays out of the record";
}

TEST_F(SettingsScreenTest, EscapeCancelsTheScreenNotThePage)
{
    auto dlg = Open();
    ClickTab(*dlg, 1);
    // Escape typed inside the folder's line edit is expected to close the whole screen with
    // IDCANCEL.
    QTest::keyClick(dlg->m_pagePdf.m_comboFolder->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), IDCANCEL);
}

TEST_F(SettingsScreenTest, FailedGeneralPageBringsItsTabBack)
{
    // A stored sender missing from the account list leaves the combo without a selection. The
    // combo stays disabled until the default-sender box is checked.
    RegWriteString(kGeneral, QStringLiteral("DefaultSender"), QStringLiteral("Gone"));
    auto dlg = Open();
    QComboBox* accounts = dlg->m_pageGeneral.m_comboAccount;
    EXPECT_EQ(Entries(accounts), QStringList({"Home", "Work"}));
    EXPECT_EQ(accounts->currentIndex(), -1) << "a sender no longer listed selects nothing";
    EXPECT_FALSE(accounts->isEnabled());
    Check(*dlg, IDC_CHECK_DEFAULTSENDER)->click();
    EXPECT_TRUE(accounts->isEnabled());

    ClickTab(*dlg, 1);
    ExpectOnTab(*dlg, 1);
    TypeFolder(*dlg, QStringLiteral("\\Docs"));
    const QStringList before = Registry();
    // General is checked before PDF. The General failure returns to tab 0 with focus on the
    // accounts, and nothing is written: neither the registry nor the \\Docs folder on the device.
    dlg->MenuBar()->PressRight();
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes().front().text, kAskSender);
    ExpectOnTab(*dlg, 0);
    EXPECT_TRUE(HasFocus(accounts));
    EXPECT_EQ(Registry(), before) << "the PDF page is not stored after a failed General page";
    EXPECT_FALSE(QFileInfo::exists(device.Root() + QStringLiteral("/Docs")));

    // The other way round: General stored, PDF rejected; General stays stored.
    Choose(accounts, 1);
    ClickTab(*dlg, 1);
    TypeFolder(*dlg, QStringLiteral("Docs"));
    ClickTab(*dlg, 0);
    dlg->MenuBar()->PressRight();
    ASSERT_EQ(boxes.Boxes().size(), 2);
    EXPECT_EQ(boxes.Boxes().back().text, kBadFolder);
    ExpectOnTab(*dlg, 1);
    EXPECT_EQ(RegReadString(kGeneral, QStringLiteral("DefaultSender"), QString()), QStringLiteral("Work"));
    EXPECT_EQ(StoredFolder(), QStringLiteral("\\My Documents"));
}

TEST_F(SettingsScreenTest, BothPagesStoredFromTheModalScreen)
{
    test::WriteAccounts(device, "[SMS]\n[Work]\n[Home]\n");
    RegWriteString(kGeneral, QStringLiteral("DefaultSender"), QStringLiteral("Work"));
    RegWriteDword(kPdf, QStringLiteral("PageSize"), 1);
    CMainSettingDlg dlg(SenderAccounts());
    // The callback runs on the modal screen once DoModal shows it, and DoModal returns only after
    // the screen is closed.
    test::ModalDriver driver([](QWidget* modal) {
        auto* screen = test::ModalDriver::As<CMainSettingDlg>(modal);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->windowTitle(), QStringLiteral("Settings"));
        const SoftKeyMenu& keys = screen->MenuBar()->Menu();
        EXPECT_EQ(keys.left.text, QStringLiteral("Cancel"));
        EXPECT_EQ(keys.left.command, int(ID_SETTING_CANCEL));
        EXPECT_EQ(keys.right.text, QStringLiteral("OK"));
        EXPECT_EQ(keys.right.command, int(ID_SETTING_OK));
        ExpectOnTab(*screen, 0);

        QComboBox* accounts = screen->m_pageGeneral.m_comboAccount;
        EXPECT_EQ(Entries(accounts), QStringList({"Home", "Work"})) << "sorted, without SMS";
        EXPECT_EQ(accounts->currentText(), QStringLiteral("Work"));
        EXPECT_EQ(screen->m_pagePdf.m_comboPageSize->currentText(), QStringLiteral("Letter"));
        EXPECT_TRUE(screen->m_pagePdf.m_comboPageSize->isVisibleTo(&screen->m_pagePdf));
        EXPECT_EQ(Entries(screen->m_pagePdf.m_comboPageSize), QStringList({"As photographed", "A4", "Letter"}));

        EXPECT_TRUE(Check(*screen, IDC_CHECK_AUTOSTRAIGHTEN)->isChecked()) << "on by default";
        EXPECT_EQ(Entries(screen->m_pagePdf.m_comboPageLook), QStringList({"Photo", "Document"}));
        EXPECT_EQ(screen->m_pagePdf.m_comboPageLook->currentText(), QStringLiteral("Photo"));

        Check(*screen, IDC_CHECK_CAMERATIP)->click();
        Check(*screen, IDC_CHECK_AUTOSTRAIGHTEN)->click();
        Check(*screen, IDC_CHECK_DEFAULTSENDER)->click();
        // Up moves the selection from Work to the entry above it, Home.
        QTest::keyClick(accounts, Qt::Key_Up);
        EXPECT_EQ(accounts->currentText(), QStringLiteral("Home"));
        ClickTab(*screen, 1);
        TypeFolder(*screen, QStringLiteral("\\Scans\\"));
        Choose(screen->m_pagePdf.m_comboPageSize, 1);
        Choose(screen->m_pagePdf.m_comboPageLook, 1);
        // F2 is the window's key: it works once the screen has the keyboard.
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
        // F2 is expected to act as OK and close the screen, so that DoModal returns IDOK.
        QTest::keyClick(screen, Qt::Key_F2);
        if (screen->isVisible()) {
            ADD_FAILURE() << "F2 left the screen open";
            // Closing every modal lets DoModal return, so a failing run ends instead of hanging.
            test::ModalDriver::CloseAllModals();
        }
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Confirms the callback actually ran. Otherwise none of the checks inside it took place.
    EXPECT_TRUE(driver.Ran());
    // The default of 9 can't be a stored bool, so a missing value fails the check instead of
    // passing by chance.
    EXPECT_EQ(RegReadBool(kGeneral, QStringLiteral("OpenCameraTip"), 9), 0);
    EXPECT_EQ(RegReadBool(kGeneral, QStringLiteral("UseDefaultEmail"), 9), 1);
    EXPECT_EQ(RegReadString(kGeneral, QStringLiteral("DefaultSender"), QString()), QStringLiteral("Home"));
    EXPECT_EQ(StoredFolder(), QStringLiteral("\\Scans"));
    EXPECT_EQ(RegReadDword(kPdf, QStringLiteral("PageSize"), -1), 2) << "A4";
    EXPECT_EQ(RegReadBool(kGeneral, QStringLiteral("AutoStraighten"), 9), 0);
    EXPECT_EQ(RegReadDword(kPdf, QStringLiteral("PageLook"), -1), 1) << "Document";
    EXPECT_TRUE(QFileInfo(device.Root() + QStringLiteral("/Scans")).isDir());
}

// The switch is a DWORD, on by default where the language's data is installed;
// the language list holds the installed data and keeps a stored choice without it.
TEST_F(SettingsScreenTest, RecognitionIsSwitchedAndItsLanguageChosen)
{
    // English by default: the locale names no language of its own.
    const QByteArray savedLocale = qgetenv("LC_ALL");
    // The C locale names no language of its own, so the default language is expected to be eng.
    qputenv("LC_ALL", "C");
    const struct {
        const char* stored;  // nullptr: nothing stored
        QStringList entries;
    } cases[] = {
        {nullptr, {"deu", "eng", "rus"}},
        {"rus", {"deu", "eng", "rus"}},
        {"fra", {"fra", "deu", "eng", "rus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "default");
        // Both values are removed so the defaults apply: Searchable PDF on, and the locale's
        // language.
        device.Registry().DeleteValue(kPdf, QStringLiteral("OcrLanguage"));
        device.Registry().DeleteValue(kPdf, QStringLiteral("SearchablePDF"));
        if (c.stored)
            RegWriteString(kPdf, QStringLiteral("OcrLanguage"), QString::fromLatin1(c.stored));
        ReleasePDFSettings();
        auto dlg = Open();
        CPDFOpitonDlg& page = dlg->m_pagePdf;
        EXPECT_TRUE(page.m_checkSearchable->isChecked());
        EXPECT_TRUE(page.m_comboOcrLanguage->isEnabled());
        QStringList codes;
        for (int i = 0; i < page.m_comboOcrLanguage->count(); ++i)
            codes += page.m_comboOcrLanguage->itemData(i).toString();
        EXPECT_EQ(codes, c.entries);
        EXPECT_EQ(page.m_comboOcrLanguage->currentData().toString(),
                  c.stored ? QString::fromLatin1(c.stored) : QStringLiteral("eng"));
        EXPECT_EQ(page.m_comboOcrLanguage->itemText(codes.indexOf(QStringLiteral("deu"))), QStringLiteral("Deutsch (deu)"));

        ClickTab(*dlg, 1);
        // Unchecking disables the language list. A language picked while disabled is still stored
        // by Apply, next to SearchablePDF 0.
        page.m_checkSearchable->click();
        EXPECT_FALSE(page.m_comboOcrLanguage->isEnabled());
        page.m_comboOcrLanguage->setCurrentIndex(codes.indexOf(QStringLiteral("deu")));
        ASSERT_TRUE(page.Apply());
        EXPECT_EQ(RegReadDword(kPdf, QStringLiteral("SearchablePDF"), -1), 0);
        EXPECT_EQ(RegReadString(kPdf, QStringLiteral("OcrLanguage"), QString()), QStringLiteral("deu"));
        // The screen is destroyed before the next case releases the PDF record it shows.
        dlg.reset();
    }
    if (savedLocale.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", savedLocale);
}

TEST_F(SettingsScreenTest, PagesAndControlsFollowTheScreenSize)
{
    // e is the side margin every control keeps, derived from the screen's horizontal DPI.
    const int e = StretchMargin(int(std::lround(QGuiApplication::primaryScreen()->logicalDotsPerInchX())));
    const QString tipText = QStringLiteral("Open the tip screen before starting camera");
    auto dlg = Open();
    // Ending on the first size checks that controls shrink back after growing.
    for (const QSize client : {QSize(240, 268), QSize(640, 400), QSize(240, 268)}) {
        SCOPED_TRACE(client.width());
        Resize(*dlg, client);
        EXPECT_EQ(dlg->m_tab->geometry(), QRect(QPoint(0, 0), client));
        const int th = dlg->m_tab->tabBar()->tabRect(0).height();
        const int d = th / 2;
        // The page is inset by half a tab height and leaves room for the tabs below it. For
        // example, if the tab height were 20, then d is 10, and at 240x268 the page would be (10,
        // 10, 220, 218).
        const QRect page(d, d, client.width() - 2 * d, client.height() - 2 * th - d);
        EXPECT_EQ(dlg->m_pageGeneral.geometry(), page);
        EXPECT_EQ(dlg->m_pagePdf.geometry(), page);
        EXPECT_GE(dlg->m_tab->tabBar()->geometry().top(), page.bottom()) << "the tabs sit at the bottom";

        const std::pair<CDialogBase*, std::vector<int>> controls[] = {
            {&dlg->m_pageGeneral, {IDC_CHECK_CAMERATIP, IDC_CHECK_DEFAULTSENDER, IDC_COMBO_SENDER, IDC_CHECK_AUTOSTRAIGHTEN}},
            {&dlg->m_pagePdf, {IDC_STATIC_STOREFOLDER, IDC_COMBO_STOREFOLDER, IDC_CHECK_SEARCHABLE,
                               IDC_STATIC_OCRLANGUAGE, IDC_COMBO_OCRLANGUAGE}},
        };
        for (int tab = 0; tab < 2; ++tab) {
            // A hidden page follows its size once shown.
            ClickTab(*dlg, tab);
            const auto& [owner, ids] = controls[tab];
            ASSERT_TRUE(owner->isVisible());
            for (const int id : ids) {
                const QWidget* control = owner->GetDlgItem(id);
                ASSERT_TRUE(control) << id;
                EXPECT_EQ(control->x(), e) << id;
                EXPECT_EQ(control->width(), page.width() - 2 * e) << id;
            }
        }
        // Page size and look share a row, each half of it.
        const int half = (page.width() - 3 * e) / 2;
        for (const auto& [id, x] : {std::pair{IDC_COMBO_PAGESIZE, e}, std::pair{IDC_STATIC_PAGESIZE, e},
                                    std::pair{IDC_COMBO_PAGELOOK, 2 * e + half}, std::pair{IDC_STATIC_PAGELOOK, 2 * e + half}}) {
            const QWidget* control = dlg->m_pagePdf.GetDlgItem(id);
            EXPECT_EQ(control->geometry(), QRect(x, control->y(), half, control->height())) << id;
        }
        // Recognition sits below the folder, inside the page.
        const QWidget* folder = dlg->m_pagePdf.GetDlgItem(IDC_COMBO_STOREFOLDER);
        const QWidget* language = dlg->m_pagePdf.GetDlgItem(IDC_COMBO_OCRLANGUAGE);
        EXPECT_GT(dlg->m_pagePdf.GetDlgItem(IDC_CHECK_SEARCHABLE)->y(), folder->y() + folder->height());
        EXPECT_LE(language->y() + language->height(), page.height());
        // So does every control of the General page and the page look.
        for (const QWidget* last : {dlg->m_pagePdf.GetDlgItem(IDC_COMBO_PAGELOOK),
                                    dlg->m_pageGeneral.GetDlgItem(IDC_CHECK_AUTOSTRAIGHTEN)})
            EXPECT_LE(last->y() + last->height(), page.height()) << client.width() << "x" << client.height();
        // The tip's text breaks into lines only where the page is narrow.
        const QString shown = Check(*dlg, IDC_CHECK_CAMERATIP)->text();
        EXPECT_EQ(QString(shown).replace(u'\n', u' '), tipText);
        // The tip's line break is expected to appear at 240 wide but not at 640.
        EXPECT_EQ(shown.contains(u'\n'), client.width() < 400);
    }
}

} // namespace
