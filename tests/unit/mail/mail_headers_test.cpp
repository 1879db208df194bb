// What a reader sees of the headers we write: each mail is read back by
// Python's email package in its own process, never by the library that wrote it.
#include "mail/mail_session.h"
#include "messaging/address_list.h"
#include "tests/support/mail_fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

using namespace vellumo;
using namespace vellumo::test;

namespace {

// Each case pairs a To text with the expected name and address pairs, in order. An empty
// expectation means ParseAddressList returns no value at all, not an empty list. The cases show
// that commas and semicolons both separate entries and that a trailing separator is dropped. They
// also show that a quoted name may hold a comma or escaped quotes, and that an address in angle
// brackets alone gets an empty name.
TEST(AddressList, SplitsEntriesWithTheirDisplayNames)
{
    struct Case {
        const char* text;
        std::vector<std::pair<const char*, const char*>> entries;  // empty: not an address list
    };
    // An entry is accepted as long as some character comes before an at sign, so "a@" passes and "
    // x @" keeps its inner blank. An entry starting with "@", a bracketed address without an at
    // sign, an unclosed bracket or quote, and text after the bracket each make the whole text
    // fail.
    const Case cases[] = {
        {"zoe@example.com", {{"", "zoe@example.com"}}},
        {"a@x.org, b@y.org", {{"", "a@x.org"}, {"", "b@y.org"}}},
        {"a@x.org; b@y.org", {{"", "a@x.org"}, {"", "b@y.org"}}},
        {"a@x.org;b@y.org,", {{"", "a@x.org"}, {"", "b@y.org"}}},
        {"Zo\xc3\xab M\xc3\xbcller <zoe@example.com>", {{"Zo\xc3\xab M\xc3\xbcller", "zoe@example.com"}}},
        {"\"Last, First\" <a@x.org>, b@y.org", {{"Last, First", "a@x.org"}, {"", "b@y.org"}}},
        {"\"Say \\\"Hi\\\"\" <a@x.org>", {{"Say \"Hi\"", "a@x.org"}}},
        {"<a@x.org>", {{"", "a@x.org"}}},
        {"a@", {{"", "a@"}}},          // what a single entry needs is an at sign after a character
        {" x @", {{"", "x @"}}},
        {"", {}},
        {" ; ", {}},
        {"@x.org", {}},
        {"a@x.org, nobody", {}},        // one bad entry spoils the list
        {"Zoe <zoe>", {}},
        {"Zoe <zoe@example.com", {}},
        {"Zoe <zoe@example.com> trailing", {}},
        {"\"open <a@x.org>", {}},
    };
    for (const Case& c : cases) {
        const auto list = messaging::ParseAddressList(QString::fromUtf8(c.text));
        // The ASSERT ends the whole test at the first case whose presence differs, so the
        // dereferences below only run when a list was expected and returned.
        ASSERT_EQ(list.has_value(), !c.entries.empty()) << c.text;
        if (!list)
            continue;
        // Checked before the loop so that c.entries[i] is never indexed past its end.
        ASSERT_EQ(list->size(), c.entries.size()) << c.text;
        for (size_t i = 0; i < list->size(); ++i) {
            EXPECT_EQ((*list)[i].name, QString::fromUtf8(c.entries[i].first)) << c.text;
            EXPECT_EQ((*list)[i].address, QString::fromUtf8(c.entries[i].second)) << c.text;
        }
    }
}

// Fixture with a fresh TempDevice for each test. TearDown releases the mail session after every
// test, so the next test starts without the one this test used.
class MailHeadersTest : public ::testing::Test {
protected:
    // Runs after each test, including tests that stopped on a failed ASSERT.
    void TearDown() override { ReleaseMailSession(); }

    // Sends from `account` and reads the one message back.
    ParsedMail SendAndRead(const QString& account, const QString& to, const QString& subject)
    {
        // Every message sent through this helper carries the same stub PDF, so the header checks
        // also cover a message with an attachment.
        EXPECT_TRUE(WriteFile(m_device.Host(QStringLiteral("\\My Documents\\Scan.pdf")), "%PDF-1.4"));
        // The fields are, in order: account, subject, To text, body and the device path of the
        // attachment.
        const MailRequest request{account, subject, to, QStringLiteral("Body"), QStringLiteral("\\My Documents\\Scan.pdf")};
        EXPECT_TRUE(GetMailSession()->SendMail(request)) << to.toStdString();
        // The outbox is the store folder of the named account, and exactly one file is expected in
        // its new/ folder.
        const QString outbox = StoreFolder(m_device, account);
        const QStringList files = FilesIn(outbox, "new");
        EXPECT_EQ(files.size(), 1);
        // An empty ParsedMail makes the caller's comparisons fail without touching a file that is
        // not there.
        if (files.size() != 1)
            return {};
        const QString path = outbox + QStringLiteral("/new/") + files.front();
        const ParsedMail mail = ParseMail(path);
        QFile raw(path);
        EXPECT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // A raw NUL or 8-bit byte in a header is where other readers cut or garble it.
        const QByteArray header = bytes.left(bytes.indexOf("\n\n"));
        EXPECT_FALSE(header.contains('\0')) << subject.toStdString();
        // Every header byte must have its top bit clear, that is, be ASCII. Any non-ASCII text
        // must therefore reach the header encoded.
        EXPECT_TRUE(std::all_of(header.begin(), header.end(), [](char c) { return (c & 0x80) == 0; }));
        raw.close();
        // Removing the file keeps the single-file check true when the next case of the same test
        // sends again.
        QFile::remove(path);
        // defects holds what Python's parser reported while reading the message. Any entry fails
        // the case, even if the fields came back right.
        EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(' ').toStdString();
        return mail;
    }

    TempDevice m_device;
};

// One account called Mail, with only an address. Each To text is sent, and the addresses and
// display names read back are compared in order.
TEST_F(MailHeadersTest, EveryEntryOfTheToTextIsItsOwnRecipient)
{
    WriteAccounts(m_device, "[Mail]\nAddress=me@vellumo.example\n");
    struct Case {
        const char* to;
        QStringList addresses;
        QStringList names;
    };
    // The double-spaced name must keep both spaces, and the three long entries force the To field
    // to be folded. The domain with a non-ASCII character is expected back in its ASCII xn-- form.
    // The "" entries stand for recipients without a name.
    const Case cases[] = {
        {"Zo\xc3\xab M\xc3\xbcller <zoe@example.com>", {"zoe@example.com"}, {QString::fromUtf8("Zo\xc3\xab M\xc3\xbcller")}},
        {"a@example.com; b@example.org", {"a@example.com", "b@example.org"}, {"", ""}},
        {"\"Last, First\" <a@x.org>, b@y.org", {"a@x.org", "b@y.org"}, {"Last, First", ""}},
        {"Ein sehr langer Name der \xc3\xbc" "ber die Zeile hinausgeht und weiter <long@example.com>, "
         "Zweite Person mit Namen <two@example.com>, three@example.com",
         {"long@example.com", "two@example.com", "three@example.com"},
         {QString::fromUtf8("Ein sehr langer Name der \xc3\xbc" "ber die Zeile hinausgeht und weiter"),
          "Zweite Person mit Namen", ""}},
        {"Plain Name With  Two  Spaces <p@example.com>", {"p@example.com"}, {"Plain Name With  Two  Spaces"}},
        {"a@b\xc3\xbc" "cher.example", {"a@xn--bcher-kva.example"}, {""}},
    };
    for (const Case& c : cases) {
        // The subject is fixed, so only the To field varies between cases.
        const ParsedMail mail = SendAndRead(QStringLiteral("Mail"), QString::fromUtf8(c.to), QStringLiteral("S"));
        EXPECT_EQ(mail.to, c.addresses) << c.to;
        EXPECT_EQ(mail.toNames, c.names) << c.to;
    }
}

// Each subject is sent and must read back identical. The cases cover folding of long encoded and
// plain subjects, blanks that must not collapse, a tab and a NUL, and characters outside the Basic
// Multilingual Plane.
TEST_F(MailHeadersTest, SubjectsReadBackExactlyAsTyped)
{
    WriteAccounts(m_device, "[Mail]\nAddress=me@vellumo.example\n");
    // The subject that already looks like an encoded word must come back as that literal text, not
    // decoded, so the writer has to encode it itself. The length 22 given to fromUtf16 is 3 for
    // "NUL", 1 for the NUL and 18 for the rest, which keeps the NUL in the string.
    const QString subjects[] = {
        QStringLiteral("Rechnung M\u00e4rz"),
        QStringLiteral("Umlaute  \u00e4\u00f6\u00fc"),
        QStringLiteral("Umlaute \u00e4\u00f6\u00fc und noch ein sehr langer Betreff, der \u00fcber die Zeilenl\u00e4nge "
                       "hinausgeht, damit er gefaltet werden muss: Rechnung M\u00e4rz 2026 Zo\u00eb"),
        QStringLiteral("A plain ASCII subject that is long enough to be folded at one of its spaces, twice or "
                       "more, with  two  spaces kept"),
        QStringLiteral("  leading and trailing blanks  "),
        QStringLiteral("=?utf-8?Q?looks_encoded?="),
        QStringLiteral("Tab\there"),
        QString::fromUtf16(u"NUL\u0000inside the subject", 22),
        QStringLiteral("\u65e5\u672c\u8a9e\u306e\u4ef6\u540d\u3068\u3066\u3082\u9577\u3044\u30c6\u30ad\u30b9\u30c8"
                       "\u304c\u3053\u3053\u306b\u7d9a\u304d\u307e\u3059 \U0001F4C4 emoji"),
    };
    for (const QString& subject : subjects) {
        const ParsedMail mail = SendAndRead(QStringLiteral("Mail"), QStringLiteral("a@example.com"), subject);
        EXPECT_EQ(mail.subject, subject);
        // The size check gives a clear message when text after a NUL or the emoji is lost. The
        // emoji counts as two UTF-16 units in size().
        EXPECT_EQ(mail.subject.size(), subject.size()) << "nothing is cut";
    }
}

// Two accounts. One has a display name and an address. The other, Nameless, has neither, so both
// values must come from fallbacks.
TEST_F(MailHeadersTest, FromCarriesTheAccountsNameAndAddressElseLoginAtTheHostsFullName)
{
    WriteAccounts(m_device, "[Zo\xc3\xab]\nDisplayName=Zo\xc3\xab M\xc3\xbcller\nAddress=zoe@example.com\n"
                            "[Nameless]\n");
    ParsedMail mail = SendAndRead(QString::fromUtf8("Zo\xc3\xab"), QStringLiteral("a@example.com"), QStringLiteral("S"));
    EXPECT_EQ(mail.fromName, QString::fromUtf8("Zo\xc3\xab M\xc3\xbcller"));
    EXPECT_EQ(mail.fromAddress, QStringLiteral("zoe@example.com"));

    // The expected fallback address is the effective user's login, an at sign and the output of
    // hostname -f. The output is trimmed because it ends in a newline.
    QProcess hostname;
    hostname.start(QStringLiteral("hostname"), {QStringLiteral("-f")});
    ASSERT_TRUE(hostname.waitForFinished());
    const QString fqdn = QString::fromLocal8Bit(hostname.readAllStandardOutput()).trimmed();
    const QString login = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
    mail = SendAndRead(QStringLiteral("Nameless"), QStringLiteral("a@example.com"), QStringLiteral("S"));
    // Without a DisplayName, the From name falls back to the section name.
    EXPECT_EQ(mail.fromName, QStringLiteral("Nameless"));
    EXPECT_EQ(mail.fromAddress, login + u'@' + fqdn);
}

// The header lines of a raw message, folds joined.
QStringList HeaderFields(const QByteArray& message)
{
    QStringList fields;
    for (const QByteArray& line : message.split('\n')) {
        if (line.startsWith(' ') || line.startsWith('\t'))
            fields.last() += QString::fromLatin1(line);
        else if (!line.isEmpty() && line.contains(':'))
            fields << QString::fromLatin1(line);
    }
    return fields;
}

// What older readers mind: no line over 78 characters, no encoded word over 75.
void ExpectShortLinesAndWords(const QByteArray& message)
{
    // Every line of the message is checked, base64 body lines included. Splitting on LF alone
    // leaves any CR on the line, where it counts toward the 78.
    for (const QByteArray& line : message.split('\n'))
        EXPECT_LE(line.size(), 78) << line.constData();
    // The match spans the whole encoded word, from =? through charset, B or Q and text to ?=, and
    // that full length is held to 75.
    static const QRegularExpression word(QStringLiteral(R"(=\?[^?]+\?[BbQq]\?[^?]*\?=)"));
    for (auto it = word.globalMatch(QString::fromLatin1(message)); it.hasNext();) {
        const QString found = it.next().captured();
        EXPECT_LE(found.size(), 75) << found.toStdString();
    }
}

// Each case sets the Mail account's display name and sends to the same name in quotes. So the From
// and To headers carry the same long text, and both must come back whole.
TEST_F(MailHeadersTest, LongNamesAreEncodedWordsThatEveryReaderJoinsBack)
{
    const struct {
        const char* name;
        bool pythonExact;  // Python's address parser adds a space between adjacent encoded words
    } cases[] = {
        {"Ein sehr langer Name der \xc3\xbc" "ber die Zeile hinausgeht und weiter", true},
        {"Zo\xc3\xab M\xc3\xbcller-L\xc3\xbc" "denscheidt und Gro\xc3\x9f" "britannien \xc3\x96lf\xc3\xb6rderung "
         "\xc3\x9c" "bersee", true},
        {"\xe5\xb1\xb1\xe7\x94\xb0\xe5\xa4\xaa\xe9\x83\x8e\xe6\xa0\xaa\xe5\xbc\x8f\xe4\xbc\x9a\xe7\xa4\xbe"
         "\xe5\x96\xb6\xe6\xa5\xad\xe9\x83\xa8\xe7\xac\xac\xe4\xb8\x80\xe8\xaa\xb2\xe9\x95\xb7\xe4\xbb\xa3"
         "\xe7\x90\x86\xe8\xa3\x9c\xe4\xbd\x90", false},
        {"Zo\xc3\xab  M\xc3\xbcller mit zwei Leerzeichen und einem sehr langen Nachnamen \xc3\xa4", false},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        // The account is rewritten on every case, and the request names it by its display name,
        // which is the case's name. The message still lands in the store folder of section Mail.
        WriteAccounts(m_device, "[Mail]\nDisplayName=" + QByteArray(c.name) + "\nAddress=me@vellumo.example\n");
        const QString to = u'"' + name + QStringLiteral("\" <to@example.com>");
        const QString outbox = StoreFolder(m_device, QStringLiteral("Mail"));
        ASSERT_TRUE(WriteFile(m_device.Host(QStringLiteral("\\My Documents\\Scan.pdf")), "%PDF-1.4"));
        // The subject is "S", and the body and attachment are empty.
        ASSERT_TRUE(GetMailSession()->SendMail({name, QStringLiteral("S"), to, QString(), QString()}));
        const QStringList files = FilesIn(outbox, "new");
        ASSERT_EQ(files.size(), 1);
        const QString path = outbox + QStringLiteral("/new/") + files.front();
        const ParsedMail mail = ParseMail(path);
        ExpectShortLinesAndWords(ReadFile(path));
        QFile::remove(path);
        EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(' ').toStdString();
        // These whole-header comparisons hold for every case. The per-field name checks below run
        // only where Python's address parser does not insert the space.
        EXPECT_EQ(mail.fromRfc2047, name + QStringLiteral(" <me@vellumo.example>"));
        EXPECT_EQ(mail.toRfc2047, name + QStringLiteral(" <to@example.com>"));
        if (c.pythonExact) {
            EXPECT_EQ(mail.fromName, name);
            EXPECT_EQ(mail.toNames, QStringList{name});
        }
        // The address must always come back bare, whatever happens to the name.
        EXPECT_EQ(mail.to, QStringList{QStringLiteral("to@example.com")});
    }
}

// The file name comes back whole to a reader of RFC 2231 (each continuation
// whole characters) and to one that reads only Content-Type's name.
TEST_F(MailHeadersTest, AttachmentFileNamesReadBackWhole)
{
    const QString names[] = {
        QStringLiteral("Scan 1.pdf"),
        QStringLiteral("Say \"Hi\" back.pdf"),
        QStringLiteral("Rechnung M\u00e4rz 2026 \u2013 ein sehr langer Dateiname, der gefaltet werden muss.pdf"),
        QString(40, QChar(0x20AC)) + QStringLiteral(".pdf"),
        QStringLiteral("A plain ASCII file name that is far too long to stand on one header line of its own.pdf"),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString device = QStringLiteral("\\My Documents\\") + name;
        ASSERT_TRUE(WriteFile(m_device.Host(device), "%PDF-1.4"));
        const MailRequest request{QString(), QStringLiteral("S"), QStringLiteral("a@example.com"), QString(), device};
        ASSERT_TRUE(GetMailSession()->SendMail(request));
        const QString outbox = StoreFolder(m_device, QStringLiteral("Local Mail"));
        const QStringList files = FilesIn(outbox, "new");
        ASSERT_EQ(files.size(), 1);
        const QString path = outbox + QStringLiteral("/new/") + files.front();
        const ParsedMail mail = ParseMail(path);
        const QByteArray raw = ReadFile(path);
        QFile::remove(path);
        ExpectShortLinesAndWords(raw);
        EXPECT_TRUE(mail.defects.isEmpty()) << mail.defects.join(' ').toStdString();
        ASSERT_EQ(mail.attachments.size(), 1u);
        EXPECT_EQ(mail.attachments[0].name, name);
        EXPECT_EQ(mail.attachments[0].typeName, name);
        EXPECT_EQ(mail.attachments[0].type, QStringLiteral("application/pdf"));
        EXPECT_EQ(mail.attachments[0].bytes, QByteArray("%PDF-1.4"));
        // The pattern captures the value of each numbered extended section, filename*N*=. The
        // charset prefix UTF-8'' is optional because only the first section carries it.
        static const QRegularExpression section(QStringLiteral(R"(filename\*\d+\*=(?:UTF-8'')?([^;\s]*))"));
        for (const QString& field : HeaderFields(raw)) {
            for (auto it = section.globalMatch(field); it.hasNext();) {
                const QByteArray bytes = QByteArray::fromPercentEncoding(it.next().captured(1).toLatin1());
                // A stateless decoder reports a sequence cut off at the end of the bytes as an
                // error, instead of keeping it for more input. Each section is therefore judged on
                // its own.
                QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                const QString decoded = utf8(bytes);
                // Only the decoder's error flag matters; the decoded text is not compared.
                Q_UNUSED(decoded);
                EXPECT_FALSE(utf8.hasError()) << "a continuation cut inside a character: " << bytes.toHex().constData();
            }
        }
    }
}

} // namespace
