/*
 * Checks COutboxMessage on a CMailSession that the fixture has opened with two accounts, one of
 * them selected. Create ties a message to the session and takes From from the selected account.
 * AttachFile and AddRecipient build the message up, and Submit hands it off and resets it. The
 * cases cover empty texts, how attachment names are taken, recipient lists that fail, and how a
 * desktop account's message differs.
 */
#include "mail/mail_session.h"
#include "mail/outbox_message.h"
#include "tests/support/mail_fixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vellumo;
using namespace vellumo::test;

namespace {

// A session with the accounts read and one selected, as SendMail has it.
class OutboxMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first account has an Address and no Transport. The second names the desktop
        // transport and is selected only by the last test.
        WriteAccounts(m_device, "[Local Mail]\nAddress=me@vellumo.example\n[Desk]\nTransport=desktop\n");
        ASSERT_TRUE(m_session.Open());
        // Every message here is created after this selection, so From comes from Local Mail unless
        // a test selects another account first.
        ASSERT_TRUE(m_session.SelectAccount(QStringLiteral("Local Mail")));
    }

    TempDevice m_device;
    CMailSession m_session;
};

TEST_F(OutboxMessageTest, EmptyTextsSetNothingAndFileNamesComeFromThePath)
{
    COutboxMessage message;
    ASSERT_TRUE(message.Create(&m_session, messaging::IMPORTANCE_NORMAL));
    message.SetSubject(QString());
    message.SetBody(QString());
    EXPECT_EQ(message.Mail()->subject, QString());
    EXPECT_EQ(message.Mail()->from.name, QStringLiteral("Local Mail"));
    EXPECT_EQ(message.Mail()->from.address, QStringLiteral("me@vellumo.example"));
    EXPECT_FALSE(message.Mail()->namesKeptFile) << "a local path never goes out with a mail";

    // Each pair is a device path and the attachment name expected for it. The name is what follows
    // the last backslash or slash, so the mixed path gives mixed.pdf.
    const std::pair<const char*, const char*> cases[] = {
        {"plain.pdf", "plain.pdf"},  // no separator: the whole path
        {"\\My Documents\\sub/mixed.pdf", "mixed.pdf"},
        {"\\My Documents\\empty.pdf", "empty.pdf"},
    };
    ASSERT_TRUE(QDir().mkpath(m_device.Host(QStringLiteral("\\My Documents\\sub"))));
    for (const auto& [path, name] : cases)
        ASSERT_TRUE(WriteFile(m_device.Host(QLatin1String(path)), QByteArray(*name == 'e' ? 0 : 3, 'x')));
    for (const auto& [path, name] : cases)
        EXPECT_TRUE(message.AttachFile(QLatin1String(path), std::nullopt)) << path;
    // Attaching the same path again with a shown name adds a fourth attachment, named by that
    // argument instead of the path.
    EXPECT_TRUE(message.AttachFile(QStringLiteral("plain.pdf"), QStringLiteral("Shown.pdf")));
    // A path with no file behind it is refused and leaves the count at four.
    EXPECT_FALSE(message.AttachFile(QStringLiteral("\\nowhere.pdf"), std::nullopt));
    EXPECT_EQ(message.Attachments(), 4);
    const auto& attachments = message.Mail()->attachments;
    ASSERT_EQ(attachments.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(attachments[i].name, QLatin1String(cases[i].second));
    EXPECT_EQ(attachments[3].name, QStringLiteral("Shown.pdf"));
}

TEST_F(OutboxMessageTest, ANotAddressListAddsNoRecipientAndNothingIsSubmittedWithout)
{
    COutboxMessage message;
    ASSERT_TRUE(message.Create(&m_session, messaging::IMPORTANCE_LOW));
    EXPECT_FALSE(message.AddRecipient(QStringLiteral("a@b.c, nobody")));
    EXPECT_TRUE(message.Mail()->to.empty());
    EXPECT_FALSE(message.Submit()) << "no recipient";
    EXPECT_TRUE(message.HasMessage()) << "a failed submission keeps the message until Reset";
    // Semicolons separate recipients here, and a display name with a non-ASCII letter is accepted.
    EXPECT_TRUE(message.AddRecipient(QStringLiteral("a@b.c; Zo\u00eb <z@d.e>")));
    EXPECT_EQ(message.Mail()->to.size(), 2u);
    message.SetSubject(QStringLiteral("Subject"));
    message.SetBody(QStringLiteral("Body"));
    EXPECT_TRUE(message.Submit());
    EXPECT_FALSE(message.HasMessage());
    EXPECT_EQ(message.Body(), QString()) << "Reset forgets the body";
    EXPECT_EQ(message.Subject(), QStringLiteral("Subject")) << "but keeps the subject";
    // After a successful Submit no message is held, so adding a recipient fails. Creating without
    // a session fails as well.
    EXPECT_FALSE(message.AddRecipient(QStringLiteral("a@b.c")));
    EXPECT_FALSE(message.Create(nullptr, messaging::IMPORTANCE_LOW));
}

TEST_F(OutboxMessageTest, ADesktopAccountsMessageNamesTheFileWhereItLies)
{
    // Switching the session to Desk before Create makes the message take that account's transport
    // and sender.
    ASSERT_TRUE(m_session.SelectAccount(QStringLiteral("Desk")));
    COutboxMessage message;
    ASSERT_TRUE(message.Create(&m_session, messaging::IMPORTANCE_LOW));
    EXPECT_TRUE(message.Mail()->namesKeptFile);
    EXPECT_FALSE(message.Mail()->from.address.isEmpty()) << "login@host without an Address";
}

} // namespace
