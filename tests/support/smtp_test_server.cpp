/*
 * Runs a Python SMTP server script as a child process for each SmtpTestServer, serving TLS with
 * certificates that openssl makes once per test program. It reads back what the server received
 * from numbered files in a temporary folder. The constructor takes the script's first output line
 * as the listening port, and AccountText builds an accounts section that points at that port.
 * ClosedPort asks the system for a free loopback port and releases it at once.
 */
#include "tests/support/smtp_test_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vellumo::test {

namespace {

bool Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The tool gets a minute. A timeout or a nonzero exit becomes a non-fatal test failure that
    // carries the tool's standard error.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

// A certificate authority and a server certificate for localhost and
// 127.0.0.1 that it signed, made once per test program.
// Also one the same authority signed for another host only.
struct Certificates {
    // Every key and certificate lives in this directory until the static object is destroyed at
    // program exit.
    QTemporaryDir dir;
    QString ca, cert, key, otherCert, otherKey;
    Certificates()
    {
        ca = dir.filePath(QStringLiteral("ca.pem"));
        const QString caKey = dir.filePath(QStringLiteral("ca.key"));
        // The authority is self-signed, valid for two days, and marked as a CA allowed to sign
        // certificates. Its key stays in the directory for the signing below.
        Run(QStringLiteral("openssl"), QStringList{"req", "-x509"} + KeyOptions()
                + QStringList{"-keyout", caKey, "-out", ca, "-days", "2", "-subj", "/CN=Vellumo Test CA",
                              "-addext", "basicConstraints=critical,CA:TRUE",
                              "-addext", "keyUsage=critical,keyCertSign,cRLSign"});
        // The server certificate names both localhost and 127.0.0.1. The other certificate names
        // only other.example, a host that no test connects to by that name.
        Sign(QStringLiteral("server"), "DNS:localhost,IP:127.0.0.1", caKey, &cert, &key);
        Sign(QStringLiteral("other"), "DNS:other.example", caKey, &otherCert, &otherKey);
    }

    static QStringList KeyOptions()
    {
        // The keys are P-256 EC, and -nodes leaves them unencrypted so no passphrase is needed to
        // load them.
        return {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    }

    void Sign(const QString& name, const QByteArray& names, const QString& caKey, QString* certPath, QString* keyPath)
    {
        *certPath = dir.filePath(name + QStringLiteral(".pem"));
        *keyPath = dir.filePath(name + QStringLiteral(".key"));
        const QString request = dir.filePath(name + QStringLiteral(".csr"));
        const QString extensions = dir.filePath(name + QStringLiteral(".ext"));
        QFile ext(extensions);
        if (ext.open(QIODevice::WriteOnly))
            ext.write("subjectAltName=" + names + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
        ext.close();
        Run(QStringLiteral("openssl"), QStringList{"req"} + KeyOptions()
                + QStringList{"-keyout", *keyPath, "-out", request, "-subj", "/CN=" + name});
        // -CAcreateserial writes a serial file next to ca.pem, inside the same temporary
        // directory.
        Run(QStringLiteral("openssl"), {"x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey,
                                        "-CAcreateserial", "-out", *certPath, "-days", "2", "-extfile", extensions});
    }
};

const Certificates& TestCertificates()
{
    // The function-local static builds the certificates on first use only, so a test program that
    // never starts a server never runs openssl.
    static const Certificates certificates;
    return certificates;
}

} // namespace

QString SmtpTestServer::CaFile()
{
    return TestCertificates().ca;
}

SmtpTestServer::SmtpTestServer(const Options& options)
{
    const Certificates& certificates = TestCertificates();
    QStringList arguments{QStringLiteral(VELLUMO_TEST_SUPPORT_DIR "/smtp_test_server.py"),
                          "--cert", options.otherHostsCertificate ? certificates.otherCert : certificates.cert,
                          "--key", options.otherHostsCertificate ? certificates.otherKey : certificates.key,
                          "--user", QString::fromLatin1(kUser), "--password", QString::fromLatin1(kPassword),
                          "--out", m_dir.path()};
    for (const QString& address : options.refuse)
        arguments << QStringLiteral("--refuse") << address;
    if (options.stall)
        arguments << QStringLiteral("--stall");
    // The script's standard error goes to the test's own output, leaving standard output for the
    // port line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(VELLUMO_PYTHON), arguments);
    if (!m_process.waitForStarted(10000)) {
        ADD_FAILURE() << "the SMTP server did not start";
        return;
    }
    // The loop waits in 20-second slices until a whole line is buffered. If a wait times out, the
    // loop ends, the read may return nothing, and that yields port 0 and the failure below.
    while (!m_process.canReadLine() && m_process.waitForReadyRead(20000)) {
    }
    m_port = m_process.readLine().trimmed().toInt();
    if (m_port <= 0)
        ADD_FAILURE() << "the SMTP server gave no port";
}

SmtpTestServer::~SmtpTestServer()
{
    // kill stops the server at once, even in the middle of a session, and the wait collects the
    // process.
    m_process.kill();
    m_process.waitForFinished(5000);
}

std::vector<SmtpTestServer::Received> SmtpTestServer::Messages() const
{
    std::vector<Received> received;
    // Numbering starts at 1 and stops at the first missing record, so records 1, 2 and 4 give two
    // entries.
    for (int n = 1;; ++n) {
        QFile record(m_dir.filePath(QStringLiteral("%1.json").arg(n)));
        if (!record.open(QIODevice::ReadOnly))
            break;
        const QJsonObject json = QJsonDocument::fromJson(record.readAll()).object();
        Received r;
        r.mailFrom = json[QStringLiteral("mail_from")].toString();
        for (const QJsonValue to : json[QStringLiteral("rcpt_tos")].toArray())
            r.rcptTos << to.toString();
        // A record without "tls" reads as false.
        r.tls = json[QStringLiteral("tls")].toBool();
        r.login = json[QStringLiteral("login")].toString();
        r.messagePath = m_dir.filePath(QStringLiteral("%1.eml").arg(n));
        received.push_back(r);
    }
    return received;
}

bool SmtpTestServer::Stalled() const
{
    // A file named stalled in the output folder is the sign of a stall. ForgetStall deletes it so
    // the next check starts fresh.
    return QFile::exists(m_dir.filePath(QStringLiteral("stalled")));
}

void SmtpTestServer::ForgetStall()
{
    QFile::remove(m_dir.filePath(QStringLiteral("stalled")));
}

QByteArray SmtpTestServer::AccountText(const QString& section, const QString& password) const
{
    // The password is handed over by a command that echoes it. For example, section "Work" and
    // port 2525 give a [Work] section with Port=2525.
    return QStringLiteral("[%1]\nAddress=scanner@vellumo.example\nTransport=smtp\nServer=127.0.0.1\nPort=%2\n"
                          "User=%3\nPasswordCommand=/bin/echo \"%4\"\n")
        .arg(section)
        .arg(m_port)
        .arg(QString::fromLatin1(kUser), password)
        .toUtf8();
}

int ClosedPort()
{
    // Binding to port 0 lets the system choose a free loopback port. getsockname reads the number
    // back before the socket closes, so the port is free and nothing listens on it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

} // namespace vellumo::test
