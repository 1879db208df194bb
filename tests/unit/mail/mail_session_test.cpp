/*
 * Checks the mail session's SendMail and ListAccounts against a temporary device whose accounts
 * file each test writes, or leaves absent for a fresh root. Request writes the PDF into My
 * Documents on the host and builds the request around it. After a send, Delivered lists the files
 * in the chosen store's new/ folder, and ParseMail reads one back. TearDown releases the session
 * after each test. The tests cover which store a send lands in, empty texts and files, an
 * unreadable attachment, line breaks in header text, the listing capacity and a write cut off by a
 * file size limit.
 */
#include "mail/mail_session.h"
#include "tests/support/mail_fixture.h"

#include <QDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace vellumo;
using namespace vellumo::test;

namespace {

// The footer uses CRLF line breaks. The read-back body is compared with these turned into LF.
const QString kFooter = QStringLiteral("\r\n\r\n\r\n====================\r\nScan to PDF on your Pocket PC and Smartphone - \r\n"
                                       "https://vellumo.example");

class MailSessionTest : public ::testing::Test {
protected:
    void TearDown() override { ReleaseMailSession(); }

    // A request for the PDF \My Documents\<name> holding `bytes`.
    MailRequest Request(const QString& to, const QByteArray& bytes, const QString& name = QStringLiteral("Scan 1.pdf"))
    {
        // The file name is also the attachment's name. The account is left empty, which the lookup
        // test shows selects the first store.
        EXPECT_TRUE(WriteFile(m_device.Host(QStringLiteral("\\My Documents\\") + name), bytes));
        return {QString(), QStringLiteral("Rechnung M\u00e4rz"), to, QStringLiteral("Hello") + kFooter,
                QStringLiteral("\\My Documents\\") + name};
    }

    // Returns full paths, so callers can parse or remove the files directly.
    QStringList Delivered(const QString& storeFolder)
    {
        QStringList paths;
        const QString outbox = StoreFolder(m_device, storeFolder);
        for (const QString& f : FilesIn(outbox, "new"))
            paths << outbox + QStringLiteral("/new/") + f;
        return paths;
    }

    TempDevice m_device;
};

// Only one store, marked as the default. The loop body checks the full message and removes it, so
// new/ is empty again.
TEST_F(MailSessionTest, SendsOneMimeMessageIntoTheDefaultAccountsOutbox)
{
    WriteAccounts(m_device, "[Local Mail]\nAddress=scanner@host.example\nDefault=true\n");
    const QByteArray pdf = BinaryBytes(10000);  // more than two copy chunks
    for (const QString& to : {QStringLiteral("someone@example.com")}) {
        SCOPED_TRACE(to.toStdString());
        ASSERT_TRUE(GetMailSession()->SendMail(Request(to, pdf)));
        const QStringList files = Delivered(QStringLiteral("Local Mail"));
        ASSERT_EQ(files.size(), 1);
        const ParsedMail mail = ParseMail(files.front());
        EXPECT_EQ(mail.fromAddress, QStringLiteral("scanner@host.example"));
        EXPECT_EQ(mail.fromName, QStringLiteral("Local Mail"));
        EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(' ').toStdString();
        EXPECT_EQ(mail.subject, QStringLiteral("Rechnung M\u00e4rz"));
        // The expected body is the sent text with CRLF turned into LF, which is how the parsed
        // body comes back.
        EXPECT_EQ(mail.body, QString(QStringLiteral("Hello") + kFooter).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Importance low and priority 5 come back as the message's header values.
        EXPECT_EQ(mail.importance, QStringLiteral("low"));
        EXPECT_EQ(mail.priority, QStringLiteral("5"));
        ASSERT_EQ(mail.attachments.size(), 1u);
        EXPECT_EQ(mail.attachments[0].name, QStringLiteral("Scan 1.pdf"));
        EXPECT_EQ(mail.attachments[0].type, QStringLiteral("application/pdf"));
        EXPECT_EQ(mail.attachments[0].bytes, pdf);
        // After a successful send, nothing is left in tmp/.
        EXPECT_TRUE(FilesIn(StoreFolder(m_device, QStringLiteral("Local Mail")), "tmp").isEmpty());
        QFile::remove(files.front());
    }
    // The message stays in the outbox store's new/ folder; nothing is placed in its .Sent folder.
    EXPECT_TRUE(FilesIn(StoreFolder(m_device, QStringLiteral("Local Mail"), QStringLiteral(".Sent")), "new").isEmpty());
}

TEST_F(MailSessionTest, SendsAnEmptyFileAndEmptyTexts)
{
    // A zero-byte PDF, with subject and body cleared.
    MailRequest request = Request(QStringLiteral("x@example.com"), QByteArray(), QStringLiteral("empty.pdf"));
    request.m_strSubject.clear();
    request.m_strBody.clear();
    ASSERT_TRUE(GetMailSession()->SendMail(request)) << "a fresh root sends from Local Mail";
    const QStringList files = Delivered(QStringLiteral("Local Mail"));
    ASSERT_EQ(files.size(), 1);
    const ParsedMail mail = ParseMail(files.front());
    EXPECT_EQ(mail.subject, QString());
    EXPECT_EQ(mail.body, QString());
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].name, QStringLiteral("empty.pdf"));
    EXPECT_TRUE(mail.attachments[0].bytes.isEmpty());
}

TEST_F(MailSessionTest, AnAttachmentThatCannotBeReadFailsTheSendAndDeliversNothing)
{
    MailRequest request = Request(QStringLiteral("a@b.c"), "pdf");
    // The attachment is a path that does not exist, so reading it fails before anything is
    // delivered.
    request.m_strAttachment = QStringLiteral("\\My Documents\\missing.pdf");
    QString reason;
    EXPECT_FALSE(GetMailSession()->SendMail(request, &reason));
    // The reason gives the host path of the file and the system's error text. %1 is replaced by
    // the host folder behind My Documents.
    EXPECT_EQ(reason, QStringLiteral("the PDF to attach, %1/missing.pdf, cannot be read (No such file or directory)")
                          .arg(m_device.Host(QStringLiteral("\\My Documents"))));
    EXPECT_TRUE(Delivered(QStringLiteral("Local Mail")).isEmpty());
    EXPECT_TRUE(FilesIn(StoreFolder(m_device, QStringLiteral("Local Mail")), "tmp").isEmpty());
}

TEST_F(MailSessionTest, TheAccountIsTheStoreOfThatNameElseTheFirstWhoseNameContainsIt)
{
    // Three stores, with Mail as the marked default. The cases show that the default does not
    // decide the choice: an empty name takes the first store.
    WriteAccounts(m_device, "[Work Mail]\n[Mail]\nDefault=true\n[Home]\n");
    struct Case {
        QString account;
        const char* store;  // null: nothing is sent
    };
    const Case cases[] = {
        {QStringLiteral("Mail"), "Mail"},       // the exact name wins over an earlier name containing it
        {QStringLiteral("Wor"), "Work Mail"},   // else the first name containing it
        {QString(), "Work Mail"},               // the empty name takes the first store
        {QStringLiteral("Home"), "Home"},
        {QStringLiteral("home"), nullptr},      // case-sensitive
    };
    for (const Case& c : cases) {
        MailRequest request = Request(QStringLiteral("a@b.c"), "pdf");
        request.m_strAccount = c.account;
        // SendMail must fail only for the case that has no store.
        EXPECT_EQ(GetMailSession()->SendMail(request), c.store != nullptr) << c.account.toStdString();
        // Every store is checked, so a message landing in the wrong store shows up. Each file is
        // removed, so the next case counts from zero.
        for (const char* store : {"Work Mail", "Mail", "Home"}) {
            const QStringList files = Delivered(QLatin1String(store));
            const bool expected = c.store && qstrcmp(store, c.store) == 0;
            EXPECT_EQ(files.size(), expected ? 1 : 0) << c.account.toStdString() << " in " << store;
            for (const QString& f : files)
                QFile::remove(f);
        }
    }
}

TEST_F(MailSessionTest, ListsAtMostTheCapacityInStoreTableOrderSmsIncluded)
{
    QByteArray text;
    // Twelve sections, the third named SMS, which is more than the array can hold.
    for (int i = 1; i <= 12; ++i)
        text += i == 3 ? QByteArray("[SMS]\n") : "[Account " + QByteArray::number(i) + "]\n";
    WriteAccounts(m_device, text);
    QString names[MAX_MAIL_ACCOUNTS];
    // The count is capped at the array's length rather than the twelve sections. Names are filled
    // in file order, as names[9] being Account 10 shows.
    ASSERT_EQ(GetMailSession()->ListAccounts(names), MAX_MAIL_ACCOUNTS);
    EXPECT_EQ(names[0], QStringLiteral("Account 1"));
    EXPECT_EQ(names[2], QStringLiteral("SMS")) << "the facade lists every store; the screens filter";
    EXPECT_EQ(names[9], QStringLiteral("Account 10"));
    QString two[2];
    // A two-element array caps the count at two.
    EXPECT_EQ(GetMailSession()->ListAccounts(two), 2);
    EXPECT_EQ(GetMailSession()->Store(), nullptr) << "nothing is held between operations";
}

TEST_F(MailSessionTest, ListsTheLocalAccountOfAFreshRootAndNothingWithoutStores)
{
    QString names[MAX_MAIL_ACCOUNTS];
    // Without an accounts file, the one generated account is listed.
    ASSERT_EQ(GetMailSession()->ListAccounts(names), 1);
    EXPECT_EQ(names[0], QStringLiteral("Local Mail"));

    // A file holding only a comment yields no accounts, and a send then has no store to go to.
    WriteAccounts(m_device, "; no accounts\n");
    EXPECT_EQ(GetMailSession()->ListAccounts(names), 0);
    EXPECT_FALSE(GetMailSession()->SendMail(Request(QStringLiteral("a@b.c"), "pdf")));
}

TEST_F(MailSessionTest, ALineBreakInAHeaderTextRefusesTheSend)
{
    // Evil puts a CR inside the display name and Evil2 one inside the address. Each is followed by
    // text that would start its own header line.
    WriteAccounts(m_device,
                  "[Plain]\nAddress=me@x.example\n[Evil]\nDisplayName=Evil\rBcc: spy@x.example\n[Evil2]\nAddress=me@x\rBcc: spy@x\n");
    struct Case {
        const char* what;
        QString account;
        QString to;
        QString subject;
        QString file;
    };
    const QString ok = QStringLiteral("a@b.c");
    // Each case puts a line break into exactly one header source: To, subject, account name,
    // account address or attachment file name. Every case must be refused with the same reason.
    const Case cases[] = {
        {"to", QStringLiteral("Plain"), QStringLiteral("a@b.c\r\nBcc: spy@x.example"), QString(), QStringLiteral("a.pdf")},
        {"subject", QStringLiteral("Plain"), ok, QStringLiteral("Hi\nBcc: spy@x.example"), QStringLiteral("a.pdf")},
        {"account name", QStringLiteral("Evil"), ok, QString(), QStringLiteral("a.pdf")},
        {"account address", QStringLiteral("Evil2"), ok, QString(), QStringLiteral("a.pdf")},
        {"file name", QStringLiteral("Plain"), ok, QString(), QStringLiteral("a\nBcc: spy.pdf")},
    };
    for (const Case& c : cases) {
        MailRequest request = Request(c.to, "pdf", c.file);
        request.m_strAccount = c.account;
        request.m_strSubject = c.subject;
        QString reason;
        EXPECT_FALSE(GetMailSession()->SendMail(request, &reason)) << c.what;
        EXPECT_EQ(reason, QStringLiteral("a recipient, the subject, the sender or a file name holds a line break"))
            << c.what;
    }
    // No refused send may leave a file in any store's new/ or tmp/.
    for (const char* store : {"Plain", "Evil", "Evil2"}) {
        EXPECT_TRUE(FilesIn(StoreFolder(m_device, QLatin1String(store)), "new").isEmpty()) << store;
        EXPECT_TRUE(FilesIn(StoreFolder(m_device, QLatin1String(store)), "tmp").isEmpty()) << store;
    }
    // Plain sends fine, which shows that the refusals above came from the line breaks and not from
    // the account setup.
    MailRequest plain = Request(ok, "pdf");
    plain.m_strAccount = QStringLiteral("Plain");
    EXPECT_TRUE(GetMailSession()->SendMail(plain));
}

TEST_F(MailSessionTest, AFailedDeliveryLeavesNoPartOfTheMessage)
{
    // A first message gives a baseline for new/ that the failed send must leave unchanged.
    ASSERT_TRUE(GetMailSession()->SendMail(Request(QStringLiteral("a@b.c"), "first")));
    const QString outbox = StoreFolder(m_device, QStringLiteral("Local Mail"));
    const QStringList before = FilesIn(outbox, "new");

    // Files may not grow past 8000 bytes: the message that carries the
    // attachment in base64 breaks off halfway.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored, so a write past the limit fails with an error instead of ending the test
    // process. The limit and the handler are both restored right after the send.
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 8000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // 7000 bytes in base64 take 4 × 2334 = 9336 characters plus line breaks, well over the
    // 8000-byte limit.
    const bool sent = GetMailSession()->SendMail(Request(QStringLiteral("a@b.c"), BinaryBytes(7000)));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(sent);
    // The list of new/ must be exactly what it was before.
    EXPECT_EQ(FilesIn(outbox, "new"), before);
    EXPECT_TRUE(FilesIn(outbox, "tmp").isEmpty()) << "no part of the message is left";
}

} // namespace
