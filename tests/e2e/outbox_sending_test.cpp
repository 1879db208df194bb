// Mail that leaves the machine: the outbox sent at start and from the menu with
// the user told what stays, `vellumo --send-outbox`, and a send killed halfway.
#include "app/main_scan_dlg.h"
#include "messaging/mail_store.h"
#include "messaging/maildir.h"
#include "platform/soft_key_bar.h"
#include "res/resource_ids.h"
#include "tests/support/gui_wait.h"
#include "tests/support/mail_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/smtp_test_server.h"
#include "tests/support/temp_device.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

using namespace vellumo;
using namespace vellumo::test;

namespace {

// Each test gets a fresh TempDevice holding a Scan.pdf and a recorder for message boxes; the
// helpers look at Work's maildir folders to tell what is queued and what was sent.
class OutboxSendingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the certificate file at the test server's CA, both for code in this process and
        // for the child processes, which inherit the environment.
        qputenv("SSL_CERT_FILE", QFile::encodeName(SmtpTestServer::CaFile()));
        ASSERT_TRUE(WriteFile(device.Host(QStringLiteral("\\My Documents\\Scan.pdf")), pdf));
    }
    void TearDown() override { qunsetenv("SSL_CERT_FILE"); }

    // Puts a message into Work's outbox the way a send does, without starting the sender.
    void Queue(const QString& to = QStringLiteral("reader@example.com"))
    {
        // Loads the accounts that the test wrote to the device and delivers through the store, so
        // the message lands in Work's maildir for Outbox() to count.
        messaging::MailStore store(device.Root() + QStringLiteral("/Mail"));
        QString error;
        ASSERT_TRUE(store.Load(&error)) << error.toStdString();
        const messaging::MailAccount* work = store.FindAccount(QStringLiteral("Work"));
        ASSERT_TRUE(work);
        messaging::OutgoingMail mail;
        mail.from = {QStringLiteral("Work"), QStringLiteral("scanner@vellumo.example")};
        mail.to = {{QString(), to}};
        mail.subject = QStringLiteral("Scan");
        mail.attachments = {{QStringLiteral("Scan.pdf"), device.Host(QStringLiteral("\\My Documents\\Scan.pdf"))}};
        ASSERT_TRUE(store.Deliver(*work, mail, nullptr, &error)) << error.toStdString();
    }
    QStringList Outbox() const
    {
        // Messages still waiting are in new/ and cur/ of the account's folder; files in tmp/ are
        // not counted.
        return FilesIn(StoreFolder(device, QStringLiteral("Work")), "new")
            + FilesIn(StoreFolder(device, QStringLiteral("Work")), "cur");
    }
    QStringList Sent() const { return FilesIn(StoreFolder(device, QStringLiteral("Work"), QStringLiteral(".Sent")), "cur"); }
    // The server's account text with its port replaced by `port`, so Work names a port where the
    // test expects the connection to fail.
    QByteArray DownAccount(const SmtpTestServer& server) const
    {
        QByteArray text = server.AccountText(QStringLiteral("Work"));
        return text.replace("Port=" + QByteArray::number(server.Port()), "Port=" + QByteArray::number(port));
    }

    struct Run {
        int exitCode;
        QString err;
    };
    // A crashed or killed program gives -1, so it can never pass for exit code 0 or 1; the wait is
    // capped at 60 seconds.
    Run SendOutbox()
    {
        QProcess program;
        program.start(QStringLiteral(VELLUMO_PROGRAM), {QStringLiteral("--root"), device.Root(), QStringLiteral("--send-outbox")});
        EXPECT_TRUE(program.waitForFinished(60000));
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromUtf8(program.readAllStandardError())};
    }

    TempDevice device;
    MessageBoxRecorder boxes;
    // 50000 bytes of binary content, compared byte for byte with what the server receives.
    const QByteArray pdf = BinaryBytes(50000);
    const int port = ClosedPort();
};

TEST_F(OutboxSendingTest, TheMainScreenSendsAtStartTellsWhatStaysAndSendsAgainFromTheMenu)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.Started());
    WriteAccounts(device, DownAccount(server));
    Queue();

    CMainScanDlg dlg;
    dlg.resize(240, 268 + SoftKeyBar::PreferredHeight(&dlg));
    // Runs once the modal loop has started, so the start-up send and the message boxes it raises
    // are handled while DoModal runs below.
    QTimer::singleShot(0, &dlg, [&] {
        const auto& items = dlg.MenuBar()->Menu().left.popup;
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const auto& item) {
            return item.text == QStringLiteral("Send Outbox") && item.command == ID_MENU_SENDOUTBOX;
        }));
        // At start: the server is down, and the user is told once.
        ASSERT_EVENTUALLY(boxes.Boxes().size() == 1);
        const auto& told = boxes.Boxes()[0];
        EXPECT_EQ(told.caption, QStringLiteral("Vellumo"));
        EXPECT_EQ(told.style, unsigned(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_TRUE(told.text.contains(QStringLiteral("Work (127.0.0.1:%1): ").arg(port))) << told.text.toStdString();
        // With the server down, the message stays queued.
        EXPECT_EQ(Outbox().size(), 1);

        // The server is back: Menu > Send Outbox sends it and says so.
        WriteAccounts(device, server.AccountText(QStringLiteral("Work")));
        dlg.SendCommand(ID_MENU_SENDOUTBOX);
        ASSERT_EVENTUALLY(boxes.Boxes().size() == 2);
        EXPECT_EQ(boxes.Boxes()[1].text, QStringLiteral("1 email sent."));
        EXPECT_EQ(boxes.Boxes()[1].style, unsigned(MB_OK | MB_ICONINFORMATION));
        EXPECT_EQ(server.Messages().size(), 1u);
        EXPECT_TRUE(Outbox().isEmpty());
        EXPECT_EQ(Sent().size(), 1);
        // Ctrl+Q is expected to end the dialog, which lets DoModal return and the test finish.
        QTest::keyClick(&dlg, Qt::Key_Q, Qt::ControlModifier);
    });
    dlg.DoModal();
}

TEST_F(OutboxSendingTest, SendOutboxExitsNonZeroWhileSomethingStaysAndSendsItLater)
{
    SmtpTestServer server({QStringList{QStringLiteral("nobody@example.com")}, false});
    ASSERT_TRUE(server.Started());
    WriteAccounts(device, DownAccount(server));
    Queue();
    // Two messages: one to a recipient the server accepts and one to the recipient it refuses.
    Queue(QStringLiteral("nobody@example.com"));
    // A file of ours that a killed send left in tmp/ two days ago, and one of another program's.
    const QString tmp = StoreFolder(device, QStringLiteral("Work")) + QStringLiteral("/tmp/");
    // A name made by Maildir::UniqueName, like a file that a killed send of this program would
    // leave.
    const QString stale = tmp + messaging::Maildir::UniqueName();
    const QString foreign = tmp + QStringLiteral("1700000000.M1P2.otherhost");
    for (const QString& path : {stale, foreign}) {
        ASSERT_TRUE(WriteFile(path, "From: half"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Both files are dated two days back, so only the name decides which one the send removes.
        file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-2), QFileDevice::FileModificationTime);
    }

    Run run = SendOutbox();
    // The server is unreachable, so both messages stay and the exit code is 1.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("vellumo: Work (127.0.0.1:%1): ").arg(port))) << run.err.toStdString();
    EXPECT_EQ(Outbox().size(), 2);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(foreign));

    WriteAccounts(device, server.AccountText(QStringLiteral("Work")));
    run = SendOutbox();
    // The server takes one message and refuses the other, which stays in the outbox, so the exit
    // code is still 1.
    EXPECT_EQ(run.exitCode, 1) << "the refused one stays";
    EXPECT_TRUE(run.err.contains(QStringLiteral("550"))) << run.err.toStdString();
    EXPECT_EQ(Outbox().size(), 1);
    EXPECT_EQ(Sent().size(), 1);
    ASSERT_EQ(server.Messages().size(), 1u);
    // Only the accepted recipient reaches the server, and the PDF arrives whole.
    EXPECT_EQ(server.Messages()[0].rcptTos, QStringList({"reader@example.com"}));
    const ParsedMail mail = ParseMail(server.Messages()[0].messagePath);
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].bytes, pdf);

    // Deletes every file in the outbox's new/ folder; the next run must exit 0, so nothing left to
    // send remains.
    for (const QString& name : FilesIn(StoreFolder(device, QStringLiteral("Work")), "new"))
        QFile::remove(StoreFolder(device, QStringLiteral("Work")) + QStringLiteral("/new/") + name);
    EXPECT_EQ(SendOutbox().exitCode, 0);
}

TEST_F(OutboxSendingTest, ASendKilledHalfwayLeavesTheMessageInTheOutboxOnly)
{
    {
        // The block destroys the stalling server before a working one starts.
        SmtpTestServer stalling({{}, true});
        ASSERT_TRUE(stalling.Started());
        WriteAccounts(device, stalling.AccountText(QStringLiteral("Work")));
        Queue();
        QProcess program;
        program.start(QStringLiteral(VELLUMO_PROGRAM), {QStringLiteral("--root"), device.Root(), QStringLiteral("--send-outbox")});
        // Waits up to 30 seconds for the server to report that it holds the message mid-transfer,
        // so the kill comes while the send is under way.
        ASSERT_TRUE(QTest::qWaitFor([&] { return stalling.Stalled(); }, 30000)) << "the data never reached the server";
        ::kill(pid_t(program.processId()), SIGKILL);
        program.waitForFinished(10000);
        // A half-sent message stays queued and does not appear in .Sent.
        EXPECT_EQ(Outbox().size(), 1);
        EXPECT_TRUE(Sent().isEmpty());
    }
    SmtpTestServer server;
    ASSERT_TRUE(server.Started());
    WriteAccounts(device, server.AccountText(QStringLiteral("Work")));
    // The next run sends it exactly once and empties the outbox.
    EXPECT_EQ(SendOutbox().exitCode, 0);
    EXPECT_TRUE(Outbox().isEmpty());
    EXPECT_EQ(Sent().size(), 1);
    EXPECT_EQ(server.Messages().size(), 1u);
}

} // namespace
