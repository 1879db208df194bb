// The outbox sender with each transport: a real SMTP server on 127.0.0.1, and
// stand-ins for sendmail and xdg-email that record what they were given.
#include "mail/mail_session.h"
#include "messaging/mail_store.h"
#include "messaging/outbox_run.h"
#include "tests/support/mail_fixture.h"
#include "tests/support/smtp_test_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QThread>
#include <thread>
#include <gtest/gtest.h>

using namespace vellumo;
using namespace vellumo::test;

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // Records whether the variable was set, and its old value, before overwriting it, so the
    // destructor can put back exactly what was there.
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // A variable that was not set before is removed rather than left set to an empty value.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

class TransportTest : public ::testing::Test {
protected:
    // Pairs with the GetMailSession call in Queue, so the session is released after each test.
    void TearDown() override { ReleaseMailSession(); }

    // Puts one message with a PDF into the account's outbox.
    void Queue(const QString& account, const QString& to, const QString& subject = QStringLiteral("Scan"))
    {
        // The same device path is written anew for every queued message, so every message carries
        // the 70000 bytes of m_pdf.
        ASSERT_TRUE(WriteFile(m_device.Host(QStringLiteral("\\My Documents\\My Scan.pdf")), m_pdf));
        const MailRequest request{account, subject, to, QStringLiteral("Hello\r\n\r\n-- \r\nVellumo"),
                                  QStringLiteral("\\My Documents\\My Scan.pdf")};
        // The message only goes into the account's outbox here; nothing is sent until Run.
        ASSERT_TRUE(GetMailSession()->SendMail(request));
    }
    messaging::OutboxReport Run(const messaging::SendLimits& limits = {})
    {
        // Each Run is a separate pass over the Mail folder under the device root, so a later call
        // sees what earlier runs left behind.
        return messaging::SendOutbox(m_device.Root() + QStringLiteral("/Mail"), limits);
    }
    QStringList Outbox(const QString& account) const
    {
        // The outbox is the maildir's new and cur folders together; a message stays listed there
        // until it is sent.
        return FilesIn(StoreFolder(m_device, account), "new") + FilesIn(StoreFolder(m_device, account), "cur");
    }
    QStringList Sent(const QString& account) const
    {
        // Sent messages are looked for only in the .Sent folder's cur.
        return FilesIn(StoreFolder(m_device, account, QStringLiteral(".Sent")), "cur");
    }
    // A program `name` in a fresh folder that records its arguments (one per
    // line) and its input, then runs `tail` (shell text).
    QString StandIn(const QString& name, const QByteArray& tail = {})
    {
        const QString path = m_tools.filePath(name);
        // The script writes each argument on its own line into args and its standard input into
        // input, both beside it in m_tools. Every run overwrites both files, and a newline inside
        // one argument shows up as extra lines.
        const QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
            + m_tools.filePath(QStringLiteral("args")).toUtf8() + "'\ncat > '"
            + m_tools.filePath(QStringLiteral("input")).toUtf8() + "'\n" + tail;
        EXPECT_TRUE(WriteFile(path, script));
        // The owner execute bit lets the outbox sender start the script as a program.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QByteArray Recorded(const char* what) const
    {
        QFile file(m_tools.filePath(QLatin1String(what)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempDevice m_device;
    QTemporaryDir m_tools;
    const QByteArray m_pdf = BinaryBytes(70000);
};

TEST_F(TransportTest, SmtpSendsOnceOverTlsWithTheLoginAndOneEnvelopeRecipientPerAddress)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.Started());
    // Trusts the test server's CA through SSL_CERT_FILE for the rest of this test.
    const ScopedEnv trust("SSL_CERT_FILE", QFile::encodeName(SmtpTestServer::CaFile()));
    WriteAccounts(m_device, server.AccountText(QStringLiteral("Work")));
    // Two display names, one with a comma inside quotes, must still give exactly two envelope
    // recipients.
    Queue(QStringLiteral("Work"), QStringLiteral("Zo\u00eb M\u00fcller <zoe@example.com>; \"Last, First\" <b@example.org>"),
          QStringLiteral("Rechnung M\u00e4rz"));

    const messaging::OutboxReport report = Run();
    // gtest builds the streamed message only when the expectation fails, so front() is read only
    // when failures is not empty.
    EXPECT_TRUE(report.failures.empty()) << report.failures.front().reason.toStdString();
    EXPECT_EQ(report.sent, 1);
    const auto received = server.Messages();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].mailFrom, QStringLiteral("scanner@vellumo.example"));
    // There is one RCPT per address, taken without the display names, in the order the header
    // lists them.
    EXPECT_EQ(received[0].rcptTos, QStringList({"zoe@example.com", "b@example.org"}));
    EXPECT_TRUE(received[0].tls);
    EXPECT_EQ(received[0].login, QLatin1String(SmtpTestServer::kUser));
    const ParsedMail mail = ParseMail(received[0].messagePath);
    EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(' ').toStdString();
    EXPECT_EQ(mail.toNames, QStringList({"Zo\u00eb M\u00fcller", "Last, First"}));
    EXPECT_EQ(mail.subject, QStringLiteral("Rechnung M\u00e4rz"));
    // The queued body's CRLF line ends come back as plain newlines once parsed, and the trailing
    // space of the signature line survives.
    EXPECT_EQ(mail.body, QStringLiteral("Hello\n\n-- \nVellumo"));
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].name, QStringLiteral("My Scan.pdf"));
    EXPECT_EQ(mail.attachments[0].bytes, m_pdf);
    EXPECT_FALSE(mail.headers.contains(QStringLiteral("X-Vellumo-File"))) << "no local path goes out";

    EXPECT_TRUE(Outbox(QStringLiteral("Work")).isEmpty());
    const QStringList sent = Sent(QStringLiteral("Work"));
    ASSERT_EQ(sent.size(), 1);
    // ":2,S" is the maildir info suffix that marks a message as seen.
    EXPECT_TRUE(sent[0].endsWith(QStringLiteral(":2,S")));
    // A second run finds nothing left, and the server's count below confirms nothing was sent
    // twice.
    EXPECT_EQ(Run().sent, 0);
    EXPECT_EQ(server.Messages().size(), 1u) << "received once";
}

TEST_F(TransportTest, AFailedSendStaysInTheOutboxWithTheServersReplyUntilItGoes)
{
    const ScopedEnv trust("SSL_CERT_FILE", QFile::encodeName(SmtpTestServer::CaFile()));
    // The listed address is one the server refuses, as the first case's expected 550 shows.
    SmtpTestServer server({QStringList{QStringLiteral("nobody@example.com")}, false});
    ASSERT_TRUE(server.Started());
    struct Case {
        const char* what;
        QByteArray accounts;
        const char* to;
        const char* reason;   // a piece of the reason the user is told
        const char* trustFile;
    };
    QByteArray down = server.AccountText(QStringLiteral("Work"));
    // Swapping in ClosedPort keeps the host and login but makes the connection fail.
    down.replace("Port=" + QByteArray::number(server.Port()), "Port=" + QByteArray::number(ClosedPort()));
    // Used only in the certificate case, so the server's certificate is checked against this file
    // instead of the test CA.
    const QString system = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    const Case cases[] = {
        {"refused recipient", server.AccountText(QStringLiteral("Work")), "nobody@example.com", "550", nullptr},
        {"wrong password", server.AccountText(QStringLiteral("Work"), QStringLiteral("wrong")), "a@example.com", "535", nullptr},
        {"server down", down, "a@example.com", "cannot connect to the server: Connection refused", nullptr},
        {"certificate not trusted", server.AccountText(QStringLiteral("Work")), "a@example.com", "ertificate", "system"},
    };
    // Counts the messages the server has accepted across all cases; the refused-recipient case
    // never adds one.
    size_t delivered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAccounts(m_device, c.accounts);
        Queue(QStringLiteral("Work"), QLatin1String(c.to));
        // Declared inside the loop, the override lasts only until reset below, so the mended run
        // trusts the test CA again.
        std::optional<ScopedEnv> systemStore;
        if (c.trustFile)
            systemStore.emplace("SSL_CERT_FILE", QFile::encodeName(system));
        messaging::OutboxReport report = Run();
        EXPECT_EQ(report.sent, 0);
        ASSERT_EQ(report.failures.size(), 1u);
        EXPECT_EQ(report.failures[0].account, QStringLiteral("Work"));
        EXPECT_TRUE(report.failures[0].where.startsWith(QStringLiteral("127.0.0.1:")));
        // Matching "ertificate" accepts the word with either an upper-case or a lower-case C.
        EXPECT_TRUE(report.failures[0].reason.contains(QLatin1String(c.reason))) << report.failures[0].reason.toStdString();
        EXPECT_FALSE(report.failures[0].told);
        EXPECT_EQ(Outbox(QStringLiteral("Work")).size(), 1);
        // The cases share one device and one server, so messages delivered in earlier cases stay
        // in Sent and on the server.
        EXPECT_EQ(size_t(Sent(QStringLiteral("Work")).size()), delivered);
        EXPECT_EQ(server.Messages().size(), delivered);
        // A second run with nothing changed fails the same way, and this time the failure is
        // marked told.
        report = Run();
        ASSERT_EQ(report.failures.size(), 1u);
        EXPECT_TRUE(report.failures[0].told) << "the same reply again is no news";

        // Mended: the next run sends it.
        systemStore.reset();
        WriteAccounts(m_device, server.AccountText(QStringLiteral("Work")));
        // The account file cannot mend a refused recipient, so the queued message is deleted from
        // new and the loop moves on without a delivery.
        if (QLatin1String(c.to) == QLatin1String("nobody@example.com")) {
            for (const QString& name : Outbox(QStringLiteral("Work")))
                QFile::remove(StoreFolder(m_device, QStringLiteral("Work")) + QStringLiteral("/new/") + name);
            continue;
        }
        EXPECT_EQ(Run().sent, 1);
        EXPECT_TRUE(Outbox(QStringLiteral("Work")).isEmpty());
        EXPECT_EQ(server.Messages().size(), ++delivered);
    }
}

// A server that holds back its answer costs one wait in a run: the messages
// after it, of any account on that server, are not tried; and the run's time
// limit or the program's end breaks a transfer off, each told as what it is.
TEST_F(TransportTest, ASilentServerIsGivenUpOnAndTheLimitsEndTheRun)
{
    const ScopedEnv trust("SSL_CERT_FILE", QFile::encodeName(SmtpTestServer::CaFile()));
    // Both accounts below point at this one server, which holds back its answers.
    SmtpTestServer stalling({{}, true});
    ASSERT_TRUE(stalling.Started());
    WriteAccounts(m_device, stalling.AccountText(QStringLiteral("Work")) + stalling.AccountText(QStringLiteral("Home")));
    // Queues two Work messages and then one Home message, all going to the same stalling server.
    for (const char* account : {"Work", "Work", "Home"})
        Queue(QLatin1String(account), QStringLiteral("a@example.com"));
    const auto reasons = [](const messaging::OutboxReport& report) {
        QStringList all;
        for (const messaging::OutboxFailure& failure : report.failures)
            all << failure.reason;
        return all;
    };

    messaging::SendLimits silence;
    silence.silenceMs = 2000;
    QElapsedTimer took;
    took.start();
    messaging::OutboxReport report = Run(silence);
    EXPECT_LT(took.elapsed(), 20000) << "one wait, not one per message";
    const QString notTried = QStringLiteral("not tried: the server did not answer earlier in this run");
    // Only the first message waits out the 2 second silence. The other two, one of them Home's,
    // are skipped because they go to the same server.
    EXPECT_EQ(reasons(report), QStringList({QStringLiteral("the server did not answer for 2 seconds"), notTried, notTried}));
    EXPECT_EQ(report.sent, 0);

    messaging::SendLimits deadline;
    // With a 2 second deadline against this server, all three messages are expected to be reported
    // as stopped by the time limit.
    deadline.deadline = QDeadlineTimer(2000);
    report = Run(deadline);
    const QString limit = QStringLiteral("not sent: this run's time limit was reached");
    EXPECT_EQ(reasons(report), QStringList({limit, limit, limit}));

    // Another thread sets cancel 300 ms after the server reports a stall, so the transfer is
    // broken off mid-way. Its 30 second bound keeps that thread from waiting forever.
    std::atomic<bool> cancel{false};
    stalling.ForgetStall();
    std::thread closing([&] {
        QElapsedTimer waited;
        waited.start();
        while (!stalling.Stalled() && !waited.hasExpired(30000))
            QThread::msleep(20);
        QThread::msleep(300);
        cancel = true;
    });
    report = Run(messaging::SendLimits{&cancel});
    closing.join();
    ASSERT_FALSE(report.failures.empty());
    EXPECT_EQ(report.failures.front().reason, QStringLiteral("cancelled when the program ended"));
    // The failure reason is also stored with each message, and a MailStore freshly loaded from
    // disk reads it back for each outbox file.
    messaging::MailStore store(m_device.Root() + QStringLiteral("/Mail"));
    QString error;
    ASSERT_TRUE(store.Load(&error)) << error.toStdString();
    const QStringList outbox = Outbox(QStringLiteral("Work"));
    // Neither Work message left the outbox, and Home's one message is still queued.
    ASSERT_EQ(outbox.size(), 2);
    QStringList noted;
    for (const QString& name : outbox)
        noted << store.Failure(*store.FindAccount(QStringLiteral("Work")),
                               StoreFolder(m_device, QStringLiteral("Work")) + QStringLiteral("/new/") + name);
    EXPECT_TRUE(noted.contains(QStringLiteral("cancelled when the program ended"))) << noted.join(u'|').toStdString();
    EXPECT_EQ(Outbox(QStringLiteral("Home")).size(), 1);
    EXPECT_TRUE(stalling.Messages().empty());
}

TEST_F(TransportTest, ACertificateForAnotherHostIsRefused)
{
    SmtpTestServer server({{}, false, true});
    ASSERT_TRUE(server.Started());
    // The test CA is trusted as in the successful SMTP test, so the refusal comes from the
    // certificate not matching the host.
    const ScopedEnv trust("SSL_CERT_FILE", QFile::encodeName(SmtpTestServer::CaFile()));
    WriteAccounts(m_device, server.AccountText(QStringLiteral("Work")));
    Queue(QStringLiteral("Work"), QStringLiteral("a@example.com"));
    const messaging::OutboxReport report = Run();
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_TRUE(server.Messages().empty()) << "nothing goes to a server that is not the one named";
    EXPECT_EQ(Outbox(QStringLiteral("Work")).size(), 1);
}

// The recipients come from the header; the account's address is the envelope
// sender, and an account without one leaves sendmail its own.
TEST_F(TransportTest, SendmailGetsTheMessageWithTheAccountsAddressAsEnvelopeSender)
{
    const QString sendmail = StandIn(QStringLiteral("sendmail"));
    WriteAccounts(m_device, "[Local]\nTransport=sendmail\nSendmail=" + sendmail.toUtf8() + "\n");
    Queue(QStringLiteral("Local"), QStringLiteral("a@example.com"));
    ASSERT_EQ(Run().sent, 1);
    // With -t, sendmail takes the recipients from the headers, and -i keeps a line with a lone dot
    // from ending the input.
    EXPECT_EQ(Recorded("args"), QByteArray("-t\n-i\n"));
    // Empties Sent, so the next run's single Sent file is the one to compare with the recorded
    // input.
    for (const QString& name : Sent(QStringLiteral("Local")))
        QFile::remove(StoreFolder(m_device, QStringLiteral("Local"), QStringLiteral(".Sent")) + QStringLiteral("/cur/") + name);

    WriteAccounts(m_device, "[Local]\nAddress=me@vellumo.example\nTransport=sendmail\nSendmail=" + sendmail.toUtf8() + "\n");
    Queue(QStringLiteral("Local"), QStringLiteral("a@example.com, b@example.org"));
    const messaging::OutboxReport report = Run();
    ASSERT_TRUE(report.failures.empty()) << report.failures.front().reason.toStdString();
    EXPECT_EQ(report.sent, 1);
    // With an Address set, -f passes it as the envelope sender, after the other two options.
    EXPECT_EQ(Recorded("args"), QByteArray("-t\n-i\n-f\nme@vellumo.example\n"));
    const QStringList sent = Sent(QStringLiteral("Local"));
    ASSERT_EQ(sent.size(), 1);
    QFile kept(StoreFolder(m_device, QStringLiteral("Local"), QStringLiteral(".Sent")) + QStringLiteral("/cur/") + sent[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(Recorded("input"), kept.readAll()) << "the whole message, as kept in Sent";
    const ParsedMail mail = ParseMail(m_tools.filePath(QStringLiteral("input")));
    EXPECT_EQ(mail.to, QStringList({"a@example.com", "b@example.org"}));
    ASSERT_EQ(mail.attachments.size(), 1u);
    EXPECT_EQ(mail.attachments[0].bytes, m_pdf);
}

TEST_F(TransportTest, ASendmailThatFailsKeepsTheMessageAndItsWords)
{
    // The extra shell text writes a line to standard error and exits with status 75.
    const QString sendmail = StandIn(QStringLiteral("sendmail"), "echo 'queue file write error' >&2\nexit 75\n");
    WriteAccounts(m_device, "[Local]\nTransport=sendmail\nSendmail=" + sendmail.toUtf8() + "\n");
    Queue(QStringLiteral("Local"), QStringLiteral("a@example.com"));
    const messaging::OutboxReport report = Run();
    ASSERT_EQ(report.failures.size(), 1u);
    // Both the exit status and the standard error text must reach the reason.
    EXPECT_TRUE(report.failures[0].reason.contains(QStringLiteral("75"))) << report.failures[0].reason.toStdString();
    EXPECT_TRUE(report.failures[0].reason.contains(QStringLiteral("queue file write error")));
    EXPECT_EQ(Outbox(QStringLiteral("Local")).size(), 1);
    EXPECT_TRUE(Sent(QStringLiteral("Local")).isEmpty());
}

TEST_F(TransportTest, TheDesktopClientGetsTheTextsAndTheFileWhereItLies)
{
    StandIn(QStringLiteral("xdg-email"));
    const ScopedEnv path("PATH", m_tools.path().toUtf8() + ':' + qgetenv("PATH"));
    WriteAccounts(m_device, "[Desk]\nTransport=desktop\n");
    // The subject is long enough that a mail header would fold it, and the desktop client must get
    // it whole.
    const QString subject = QStringLiteral("Rechnung M\u00e4rz mit einem langen Betreff, der gefaltet werden muss, "
                                           "weil er so lang ist");
    // A recipient starting with a dash checks that each address goes in as the value of its own
    // --to, not as an option. Display names are dropped.
    Queue(QStringLiteral("Desk"), QStringLiteral("-x@example.com; Zo\u00eb <zoe@example.com>"), subject);
    const messaging::OutboxReport report = Run();
    ASSERT_TRUE(report.failures.empty()) << report.failures.front().reason.toStdString();
    // The recorded args hold one argument per line, so the body's lines arrive as separate
    // entries, and the final newline gives a last empty entry.
    const QStringList args = QString::fromUtf8(Recorded("args")).split(u'\n');
    // Entries without a carriage return show the body's CRLFs handed over as plain newlines.
    const QStringList expected{"--utf8", "--attach", m_device.Host(QStringLiteral("\\My Documents\\My Scan.pdf")),
                               "--subject", subject, "--body", "Hello", "", "-- ", "Vellumo",
                               "--to", "-x@example.com", "--to", "zoe@example.com", ""};
    EXPECT_EQ(args, expected);
    // Handing the mail to the desktop client counts as sent and files a copy in Sent.
    EXPECT_EQ(Sent(QStringLiteral("Desk")).size(), 1);
}

TEST_F(TransportTest, AnUnknownTransportOrAPasswordInTheFileIsReportedNotSent)
{
    // Waiting has no Transport line at all, and Plain keeps a password in the file itself.
    WriteAccounts(m_device, "[Odd]\nTransport=pigeon\n[Plain]\nTransport=smtp\nServer=127.0.0.1\nUser=me\nPassword=secret\n"
                            "[Waiting]\n");
    Queue(QStringLiteral("Odd"), QStringLiteral("a@example.com"));
    Queue(QStringLiteral("Plain"), QStringLiteral("a@example.com"));
    Queue(QStringLiteral("Waiting"), QStringLiteral("a@example.com"));
    const messaging::OutboxReport report = Run();
    // The two failures come in the order the accounts were queued, while Waiting only adds to the
    // waiting count.
    ASSERT_EQ(report.failures.size(), 2u);
    EXPECT_TRUE(report.failures[0].reason.contains(QStringLiteral("pigeon")));
    EXPECT_TRUE(report.failures[1].reason.contains(QStringLiteral("PasswordCommand")));
    EXPECT_EQ(report.waiting, 1) << "an account without a transport keeps its mail in the outbox";
}

} // namespace
