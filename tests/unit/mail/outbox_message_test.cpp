#include "mail/mail_session.h"
#include "mail/outbox_message.h"
#include "tests/support/mail_fixture.h"

#include <QDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace vellumo;
using namespace vellumo::mapi;
using namespace vellumo::test;

namespace {

PropValue Get(const MapiMessage& message, ULONG tag)
{
    std::vector<PropValue> values;
    message.GetProps({tag}, MAPI_UNICODE, &values);
    return values.front();
}

QByteArray ReadStream(MapiStream& stream)
{
    QByteArray all;
    char buffer[1000];
    ULONG read = 0;
    while (stream.Read(buffer, sizeof buffer, &read) == S_OK && read > 0)
        all.append(buffer, read);
    return all;
}

// A logged-on session with the default store and its outbox open, as SendMail has it.
class OutboxMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_session.Initialize();
        ASSERT_TRUE(m_session.Logon());
        ASSERT_TRUE(m_session.OpenStore(QString(), 0x201));
        ASSERT_TRUE(m_session.OpenOutbox(true));
    }
    void TearDown() override
    {
        m_session.Close();
        m_session.Uninitialize();
    }

    TempDevice m_device;
    CMailSession m_session;
};

TEST_F(OutboxMessageTest, SetsEveryPropertyOfAnOutgoingMail)
{
    COutboxMessage message;
    ASSERT_TRUE(message.Create(&m_session, IMPORTANCE_LOW));
    message.SetSubject(QStringLiteral("Subject"));
    message.SetBody(QStringLiteral("Body \u20ac"));
    EXPECT_TRUE(message.AddRecipient(QStringLiteral("a@b.c;d@e.f"), MAPI_TO));
    const QByteArray pdf = BinaryBytes(4096 * 2 + 1);
    ASSERT_TRUE(WriteFile(m_device.Host(QStringLiteral("\\My Documents\\doc.pdf")), pdf));
    EXPECT_TRUE(message.AttachFile(QStringLiteral("\\My Documents\\doc.pdf"), std::nullopt));
    EXPECT_EQ(message.Attachments(), 1);
    const MapiMessage& m = *message.Message();

    EXPECT_EQ(Get(m, PR_MESSAGE_FLAGS).l, 0x28);
    EXPECT_EQ(Get(m, PR_MESSAGE_CLASS_W).str, QStringLiteral("IPM.Note"));
    EXPECT_EQ(Get(m, PR_IMPORTANCE).l, 0);
    EXPECT_EQ(Get(m, PR_MSG_STATUS).l, 0x00020000);
    EXPECT_EQ(Get(m, PR_SUBJECT_W).str, QStringLiteral("Subject"));
    EXPECT_EQ(Get(m, PR_BODY_W).str, QStringLiteral("Body \u20ac"));
    std::vector<PropValue> sentId;
    ASSERT_EQ(m_session.Store()->GetProps({PR_IPM_SENTMAIL_ENTRYID}, 0, &sentId), S_OK);
    EXPECT_EQ(Get(m, PR_SENTMAIL_ENTRYID).bin, sentId.front().bin);

    std::vector<ULONG> tags;
    ASSERT_EQ(message.Message()->GetIDsFromNames({{PSETID_Common, MNID_ID, 0x8582}}, 0, &tags), S_OK);
    const PropValue useTnef = Get(m, CHANGE_PROP_TYPE(tags.front(), PT_BOOLEAN));
    EXPECT_EQ(useTnef.ulPropTag, CHANGE_PROP_TYPE(tags.front(), PT_BOOLEAN));
    EXPECT_FALSE(useTnef.b);

    // The body stream holds the text and one zero unit.
    std::unique_ptr<MapiStream> body;
    ASSERT_EQ(message.Message()->OpenProperty(PR_BODY_W, IID_IStream, 0, 0, &body), S_OK);
    const QString text = QStringLiteral("Body \u20ac");
    EXPECT_EQ(ReadStream(*body), QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2));

    std::unique_ptr<MapiTable> recipients;
    ASSERT_EQ(m.GetRecipientTable(0, &recipients), S_OK);
    recipients->SetColumns({PR_RECIPIENT_TYPE, PR_EMAIL_ADDRESS_W}, 0);
    RowSet rows;
    recipients->QueryRows(10, 0, &rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].l, std::int32_t(MAPI_TO));
    EXPECT_EQ(rows[0][1].str, QStringLiteral("a@b.c;d@e.f"));

    std::unique_ptr<MapiTable> attachments;
    ASSERT_EQ(m.GetAttachmentTable(0, &attachments), S_OK);
    attachments->SetColumns({PR_ATTACH_NUM, PR_ATTACH_METHOD, PR_ATTACH_LONG_FILENAME_W, PR_ATTACH_FILENAME_W,
                             PR_RENDERING_POSITION, PR_ATTACH_SIZE}, 0);
    attachments->QueryRows(10, 0, &rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].l, std::int32_t(ATTACH_BY_VALUE));
    EXPECT_EQ(rows[0][2].str, QStringLiteral("doc.pdf"));
    EXPECT_EQ(rows[0][3].str, QStringLiteral("doc.pdf"));
    EXPECT_EQ(rows[0][4].l, -1);
    EXPECT_EQ(rows[0][5].l, pdf.size());
    std::unique_ptr<MapiAttach> attach;
    ASSERT_EQ(message.Message()->OpenAttach(ULONG(rows[0][0].l), nullptr, 0, &attach), S_OK);
    std::unique_ptr<MapiStream> data;
    ASSERT_EQ(attach->OpenProperty(PR_ATTACH_DATA_BIN, IID_IStream, 0, 0, &data), S_OK);
    EXPECT_EQ(ReadStream(*data), pdf);

    EXPECT_TRUE(message.Submit());
    EXPECT_EQ(message.Message(), nullptr);
    EXPECT_EQ(message.Body(), QString()) << "Reset forgets the body";
    EXPECT_EQ(message.Subject(), QStringLiteral("Subject"));
}

TEST_F(OutboxMessageTest, EmptyTextsSetNothingAndFileNamesComeFromThePath)
{
    COutboxMessage message;
    ASSERT_TRUE(message.Create(&m_session, IMPORTANCE_NORMAL));
    message.SetSubject(QString());
    message.SetBody(QString());
    EXPECT_EQ(Get(*message.Message(), PR_SUBJECT_W).err, MAPI_E_NOT_FOUND);
    EXPECT_EQ(Get(*message.Message(), PR_BODY_W).err, MAPI_E_NOT_FOUND);
    EXPECT_EQ(Get(*message.Message(), PR_IMPORTANCE).err, MAPI_E_NOT_FOUND) << "normal importance is not set";

    const std::pair<const char*, const char*> cases[] = {
        {"plain.pdf", "plain.pdf"},                   // no separator: the whole path
        {"\\My Documents\\sub/mixed.pdf", "mixed.pdf"},
        {"\\My Documents\\empty.pdf", "empty.pdf"},
    };
    ASSERT_TRUE(QDir().mkpath(m_device.Host(QStringLiteral("\\My Documents\\sub"))));
    for (const auto& [path, name] : cases)
        ASSERT_TRUE(WriteFile(m_device.Host(QLatin1String(path)), QByteArray(*name == 'e' ? 0 : 3, 'x')));
    for (const auto& [path, name] : cases)
        EXPECT_TRUE(message.AttachFile(QLatin1String(path), std::nullopt)) << path;
    EXPECT_TRUE(message.AttachFile(QStringLiteral("plain.pdf"), QStringLiteral("Shown.pdf")));
    EXPECT_FALSE(message.AttachFile(QStringLiteral("\\nowhere.pdf"), std::nullopt));
    EXPECT_EQ(message.Attachments(), 4);

    std::unique_ptr<MapiTable> table;
    message.Message()->GetAttachmentTable(0, &table);
    table->SetColumns({PR_ATTACH_LONG_FILENAME_W, PR_ATTACH_SIZE}, 0);
    RowSet rows;
    table->QueryRows(10, 0, &rows);
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(rows[i][0].str, QLatin1String(cases[i].second));
    EXPECT_EQ(rows[2][1].l, 0) << "a 0-byte file gives PR_ATTACH_SIZE 0";
    EXPECT_EQ(rows[3][0].str, QStringLiteral("Shown.pdf"));
}

TEST_F(OutboxMessageTest, ASubmissionThatFailsKeepsTheMessageUntilReset)
{
    COutboxMessage message;
    ASSERT_TRUE(message.Create(&m_session, IMPORTANCE_LOW));
    EXPECT_FALSE(message.Submit()) << "no recipient";
    EXPECT_NE(message.Message(), nullptr);
    message.Reset();
    EXPECT_EQ(message.Message(), nullptr);
    EXPECT_FALSE(message.AddRecipient(QStringLiteral("a@b.c"), MAPI_TO));
    EXPECT_FALSE(message.Submit());
    EXPECT_FALSE(message.Create(nullptr, IMPORTANCE_LOW));
}

} // namespace
