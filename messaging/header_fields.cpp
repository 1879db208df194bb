#include "messaging/header_fields.h"

#include <QUrl>
#include <algorithm>

namespace vellumo::messaging {

namespace {

constexpr qsizetype kLineLength = 78;
// "=?UTF-8?B?" and "?=" around the base64 text.
constexpr qsizetype kEncodedWordOverhead = 12;
// RFC 2047's limit for one encoded word.
constexpr qsizetype kMaxEncodedWordLength = 75;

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

// The UTF-8 bytes of each character of the text, in order.
QList<QByteArray> CharacterBytes(const QString& text)
{
    QList<QByteArray> characters;
    for (const char32_t codePoint : text.toUcs4())
        characters << QString::fromUcs4(&codePoint, 1).toUtf8();
    return characters;
}

QByteArray EncodedWord(const QByteArray& utf8) { return "=?UTF-8?B?" + utf8.toBase64() + "?="; }

// The text as UTF-8 encoded words split between characters, each of at most
// `firstBytes` bytes for the first and `bytes` for the others (whole groups of
// three, so no base64 padding sits inside a word).
QByteArrayList EncodedWordList(const QString& text, qsizetype firstBytes, qsizetype bytes)
{
    QByteArrayList words;
    QByteArray chunk;
    for (const QByteArray& character : CharacterBytes(text)) {
        const qsizetype room = words.isEmpty() ? firstBytes : bytes;
        if (!chunk.isEmpty() && chunk.size() + character.size() > room) {
            words << EncodedWord(chunk);
            chunk.clear();
        }
        chunk += character;
    }
    if (!chunk.isEmpty())
        words << EncodedWord(chunk);
    return words;
}

// How many UTF-8 bytes an encoded word holds when it starts at `column`.
qsizetype EncodedBytesFrom(qsizetype column)
{
    const qsizetype fits = std::min(kLineLength - column, kMaxEncodedWordLength) - kEncodedWordOverhead;
    return std::max<qsizetype>(3, fits / 4 * 3);
}

// UTF-8 encoded words, each within one folded line, split between characters.
QByteArray EncodedWords(const QString& text, qsizetype startColumn)
{
    return EncodedWordList(text, EncodedBytesFrom(startColumn), EncodedBytesFrom(1)).join("\r\n ");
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

// The words of a display name, to be written with one space (or a fold)
// between each. Plain ASCII is one quoted string. Otherwise the name's plain
// words stay atoms and the rest become encoded words of at most 75 characters:
// a reader joins an encoded word and an atom with the space between them, and
// joins adjacent encoded words without one (RFC 2047), so the spaces of the
// name go inside the encoded words that meet.
QByteArrayList PhraseWords(const QString& name)
{
    if (IsPlainAscii(name))
        return {QuotedString(name)};
    const qsizetype maxBytes = (kMaxEncodedWordLength - kEncodedWordOverhead) / 4 * 3;
    const QString spaced = QStringLiteral(" ");
    // Odd spacing stays inside encoded words, where every reader keeps it.
    const bool singleSpaced = !name.startsWith(u' ') && !name.endsWith(u' ') && !name.contains(QStringLiteral("  "));
    QByteArrayList words;
    QString encoded;  // the words waiting to be encoded together
    const auto flush = [&] {
        if (!encoded.isEmpty())
            words << EncodedWordList(encoded, maxBytes, maxBytes);
        encoded.clear();
    };
    for (const QString& word : singleSpaced ? name.split(u' ') : QStringList{name}) {
        const QByteArray latin = word.toLatin1();
        if (singleSpaced && IsPlainAscii(word) && std::all_of(latin.begin(), latin.end(), IsAtomText)) {
            flush();
            words << latin;
        } else {
            encoded += (encoded.isEmpty() ? QString() : spaced) + word;
        }
    }
    flush();
    return words;
}

QByteArrayList MailboxWords(const MailAddress& mailbox)
{
    const QByteArray spec = AddrSpec(mailbox.address);
    if (mailbox.name.isEmpty())
        return {spec};
    return PhraseWords(mailbox.name) << '<' + spec + '>';
}

// attr-char of RFC 2231: what a parameter value may hold unescaped.
bool IsAttributeChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || QByteArray("!#$&+-.^_`|~").contains(c);
}

// A file name that may stand as one quoted string on its own line.
bool IsShortPlainName(const QString& name) { return IsPlainAscii(name) && name.size() <= kLineLength - 16; }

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
        const QByteArrayList words = MailboxWords(mailboxes[i]);
        for (qsizetype w = 0; w < words.size(); ++w) {
            const bool last = w + 1 == words.size() && i + 1 < mailboxes.size();
            Append(&field, &column, " " + words[w] + (last ? "," : ""), i > 0 || w > 0);
        }
    }
    return field + "\r\n";
}

QByteArray AttachmentContentType(const QByteArray& mediaType, const QString& fileName)
{
    const QByteArray start = mediaType + ";\r\n name=\"";
    if (IsShortPlainName(fileName))
        return start + QuotedString(fileName).mid(1);
    // Encoded words inside the quotes: not RFC 2047's own place, but where the
    // readers that know no RFC 2231 look for the name, as common clients write it.
    return start + EncodedWords(fileName, 8) + '"';
}

QByteArray AttachmentDisposition(const QString& fileName)
{
    if (IsShortPlainName(fileName))
        return "attachment;\r\n filename=" + QuotedString(fileName);
    // RFC 2231 continuations, each on its own line, split between characters.
    const QByteArray sectionStart = " filename*";
    QByteArrayList sections;
    QByteArray section = "UTF-8''";
    bool sectionHasText = false;
    for (const QByteArray& character : CharacterBytes(fileName)) {
        QByteArray escaped;
        for (const char c : character)
            escaped += IsAttributeChar(c) ? QByteArray(1, c) : '%' + QByteArray(1, c).toHex().toUpper();
        // " filename*<n>*=<section>;"
        const qsizetype line = sectionStart.size() + QByteArray::number(sections.size()).size() + 2 + section.size()
                               + escaped.size() + 1;
        if (sectionHasText && line > kLineLength) {
            sections << section;
            section.clear();
        }
        section += escaped;
        sectionHasText = true;
    }
    sections << section;
    QByteArray value = "attachment";
    for (qsizetype i = 0; i < sections.size(); ++i)
        value += ";\r\n" + sectionStart + QByteArray::number(i) + "*=" + sections[i];
    return value;
}

} // namespace vellumo::messaging
