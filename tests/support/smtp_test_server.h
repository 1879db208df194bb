#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace vellumo::test {

// A real SMTP server on 127.0.0.1 (tests/support/smtp_test_server.py): STARTTLS
// on a certificate made for the test run, AUTH required. Stopped with the object.
class SmtpTestServer {
public:
    static constexpr const char* kUser = "scanner";
    static constexpr const char* kPassword = "correct horse";

    struct Options {
        QStringList refuse;   // recipients answered with 550
        bool stall = false;   // never answers the end of the data
        bool otherHostsCertificate = false;  // a trusted certificate, but for other.example
    };
    explicit SmtpTestServer(const Options& options);
    SmtpTestServer() : SmtpTestServer(Options{}) {}
    ~SmtpTestServer();

    bool Started() const { return m_port > 0; }
    int Port() const { return m_port; }
    // The test certificate authority: give it to the program as SSL_CERT_FILE.
    static QString CaFile();

    struct Received {
        QString mailFrom;
        QStringList rcptTos;
        bool tls = false;
        QString login;
        QString messagePath;  // the data as received
    };
    std::vector<Received> Messages() const;
    // A stalling server has the whole message and holds back its answer.
    bool Stalled() const;
    // So that Stalled() tells of the next message only.
    void ForgetStall();

    // accounts.ini text for an SMTP account on this server whose
    // PasswordCommand prints `password`.
    QByteArray AccountText(const QString& section, const QString& password = QString::fromLatin1(kPassword)) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

} // namespace vellumo::test
