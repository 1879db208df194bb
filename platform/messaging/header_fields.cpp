#include "platform/messaging/header_fields.h"

#include <QUrl>

namespace vellumo::messaging {

namespace {

constexpr qsizetype kLineLength = 78;
// "=?UTF-8?B?" and "?=" around the base64 text.
constexpr qsizetype kEncodedWordOverhead = 12;

bool IsPlainAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// Whether the text can stand unencoded in an unstructured field and still
// fold at its spaces within the line length.
bool NeedsEncoding(const QString& text)
{
    if (!IsPlainAscii(text) || text.startsWith(u' ') || text.endsWith(u' ') || text.contains(QStringLiteral("=?")))
        return true;
    for (const QString& word : text.split(u' ')) {
        if (word.size() > kLineLength - 8)
            return true;
    }
    return false;
}

// Appends `piece` to the field, starting a folded line first when it would
// pass the line length. `column` is the current line's length.
void Append(QByteArray* field, qsizetype* column, const QByteArray& piece, bool foldHere)
{
    if (foldHere && *column + piece.size() > kLineLength) {
        *field += "\r\n";
        *column = 0;
    }
    *field += piece;
    *column += piece.size();
}

// UTF-8 encoded words, each within one folded line, split between characters.
QByteArray EncodedWords(const QString& text, qsizetype startColumn)
{
    QByteArray field;
    qsizetype column = startColumn;
    QByteArray chunk;
    const auto flush = [&] {
        if (chunk.isEmpty())
            return;
        const QByteArray word = "=?UTF-8?B?" + chunk.toBase64() + "?=";
        if (!field.isEmpty()) {
            field += "\r\n ";
            column = 1;
        }
        field += word;
        column += word.size();
        chunk.clear();
    };
    // How many bytes the current line still takes in base64, whole groups of three.
    const auto room = [&] {
        const qsizetype chars = kLineLength - (field.isEmpty() ? column : 1) - kEncodedWordOverhead;
        return std::max<qsizetype>(3, chars / 4 * 3);
    };
    for (const char32_t codePoint : text.toUcs4()) {
        const QByteArray bytes = QString::fromUcs4(&codePoint, 1).toUtf8();
        if (chunk.size() + bytes.size() > room())
            flush();
        chunk += bytes;
    }
    flush();
    return field;
}

QByteArray QuotedString(const QString& text)
{
    QByteArray quoted = "\"";
    for (const char c : text.toLatin1()) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

bool IsAtomText(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || QByteArray("!#$%&'*+-/=?^_`{|}~").contains(c);
}

bool IsDotAtom(const QByteArray& text)
{
    if (text.isEmpty() || text.startsWith('.') || text.endsWith('.') || text.contains(".."))
        return false;
    for (const char c : text) {
        if (c != '.' && !IsAtomText(c))
            return false;
    }
    return true;
}

QByteArray AddrSpec(const QString& address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    const QString local = address.left(at).trimmed();
    QString domain = address.mid(at + 1).trimmed();
    if (!IsPlainAscii(domain)) {
        const QByteArray ace = QUrl::toAce(domain);
        if (!ace.isEmpty())
            domain = QString::fromLatin1(ace);
    }
    QByteArray spec;
    // A local part outside ASCII goes as it is (internationalised mail); other
    // odd ones are quoted so the at sign that ends them stays the last one.
    const QByteArray localBytes = local.toUtf8();
    if (IsDotAtom(localBytes) || !IsPlainAscii(local))
        spec = localBytes;
    else
        spec = QuotedString(local);
    return spec + '@' + domain.toUtf8();
}

QByteArray Mailbox(const MailAddress& mailbox)
{
    const QByteArray spec = AddrSpec(mailbox.address);
    if (mailbox.name.isEmpty())
        return spec;
    const QByteArray phrase = IsPlainAscii(mailbox.name)
        ? QuotedString(mailbox.name)
        : "=?UTF-8?B?" + mailbox.name.toUtf8().toBase64() + "?=";
    return phrase + " <" + spec + '>';
}

} // namespace

QByteArray UnstructuredField(const QByteArray& name, const QString& text)
{
    QByteArray field = name + ": ";
    if (NeedsEncoding(text))
        return field + EncodedWords(text, field.size()) + "\r\n";
    qsizetype column = field.size();
    const QStringList words = text.split(u' ');
    for (qsizetype i = 0; i < words.size(); ++i)
        Append(&field, &column, (i == 0 ? QByteArray() : QByteArray(" ")) + words[i].toLatin1(), i > 0);
    return field + "\r\n";
}

QByteArray AddressField(const QByteArray& name, const std::vector<MailAddress>& mailboxes)
{
    QByteArray field = name + ":";
    qsizetype column = field.size();
    for (size_t i = 0; i < mailboxes.size(); ++i) {
        const QByteArray piece = " " + Mailbox(mailboxes[i]) + (i + 1 < mailboxes.size() ? "," : "");
        Append(&field, &column, piece, i > 0);
    }
    return field + "\r\n";
}

} // namespace vellumo::messaging
