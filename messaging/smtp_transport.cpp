/*
 * Sends outbox message files over SMTP with vmime, opening one connection on the first Send and
 * reusing it for the transport's later messages. Connect checks the account settings and runs the
 * password command. It then builds a vmime session whose transport gets an Authenticator, a
 * certificate verifier loaded from the system bundle, timeout handlers that share the m_silent
 * flag, and a tracer that keeps the server's last reply line. Send reads the message header for
 * the envelope addresses and streams the file with CRLF line ends. FailureReason turns each
 * failure into words. A failed connect is remembered and returned for every later message, while a
 * failed send drops the connection so the next message connects afresh.
 */
#include "messaging/smtp_transport.h"

#include "messaging/messaging_log.h"
#include "messaging/password_command.h"
#include "messaging/stored_message.h"
#include "messaging/tcp_connect_failure.h"
#include "messaging/vmime_setup.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstring>
#include <stdexcept>
#include <vmime/security/cert/defaultCertificateVerifier.hpp>
#include <vmime/security/sasl/defaultSASLAuthenticator.hpp>
#include <vmime/net/smtp/SMTPExceptions.hpp>
#include <vmime/vmime.hpp>

namespace vellumo::messaging {

namespace {

// How long the second look at a failed connection waits for each address.
constexpr int kProbeMs = 5000;
// The bundle read when $SSL_CERT_FILE is unset or empty.
const char kSystemCertificates[] = "/etc/ssl/certs/ca-certificates.crt";

// vmime takes std::string, so each QString is handed over as its UTF-8 bytes.
std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// The user name and the password that PasswordCommand gave, never stored.
class Authenticator : public vmime::security::sasl::defaultSASLAuthenticator {
public:
    // Both strings live as long as the session's authenticator; the password is not written
    // anywhere else here.
    Authenticator(std::string user, std::string password) : m_user(std::move(user)), m_password(std::move(password)) {}
    const vmime::string getUsername() const override { return m_user; }
    const vmime::string getPassword() const override { return m_password; }
    // One try with the best mechanism both sides know: a refused password is
    // not offered again another way.
    const std::vector<vmime::shared_ptr<vmime::security::sasl::SASLMechanism>> getAcceptableMechanisms(
        const std::vector<vmime::shared_ptr<vmime::security::sasl::SASLMechanism>>& available,
        vmime::shared_ptr<vmime::security::sasl::SASLMechanism> suggested) const override
    {
        // The base class filters the server's mechanisms against the ones vmime supports; an empty
        // result stays empty, and vmime then reports that no mechanism worked.
        const auto all = defaultSASLAuthenticator::getAcceptableMechanisms(available, suggested);
        if (all.empty())
            return all;
        // Only the first one the base class returns is kept, so a refusal ends the login instead
        // of vmime trying the next mechanism.
        return {all.front()};
    }

private:
    std::string m_user;
    std::string m_password;
};

// Gives up on a server silent for longer than the limits allow (and says so
// in `silent`), and at once when the run must stop.
class Timeout : public vmime::net::timeoutHandler {
public:
    // The clock starts when the handler is made; the limits are copied, while the flag is shared
    // with the transport and every other handler.
    Timeout(const SendLimits& limits, std::shared_ptr<bool> silent) : m_limits(limits), m_silent(std::move(silent))
    {
        m_timer.start();
    }
    bool isTimeOut() override
    {
        // A stop request ends the wait at once and leaves `silent` unset, so FailureReason reports
        // the stop rather than a silent server.
        if (!m_limits.StopReason().isEmpty())
            return true;
        // With silenceMs 30000, an elapsed 30000 ms still waits; at 30001 the server counts as
        // silent.
        if (m_timer.elapsed() <= m_limits.silenceMs)
            return false;
        *m_silent = true;
        return true;
    }
    // vmime calls this whenever there is activity, so the limit applies to a gap in activity, not
    // to the whole session.
    void resetTimeOut() override { m_timer.restart(); }
    // Asked whether to keep waiting after a time-out, the handler always gives up.
    bool handleTimeOut() override { return false; }

private:
    const SendLimits m_limits;
    std::shared_ptr<bool> m_silent;
    QElapsedTimer m_timer;
};

// Each handler vmime asks for gets the same limits and the same flag, so a time-out in any of them
// is visible to ServerSilent.
class TimeoutFactory : public vmime::net::timeoutHandlerFactory {
public:
    TimeoutFactory(const SendLimits& limits, std::shared_ptr<bool> silent) : m_limits(limits), m_silent(std::move(silent))
    {
    }
    vmime::shared_ptr<vmime::net::timeoutHandler> create() override { return vmime::make_shared<Timeout>(m_limits, m_silent); }

private:
    const SendLimits m_limits;
    std::shared_ptr<bool> m_silent;
};

// Keeps the server's last reply line, the words the user is shown when a
// login fails (vmime's own error then says only that no mechanism worked).
// What we send is never kept: it holds the password.
class LastReply : public vmime::net::tracer {
public:
    // The string is shared with Connection, so the reply can still be read after vmime throws.
    explicit LastReply(std::shared_ptr<std::string> line) : m_line(std::move(line)) {}
    void traceSend(const vmime::string&) override {}
    // Each received line replaces the one before, so only the latest survives.
    void traceReceive(const vmime::string& line) override { *m_line = line; }

private:
    std::shared_ptr<std::string> m_line;
};

class LastReplyFactory : public vmime::net::tracerFactory {
public:
    explicit LastReplyFactory(std::shared_ptr<std::string> line) : m_line(std::move(line)) {}
    // The service and the connection number are ignored: every tracer writes to the one shared
    // string.
    vmime::shared_ptr<vmime::net::tracer> create(vmime::shared_ptr<vmime::net::service>, const int) override
    {
        return vmime::make_shared<LastReply>(m_line);
    }

private:
    std::shared_ptr<std::string> m_line;
};

// The certificates of the system's store, each PEM block of the bundle.
std::vector<vmime::shared_ptr<vmime::security::cert::X509Certificate>> SystemCertificates()
{
    // $SSL_CERT_FILE, when set, takes the place of the default bundle.
    const QByteArray fromEnvironment = qgetenv("SSL_CERT_FILE");
    QFile bundle(fromEnvironment.isEmpty() ? QString::fromLatin1(kSystemCertificates)
                                           : QFile::decodeName(fromEnvironment));
    std::vector<vmime::shared_ptr<vmime::security::cert::X509Certificate>> certificates;
    // With no readable store the verifier gets no root certificates; a warning is logged.
    if (!bundle.open(QIODevice::ReadOnly)) {
        qCWarning(lcMessaging) << "cannot read the certificate store" << bundle.fileName();
        return certificates;
    }
    const QByteArray all = bundle.readAll();
    const QByteArray end = "-----END CERTIFICATE-----";
    for (qsizetype from = 0;;) {
        const qsizetype begin = all.indexOf("-----BEGIN CERTIFICATE-----", from);
        // The scan ends when no BEGIN marker is left, or when a BEGIN marker has no END marker
        // after it.
        const qsizetype stop = begin < 0 ? -1 : all.indexOf(end, begin);
        if (stop < 0)
            break;
        // The block runs from BEGIN through the end of the END marker, plus a newline; any text
        // between blocks is skipped.
        const QByteArray pem = all.mid(begin, stop + end.size() - begin) + '\n';
        // A block that import cannot read gives null and is left out, while the blocks after it
        // are still read.
        if (auto cert = vmime::security::cert::X509Certificate::import(
                reinterpret_cast<const vmime::byte_t*>(pem.constData()), size_t(pem.size())))
            certificates.push_back(cert);
        // The next search starts just past this END marker.
        from = stop + end.size();
    }
    return certificates;
}

// The message file with its LF line ends made CRLF, as SMTP carries it.
class CrlfFileStream : public vmime::utility::inputStream {
public:
    // The file is not owned: it must stay open, and must not be read elsewhere, while the stream
    // is in use.
    explicit CrlfFileStream(QFile* file) : m_file(file) {}

    // The end is reached only when the converted bytes still buffered are used up as well.
    bool eof() const override { return m_pending.isEmpty() && m_file->atEnd(); }
    // The CR flag is cleared too, so a reread converts exactly as the first read did.
    void reset() override
    {
        m_file->seek(0);
        m_pending.clear();
        m_lastWasCr = false;
    }
    // Fills m_pending in 64 KiB chunks until it holds `count` bytes or the file ends, so fewer
    // than `count` bytes come back only at the end.
    size_t read(vmime::byte_t* const data, const size_t count) override
    {
        while (size_t(m_pending.size()) < count && !m_file->atEnd()) {
            const QByteArray chunk = m_file->read(65536);
            // Empty while not at the end means the read failed; the exception reaches Send's
            // handler.
            if (chunk.isEmpty())
                throw std::runtime_error("cannot read the message file");
            for (const char c : chunk) {
                // An LF after a CR is left alone: "a\nb" becomes "a\r\nb", while "a\r\nb" stays as
                // it is. The flag carries across chunks, so a CR that ends one chunk and an LF
                // that starts the next gain no second CR.
                if (c == '\n' && !m_lastWasCr)
                    m_pending += '\r';
                m_pending += c;
                m_lastWasCr = c == '\r';
            }
        }
        const size_t n = std::min(count, size_t(m_pending.size()));
        std::memcpy(data, m_pending.constData(), n);
        m_pending.remove(0, qsizetype(n));
        return n;
    }
    // Skipped bytes go through the same conversion and are then dropped.
    size_t skip(const size_t count) override
    {
        std::vector<vmime::byte_t> scratch(count);
        return read(scratch.data(), count);
    }

    // The size after conversion.
    static qint64 Size(QFile* file)
    {
        // Uses the same rule as read, and must agree with it because vmime is told this size:
        // "a\nb\r\n" is 5 bytes on disk and 6 after conversion.
        qint64 size = 0;
        bool lastWasCr = false;
        file->seek(0);
        while (!file->atEnd()) {
            for (const char c : file->read(65536)) {
                size += (c == '\n' && !lastWasCr) ? 2 : 1;
                lastWasCr = c == '\r';
            }
        }
        // Rewinds so the stream starts at the beginning of the file.
        file->seek(0);
        return size;
    }

private:
    QFile* m_file;
    QByteArray m_pending;
    bool m_lastWasCr = false;
};

// The words the user sees for what vmime reports: the server's reply when there is one.
QString Reason(const vmime::exception& e, const std::string& lastReply)
{
    // vmime's own message is kept when none of the cases below applies.
    QString reason = QString::fromLocal8Bit(e.what());
    // An SMTP command error is checked before the general command error and gives the status code
    // followed by the server's text.
    if (const auto* smtp = dynamic_cast<const vmime::net::smtp::SMTPCommandError*>(&e))
        reason = QStringLiteral("the server answered: %1 %2")
                     .arg(smtp->statusCode())
                     .arg(QString::fromUtf8(smtp->response().c_str()).trimmed());
    else if (const auto* command = dynamic_cast<const vmime::exceptions::command_error*>(&e);
             command && !command->response().empty())
        reason = QStringLiteral("the server answered: ") + QString::fromUtf8(command->response().c_str()).trimmed();
    else if (dynamic_cast<const vmime::exceptions::authentication_error*>(&e) && !lastReply.empty())
        reason = QStringLiteral("the login was refused: ") + QString::fromUtf8(lastReply.c_str()).trimmed();
    else if (const vmime::exception* other = e.other()) {
        // Drops a trailing period so a nested cause reads as one sentence, e.g. "Connection
        // error." and "refused" become "Connection error: refused".
        if (reason.endsWith(u'.'))
            reason.chop(1);
        reason += QStringLiteral(": ") + QString::fromLocal8Bit(other->what());
    }
    // Multi-line server replies collapse into one line.
    return reason.simplified();
}

// Every other setting gets 587 here; Unknown does too, but Connect rejects it before any port is
// used.
int UsualPort(SmtpSecurity security)
{
    switch (security) {
    case SmtpSecurity::Tls:
        return 465;
    case SmtpSecurity::None:
        return 25;
    default:
        return 587;
    }
}

} // namespace

// lastReply is made at once so it can be read even when connecting throws; the session is kept
// alongside the transport it made.
struct SmtpTransport::Connection {
    std::shared_ptr<std::string> lastReply = std::make_shared<std::string>();
    vmime::shared_ptr<vmime::net::session> session;
    vmime::shared_ptr<vmime::net::transport> transport;
};

// Nothing connects here: the first Send does.
SmtpTransport::SmtpTransport(MailAccount account, const SendLimits& limits)
    : m_account(std::move(account)), m_limits(limits)
{
}

// A failure while disconnecting is swallowed so that destruction never throws.
SmtpTransport::~SmtpTransport()
{
    if (!m_connection)
        return;
    try {
        if (m_connection->transport->isConnected())
            m_connection->transport->disconnect();
    } catch (const std::exception&) {
        // The messages are handed over already; a failed goodbye changes nothing.
    }
}

// 0 means the usual port, e.g. Tls with port 0 gives 465; Connect rejects negative ports before
// this is used for a connection.
int SmtpTransport::Port() const { return m_account.port > 0 ? m_account.port : UsualPort(m_account.security); }

QString SmtpTransport::Where() const { return QStringLiteral("%1:%2").arg(m_account.server).arg(Port()); }

// The order matters: a stop request wins over silence, and silence wins over whatever vmime threw
// as a result of it.
QString SmtpTransport::FailureReason(const std::exception& e, const std::string& lastReply) const
{
    if (const QString stop = m_limits.StopReason(); !stop.isEmpty())
        return stop;
    // With silenceMs 2500, this reads "2.5 seconds".
    if (*m_silent)
        return QStringLiteral("the server did not answer for %1 seconds").arg(m_limits.silenceMs / 1000.0);
    if (const auto* error = dynamic_cast<const vmime::exception*>(&e))
        return Reason(*error, lastReply);
    return QString::fromLocal8Bit(e.what());
}

// The account's settings are all checked before the password command runs, so a misconfigured
// account never prompts for a password.
bool SmtpTransport::Connect(QString* reason)
{
    if (m_account.server.isEmpty()) {
        *reason = QStringLiteral("the account has no Server");
        return false;
    }
    if (m_account.port < 0) {
        *reason = QStringLiteral("the account's Port is not a port number");
        return false;
    }
    if (m_account.security == SmtpSecurity::Unknown) {
        *reason = QStringLiteral("Security=%1 is not starttls, tls or none").arg(m_account.securityName);
        return false;
    }
    // A password written in the file is refused unless a PasswordCommand is also given.
    if (m_account.passwordInFile && m_account.passwordCommand.isEmpty()) {
        *reason = QStringLiteral("a Password in accounts.ini is never used; give a PasswordCommand instead");
        return false;
    }
    std::string password;
    // The password command runs only when there is a user to log in as.
    if (!m_account.user.isEmpty()) {
        QString text;
        if (!RunPasswordCommand(m_account.passwordCommand, &text, reason))
            return false;
        password = Utf8(text);
    }

    // The platform handler must be in place before the session is created.
    SetUpVmime();
    auto connection = std::make_unique<Connection>();
    try {
        const bool tls = m_account.security == SmtpSecurity::Tls;
        const int port = Port();
        connection->session = vmime::net::session::create();
        // "smtps" opens TLS at once; "smtp" starts plain and upgrades with STARTTLS when asked to
        // below.
        const vmime::utility::url url(tls ? "smtps" : "smtp", Utf8(m_account.server), port);
        vmime::shared_ptr<vmime::security::authenticator> authenticator;
        if (!m_account.user.isEmpty())
            authenticator = vmime::make_shared<Authenticator>(Utf8(m_account.user), password);
        connection->transport = connection->session->getTransport(url, authenticator);
        auto& transport = *connection->transport;
        const bool startTls = m_account.security == SmtpSecurity::StartTls;
        // STARTTLS is both tried and required, so a server that does not offer it makes the
        // connect fail instead of going on in plain text.
        transport.setProperty("connection.tls", startTls);
        transport.setProperty("connection.tls.required", startTls);
        // Authentication is required only when the account has a user.
        transport.setProperty("options.need-authentication", !m_account.user.isEmpty());
        // A server that offers no mechanism we share must not make us send the password in other ways.
        transport.setProperty("options.sasl.fallback", false);
        auto verifier = vmime::make_shared<vmime::security::cert::defaultCertificateVerifier>();
        verifier->setX509RootCAs(SystemCertificates());
        transport.setCertificateVerifier(verifier);
        // The handlers share m_silent with this object, so ServerSilent and FailureReason see a
        // time-out after the fact.
        transport.setTimeoutHandlerFactory(vmime::make_shared<TimeoutFactory>(m_limits, m_silent));
        transport.setTracerFactory(vmime::make_shared<LastReplyFactory>(connection->lastReply));
        // Any failure here throws; m_connection stays empty until this returns.
        transport.connect();
    } catch (const vmime::exceptions::connection_error& e) {
        *reason = FailureReason(e, *connection->lastReply);
        // vmime reports every failed connect as timed out; the system says why.
        if (!*m_silent && m_limits.StopReason().isEmpty()) {
            // The probe runs only when neither silence nor a stop request caused the failure; an
            // empty result keeps vmime's words.
            if (const QString why = TcpConnectFailure(m_account.server, Port(), kProbeMs); !why.isEmpty())
                *reason = QStringLiteral("cannot connect to the server: %1").arg(why);
        }
        return false;
    } catch (const std::exception& e) {
        *reason = FailureReason(e, *connection->lastReply);
        // Other failures, such as a refused certificate or login, are reported through
        // FailureReason.
        return false;
    }
    // Stored only after a successful connect, so a null m_connection always means not connected.
    m_connection = std::move(connection);
    return true;
}

// The order is: the remembered connect failure, the message header, the connection, then the data;
// a broken message fails before any connection is made.
bool SmtpTransport::Send(const QString& messagePath, QString* reason)
{
    if (!m_connectFailure.isEmpty()) {
        *reason = m_connectFailure;
        return false;
    }
    StoredMessage stored;
    // Only the header is parsed: the envelope needs no body.
    if (!ReadStoredMessage(messagePath, false, &stored, reason))
        return false;
    if (!m_connection && !Connect(reason)) {
        // Kept so every later message fails with the same words without another connection
        // attempt.
        m_connectFailure = *reason;
        return false;
    }
    QFile file(messagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = QStringLiteral("cannot read %1: %2").arg(messagePath, file.errorString());
        return false;
    }
    try {
        vmime::mailboxList recipients;
        // Only the To addresses become envelope recipients, since StoredMessage holds no other.
        for (const MailAddress& to : stored.to)
            recipients.appendMailbox(vmime::make_shared<vmime::mailbox>(vmime::emailAddress(Utf8(to.address))));
        // The From address is the envelope sender.
        const vmime::mailbox expeditor{vmime::emailAddress(Utf8(stored.from.address))};
        // Size rewinds the file when done, so it must run before the stream reads anything.
        const qint64 size = CrlfFileStream::Size(&file);
        CrlfFileStream data(&file);
        // The size is the converted one, matching the bytes the stream gives.
        m_connection->transport->send(expeditor, recipients, data, size_t(size));
    } catch (const std::exception& e) {
        *reason = FailureReason(e, *m_connection->lastReply);
        // After a refusal the session may be in any state: the next message starts afresh.
        m_connection.reset();
        return false;
    }
    return true;
}

} // namespace vellumo::messaging
