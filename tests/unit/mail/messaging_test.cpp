#include "platform/messaging/accounts_file.h"
#include "platform/messaging/maildir.h"
#include "platform/messaging/mapi_runtime.h"
#include "tests/support/mail_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace vellumo;
using namespace vellumo::mapi;
using vellumo::test::FilesIn;

namespace {

QStringList Names(const std::vector<MailAccount>& accounts)
{
    QStringList names;
    for (const MailAccount& a : accounts)
        names << a.displayName;
    return names;
}

int DefaultIndex(const std::vector<MailAccount>& accounts)
{
    int found = -1;
    for (size_t i = 0; i < accounts.size(); ++i) {
        if (accounts[i].isDefault) {
            EXPECT_EQ(found, -1) << "more than one default store";
            found = int(i);
        }
    }
    return found;
}

TEST(AccountsFile, FreshRootGetsTheLocalMailAccount)
{
    test::TempDevice device;
    const QString mailRoot = device.Root() + QStringLiteral("/Mail");
    std::vector<MailAccount> accounts;
    QString error;
    ASSERT_TRUE(LoadAccounts(mailRoot, &accounts, &error)) << error.toStdString();
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].displayName, QStringLiteral("Local Mail"));
    EXPECT_TRUE(accounts[0].isDefault);
    const QString login = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    EXPECT_EQ(accounts[0].address, login + u'@' + QSysInfo::machineHostName());
    EXPECT_TRUE(QFile::exists(mailRoot + QStringLiteral("/accounts.ini")));

    // The written file is what later runs read, edits included.
    QFile file(mailRoot + QStringLiteral("/accounts.ini"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[Work]\nAddress=me@work.example\n");
    file.close();
    ASSERT_TRUE(LoadAccounts(mailRoot, &accounts, &error));
    EXPECT_EQ(Names(accounts), QStringList({"Local Mail", "Work"}));
    EXPECT_EQ(DefaultIndex(accounts), 0);
}

TEST(AccountsFile, ListsSectionsInFileOrderWithOneDefault)
{
    struct Case {
        const char* text;
        QStringList names;
        int defaultIndex;
    };
    const Case cases[] = {
        {"[Zeta]\n[Alpha]\nDefault=true\n[Mid]\n", {"Zeta", "Alpha", "Mid"}, 1},
        {"[A]\n[B]\n", {"A", "B"}, 0},                                  // none marked: the first
        {"[A]\nDefault=no\n[B]\nDefault=1\n[C]\nDefault=TRUE\n", {"A", "B", "C"}, 1},
        {"; comment\r\n# other\r\n[ Work ]\r\nDisplayName = Work Mail \r\nAddress=w@x.y\r\n", {"Work Mail"}, 0},
        {"Address=orphan@x\n[]\n[A]\nDisplayName=First\n[B]\n[A]\nAddress=a@x\n", {"First", "B"}, 0},
        {"", {}, -1},
    };
    for (const Case& c : cases) {
        const auto accounts = ParseAccounts(c.text);
        EXPECT_EQ(Names(accounts), c.names) << c.text;
        EXPECT_EQ(DefaultIndex(accounts), c.defaultIndex) << c.text;
    }
    const auto merged = ParseAccounts("[A]\nDisplayName=First\n[B]\n[A]\nAddress=a@x\n");
    EXPECT_EQ(merged[0].address, QStringLiteral("a@x")) << "a repeated section goes on with its account";
}

TEST(AccountsFile, FolderNamesStayOneLevelUnderMail)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Local Mail", "Local Mail"},
        {"..", "%2E."},
        {"../../escape", "%2E.%2F..%2Fescape"},
        {"a\\b", "a%5Cb"},
        {".hidden", "%2Ehidden"},
        {"50%", "50%25"},
        {"x\ny", "x%0Ay"},
        {"B\xc3\xbcro", "B\xc3\xbcro"},
    };
    for (const auto& [section, folder] : cases)
        EXPECT_EQ(AccountFolderName(QString::fromUtf8(section)), QString::fromUtf8(folder)) << section;
}

class MessagingLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        const MapiInit init{0, MAPI_MULTITHREAD_NOTIFICATIONS};
        ASSERT_EQ(MAPIInitialize(&init), S_OK);
    }
    void TearDown() override { MAPIUninitialize(); }

    test::TempDevice m_device;
};

TEST_F(MessagingLayer, StoreTableAndStoresFollowTheAccountsFile)
{
    test::WriteAccounts(m_device, "[Home]\nAddress=h@x\n[../../escape]\nDisplayName=Escape\nDefault=true\n");
    std::unique_ptr<MapiSession> session;
    ASSERT_EQ(MAPILogonEx(0, nullptr, nullptr, MAPI_EXTENDED, &session), S_OK);
    std::unique_ptr<MapiTable> table;
    ASSERT_EQ(session->GetMsgStoresTable(MAPI_UNICODE, &table), S_OK);
    ASSERT_EQ(table->SetColumns({PR_DEFAULT_STORE, PR_DISPLAY_NAME_W, PR_ENTRYID}, 0), S_OK);
    RowSet rows;
    std::vector<Row> all;
    while (table->QueryRows(1, 0, &rows) == S_OK && rows.size() == 1)
        all.push_back(rows.front());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0][1].str, QStringLiteral("Home"));
    EXPECT_FALSE(all[0][0].b);
    EXPECT_EQ(all[1][1].str, QStringLiteral("Escape"));
    EXPECT_TRUE(all[1][0].b);

    std::unique_ptr<MsgStore> store;
    ASSERT_EQ(session->OpenMsgStore(0, all[1][2].bin, nullptr, MDB_NO_DIALOG | MAPI_BEST_ACCESS, &store), S_OK);
    const QString storePath = m_device.Root() + QStringLiteral("/Mail/%2E.%2F..%2Fescape");
    for (const char* sub : {"/cur", "/.Outbox/new", "/.Outbox/tmp", "/.Sent/cur", "/.Sent/maildirfolder"})
        EXPECT_TRUE(QFileInfo::exists(storePath + QLatin1String(sub))) << sub;
    EXPECT_FALSE(QFileInfo::exists(m_device.Root() + QStringLiteral("/escape")));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(m_device.Root()).path() + QStringLiteral("/escape")));

    // Folders open by the store's entry identifiers, writable only on request.
    std::vector<PropValue> ids;
    ASSERT_EQ(store->GetProps({PR_IPM_OUTBOX_ENTRYID, PR_IPM_SENTMAIL_ENTRYID}, MAPI_UNICODE, &ids), S_OK);
    std::unique_ptr<MapiFolder> sent;
    ASSERT_EQ(store->OpenEntry(ids[1].bin, nullptr, 0, &sent), S_OK);
    EXPECT_EQ(sent->MaildirPath(), storePath + QStringLiteral("/.Sent"));
    std::unique_ptr<MapiMessage> message;
    EXPECT_EQ(sent->CreateMessage(nullptr, 0, &message), MAPI_E_NO_ACCESS);

    // An identifier that names no listed account opens nothing.
    std::unique_ptr<MsgStore> other;
    EXPECT_EQ(session->OpenMsgStore(0, QByteArray("VLMS\x01../x", 9), nullptr, MAPI_BEST_ACCESS, &other),
              MAPI_E_NOT_FOUND);
    EXPECT_EQ(session->OpenMsgStore(0, ids[0].bin, nullptr, MAPI_BEST_ACCESS, &other), MAPI_E_INVALID_ENTRYID);
    std::unique_ptr<MsgStore> home;
    ASSERT_EQ(session->OpenMsgStore(0, all[0][2].bin, nullptr, 0, &home), S_OK);
    std::unique_ptr<MapiFolder> foreign;
    EXPECT_EQ(home->OpenEntry(ids[0].bin, nullptr, MAPI_MODIFY, &foreign), MAPI_E_INVALID_ENTRYID);
    std::vector<PropValue> homeIds;
    home->GetProps({PR_IPM_OUTBOX_ENTRYID}, 0, &homeIds);
    EXPECT_EQ(home->OpenEntry(homeIds[0].bin, nullptr, MAPI_MODIFY, &foreign), MAPI_E_NO_ACCESS)
        << "a store opened without MAPI_BEST_ACCESS is read only";
}

TEST(MessagingRuntime, LogonNeedsInitialisedMessaging)
{
    test::TempDevice device;
    std::unique_ptr<MapiSession> session;
    EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), MAPI_E_NOT_INITIALIZED);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}

TEST(MaildirDelivery, WritesTmpThenLinksIntoNew)
{
    QTemporaryDir dir;
    const Maildir box(dir.path() + QStringLiteral("/box"));
    QString error;
    ASSERT_TRUE(box.Create(&error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(box.Path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    QString delivered;
    const auto writeHello = [&](int fd, QString*) {
        // While the file is being written, only tmp/ knows it.
        EXPECT_EQ(FilesIn(box.Path(), "tmp").size(), 1);
        EXPECT_TRUE(FilesIn(box.Path(), "new").isEmpty());
        return ::write(fd, "hello\n", 6) == 6;
    };
    ASSERT_TRUE(box.Deliver(writeHello, &delivered, &error)) << error.toStdString();
    EXPECT_TRUE(FilesIn(box.Path(), "tmp").isEmpty());
    ASSERT_EQ(FilesIn(box.Path(), "new"), QStringList({QFileInfo(delivered).fileName()}));
    QFile file(delivered);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("hello\n"));
    EXPECT_EQ(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_NE(Maildir::UniqueName(), Maildir::UniqueName());
}

TEST(MaildirDelivery, AFailureLeavesNothingBehind)
{
    QTemporaryDir dir;
    const Maildir box(dir.path() + QStringLiteral("/box"));
    QString error;
    ASSERT_TRUE(box.Create(&error));
    const auto failHalfway = [](int fd, QString* e) {
        ::write(fd, "From: half", 10);
        *e = QStringLiteral("stopped");
        return false;
    };
    EXPECT_FALSE(box.Deliver(failHalfway, nullptr, &error));
    EXPECT_EQ(error, QStringLiteral("stopped"));
    EXPECT_TRUE(FilesIn(box.Path(), "tmp").isEmpty());
    EXPECT_TRUE(FilesIn(box.Path(), "new").isEmpty());

    // new/ that cannot take the link: the written file is removed from tmp/.
    ASSERT_TRUE(QDir(box.Path()).rmdir(QStringLiteral("new")));
    ASSERT_TRUE(test::WriteFile(box.Path() + QStringLiteral("/new"), "not a folder"));
    EXPECT_FALSE(box.Deliver([](int fd, QString*) { return ::write(fd, "x", 1) == 1; }, nullptr, &error));
    EXPECT_TRUE(FilesIn(box.Path(), "tmp").isEmpty());
}

} // namespace
