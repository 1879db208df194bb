/*
 * Tests two parts. The first is the accounts file: LoadAccounts creating a default file on a fresh
 * root, ParseAccounts' section order, default and transport keys, and AccountFolderName's
 * escaping. The second is the Maildir class: Create, and Deliver, whose callback writes the
 * message through a file descriptor while the file sits in tmp/, after which it is linked into
 * new/. Also covered are MoveTo into another folder's cur/ with flags, Messages, Flags, and
 * RemoveStaleTmp. Names and DefaultIndex reduce a parsed account list to what the cases compare.
 */
#include "messaging/accounts_file.h"
#include "messaging/maildir.h"
#include "tests/support/mail_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace vellumo;
using namespace vellumo::messaging;
using vellumo::test::FilesIn;

namespace {

// Display names in the list's order. That order is what the order checks compare.
QStringList Names(const std::vector<MailAccount>& accounts)
{
    QStringList names;
    for (const MailAccount& a : accounts)
        names << a.displayName;
    return names;
}

// Returns the index of the default account, or -1 when none is marked. A second default fails the
// test, and the last one found is returned.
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
    // The Mail folder under the device root holds no accounts file yet, so LoadAccounts must make
    // one.
    ASSERT_TRUE(LoadAccounts(mailRoot, &accounts, &error)) << error.toStdString();
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].displayName, QStringLiteral("Local Mail"));
    EXPECT_TRUE(accounts[0].isDefault);
    const QString login = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    // startsWith allows the address to continue past the machine's host name, up to the full host
    // name.
    EXPECT_TRUE(accounts[0].address.startsWith(login + u'@' + QSysInfo::machineHostName())) << "login@ the full host name";
    EXPECT_EQ(accounts[0].transport, TransportKind::Outbox) << "mail waits in the outbox unless told otherwise";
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
    // "1" and "TRUE" count as true and "no" does not. Only B becomes the default although C is
    // also marked. Comment lines starting with ; or #, CRLF line ends and blanks around names and
    // values are ignored. DisplayName replaces the section name. A key before any section and an
    // empty section name are dropped. A repeated section merges into its first occurrence.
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

TEST(AccountsFile, ReadsTheTransportKeysAndNeverAPassword)
{
    // Unknown transport and security words map to Unknown, and a non-numeric port gives -1. A
    // section with no keys gets the Outbox transport, STARTTLS and /usr/sbin/sendmail.
    const auto accounts = ParseAccounts("[Smtp]\nTransport=SMTP\nServer=mail.example.org\nPort=465\nSecurity=tls\n"
                                        "User=me\nPasswordCommand=pass show mail\nPassword=secret\n"
                                        "[Local]\nTransport=sendmail\nSendmail=/usr/bin/msmtp\n"
                                        "[Desk]\nTransport=desktop\n[Odd]\nTransport=pigeon\nSecurity=maybe\nPort=x\n"
                                        "[Plain]\n");
    ASSERT_EQ(accounts.size(), 5u);
    EXPECT_EQ(accounts[0].transport, TransportKind::Smtp);
    EXPECT_EQ(accounts[0].server, QStringLiteral("mail.example.org"));
    EXPECT_EQ(accounts[0].port, 465);
    EXPECT_EQ(accounts[0].security, SmtpSecurity::Tls);
    EXPECT_EQ(accounts[0].user, QStringLiteral("me"));
    EXPECT_EQ(accounts[0].passwordCommand, QStringLiteral("pass show mail"));
    // The password line only sets this flag; the test checks the flag, not any stored value.
    EXPECT_TRUE(accounts[0].passwordInFile) << "noticed, so the user can be told, but never kept";
    EXPECT_EQ(accounts[1].transport, TransportKind::Sendmail);
    EXPECT_EQ(accounts[1].sendmail, QStringLiteral("/usr/bin/msmtp"));
    EXPECT_EQ(accounts[2].transport, TransportKind::Desktop);
    EXPECT_EQ(accounts[3].transport, TransportKind::Unknown);
    EXPECT_EQ(accounts[3].security, SmtpSecurity::Unknown);
    EXPECT_EQ(accounts[3].port, -1);
    EXPECT_EQ(accounts[4].transport, TransportKind::Outbox);
    EXPECT_EQ(accounts[4].security, SmtpSecurity::StartTls) << "STARTTLS unless told otherwise";
    EXPECT_EQ(accounts[4].sendmail, QStringLiteral("/usr/sbin/sendmail"));
}

TEST(AccountsFile, FolderNamesStayOneLevelUnderMail)
{
    // A leading dot, slash, backslash, newline and the percent sign itself are percent-encoded,
    // while non-ASCII letters stay. For "../../escape" only the first dot is escaped. The later
    // dots follow an escaped slash, so they never start a path part.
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

TEST(MaildirDelivery, WritesTmpThenLinksIntoNew)
{
    QTemporaryDir dir;
    const Maildir box(dir.path() + QStringLiteral("/box"));
    QString error;
    ASSERT_TRUE(box.Create(&error)) << error.toStdString();
    // The new folder must be unreadable by group and others.
    EXPECT_EQ(QFileInfo(box.Path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    QString delivered;
    // The callback gets the descriptor of the file in tmp/ and an error string. Returning true
    // tells Deliver the write succeeded.
    const auto writeHello = [&](int fd, QString*) {
        // While the file is being written, only tmp/ knows it.
        EXPECT_EQ(FilesIn(box.Path(), "tmp").size(), 1);
        EXPECT_TRUE(FilesIn(box.Path(), "new").isEmpty());
        return ::write(fd, "hello\n", 6) == 6;
    };
    ASSERT_TRUE(box.Deliver(writeHello, &delivered, &error)) << error.toStdString();
    EXPECT_TRUE(FilesIn(box.Path(), "tmp").isEmpty());
    // delivered is the full path of the file in new/. The new/ folder holds that one file and
    // nothing else.
    ASSERT_EQ(FilesIn(box.Path(), "new"), QStringList({QFileInfo(delivered).fileName()}));
    QFile file(delivered);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("hello\n"));
    EXPECT_EQ(file.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // Two calls in a row must give different names.
    EXPECT_NE(Maildir::UniqueName(), Maildir::UniqueName());
}

TEST(MaildirDelivery, AFailureLeavesNothingBehind)
{
    QTemporaryDir dir;
    const Maildir box(dir.path() + QStringLiteral("/box"));
    QString error;
    ASSERT_TRUE(box.Create(&error));
    // The callback writes part of a message and then fails with its own error text. Deliver must
    // pass that text on and leave both tmp/ and new/ empty.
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

namespace {

TEST(MaildirMove, MovesIntoTheOtherFoldersCurWithItsFlags)
{
    QTemporaryDir dir;
    // Two folders under one temporary directory stand in for a source and a target folder.
    const Maildir outbox(dir.path() + QStringLiteral("/.Outbox"));
    const Maildir sent(dir.path() + QStringLiteral("/.Sent"));
    QString error;
    ASSERT_TRUE(outbox.Create(&error) && sent.Create(&error)) << error.toStdString();
    QString delivered;
    ASSERT_TRUE(outbox.Deliver([](int fd, QString*) { return ::write(fd, "m\n", 2) == 2; }, &delivered, &error));
    EXPECT_EQ(outbox.Messages(), QStringList({delivered}));
    QString moved;
    // MoveTo puts the message into the target's cur/ with ":2," and the given flags appended to
    // its name, and removes it from the source.
    ASSERT_TRUE(outbox.MoveTo(delivered, sent, QStringLiteral("S"), &moved, &error)) << error.toStdString();
    EXPECT_EQ(moved, sent.Path() + QStringLiteral("/cur/") + QFileInfo(delivered).fileName() + QStringLiteral(":2,S"));
    EXPECT_TRUE(outbox.Messages().isEmpty());
    EXPECT_EQ(sent.Messages(), QStringList({moved}));
    EXPECT_EQ(Maildir::Flags(QFileInfo(moved).fileName()), QStringLiteral("S"));
    // The source file is gone after the first move, so a second move fails. The result path may be
    // null.
    EXPECT_FALSE(outbox.MoveTo(delivered, sent, QStringLiteral("S"), nullptr, &error)) << "gone already";
}

TEST(MaildirMove, RemovesOnlyOurOwnStaleFilesFromTmp)
{
    QTemporaryDir dir;
    const Maildir box(dir.path() + QStringLiteral("/box"));
    QString error;
    ASSERT_TRUE(box.Create(&error));
    // The cut-off used below is 36 hours. The old files lie an hour past it and the recent one an
    // hour short of it.
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-37 * 3600);
    const QDateTime recent = QDateTime::currentDateTimeUtc().addSecs(-35 * 3600);
    struct Case {
        QString name;
        QDateTime modified;
        bool removed;
    };
    // Only names made by UniqueName count as this program's own. Old files with other programs'
    // names stay.
    const Case cases[] = {
        {Maildir::UniqueName(), old, true},
        {Maildir::UniqueName(), recent, false},                          // may still be written
        {QStringLiteral("1700000000.M1P2Q3.otherhost"), old, false},      // another program's
        {QStringLiteral("1700000000.12345_1.mutt"), old, false},
    };
    for (const Case& c : cases) {
        const QString path = box.Path() + QStringLiteral("/tmp/") + c.name;
        ASSERT_TRUE(test::WriteFile(path, "half a message"));
        // The file is opened again only to set its modification time to the case's value.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(c.modified, QFileDevice::FileModificationTime));
    }
    // Exactly one file, the old one with a name from UniqueName, is removed, and the count says
    // so.
    EXPECT_EQ(box.RemoveStaleTmp(36 * 3600), 1);
    for (const Case& c : cases)
        EXPECT_EQ(QFile::exists(box.Path() + QStringLiteral("/tmp/") + c.name), !c.removed) << c.name.toStdString();
}

} // namespace
