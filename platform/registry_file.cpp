/*
 * Converts between a RegistryHive and the text of registry export files. ExportRegistryText writes
 * every key under a fixed root, with its values as dword or hex lines. ImportRegistryText joins
 * continued lines and parses them all into a pending list, then applies that list inside one hive
 * transaction, so a syntax error changes nothing. RegistryFileBytes and RegistryFileText move the
 * text to and from file bytes; they write UTF-16LE with a byte order mark and read UTF-16LE, UTF-8
 * or Latin-1.
 */
#include "platform/registry_file.h"

#include "platform/registry_hive.h"

#include <QRegularExpression>

namespace vellumo {

namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kOldHeader = QStringLiteral("REGEDIT4");
const QString kRoot = QStringLiteral("HKEY_LOCAL_MACHINE");

QString QuoteName(const QString& name)
{
    // The unnamed default value is written as @, which ParseName reads back as an empty name.
    if (name.isEmpty())
        return QStringLiteral("@");
    QString quoted = name;
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again.
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + quoted + u'"';
}

// Hex bytes as the registry editor writes them: comma separated, continued with
// a backslash before 80 columns.
QString HexBytes(const QString& prefix, const QByteArray& data)
{
    QString out = prefix;
    int column = int(prefix.size());
    for (int i = 0; i < data.size(); ++i) {
        // Each byte is two lowercase hex digits, with a comma after it unless it is the last.
        QString byte = QStringLiteral("%1").arg(quint8(data[i]), 2, 16, QLatin1Char('0'));
        if (i + 1 < data.size())
            byte += u',';
        // A piece that would pass column 77 goes on a new line instead; that line starts with two
        // spaces, hence column 2.
        if (column + byte.size() > 77) {
            out += QStringLiteral("\\\n  ");
            column = 2;
        }
        out += byte;
        column += int(byte.size());
    }
    return out;
}

QString FormatValue(const RegistryValue& value)
{
    const QString name = QuoteName(value.name) + u'=';
    // Only a four-byte DWORD gets the dword: form; any other size falls through to hex(4): so its
    // bytes survive.
    if (value.type == REG_DWORD && value.data.size() == 4) {
        quint32 v = 0;
        // The bytes are read little-endian: 78 56 34 12 gives dword:12345678.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | quint8(value.data[i]);
        return name + QStringLiteral("dword:%1").arg(v, 8, 16, QLatin1Char('0'));
    }
    if (value.type == REG_BINARY)
        return HexBytes(name + QStringLiteral("hex:"), value.data);
    // Other types keep their type number in hex: type 7 writes hex(7):.
    return HexBytes(name + QStringLiteral("hex(%1):").arg(value.type, 0, 16), value.data);
}

// Parses `"name"` or `@` at the start of `line`; returns the length consumed, -1 on error.
int ParseName(const QString& line, QString* name)
{
    if (line.startsWith(u'@')) {
        name->clear();
        return 1;
    }
    if (!line.startsWith(u'"'))
        return -1;
    QString out;
    for (int i = 1; i < line.size(); ++i) {
        const QChar c = line[i];
        // A backslash takes the next character literally, which undoes QuoteName's \" and \\; a
        // lone backslash at the very end is kept as is.
        if (c == u'\\' && i + 1 < line.size()) {
            out += line[++i];
        } else if (c == u'"') {
            *name = out;
            // The returned length includes the closing quote, so the '=' the caller expects is at
            // that index.
            return i + 1;
        } else {
            out += c;
        }
    }
    return -1;
}

bool ParseHex(const QString& text, QByteArray* out)
{
    out->clear();
    // Whitespace left by joined lines is removed first; an empty list gives zero bytes and
    // succeeds.
    const QString compact = QString(text).remove(QRegularExpression(QStringLiteral("\\s")));
    if (compact.isEmpty())
        return true;
    for (const QString& part : compact.split(u',')) {
        bool ok = false;
        const uint byte = part.toUInt(&ok, 16);
        // Each piece must be one or two hex digits; an empty piece, such as one after a trailing
        // comma, fails toUInt.
        if (!ok || part.size() > 2 || byte > 0xff)
            return false;
        out->append(char(byte));
    }
    return true;
}

bool ParseData(const QString& text, RegistryValue* value)
{
    static const QRegularExpression typed(QStringLiteral("^hex\\(([0-9a-fA-F]+)\\):(.*)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    if (text.startsWith(QStringLiteral("dword:"))) {
        bool ok = false;
        const QString digits = text.mid(6).trimmed();
        // Up to eight hex digits are accepted and stored little-endian, the reverse of
        // FormatValue.
        const quint32 v = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 8)
            return false;
        value->type = REG_DWORD;
        value->data = QByteArray(4, '\0');
        for (int i = 0; i < 4; ++i)
            value->data[i] = char((v >> (8 * i)) & 0xff);
        return true;
    }
    if (text.startsWith(QStringLiteral("hex:"))) {
        value->type = REG_BINARY;
        return ParseHex(text.mid(4), &value->data);
    }
    if (const auto m = typed.match(text); m.hasMatch()) {
        // hex(N): keeps N, read as hex, as the value's type number.
        value->type = m.captured(1).toUInt(nullptr, 16);
        return ParseHex(m.captured(2), &value->data);
    }
    if (text.startsWith(u'"') && text.endsWith(u'"') && text.size() >= 2) {
        QString s;
        // Uses the same unescaping as names, so the text ends at its first unescaped quote.
        ParseName(text, &s);
        // As the registry editor stores a quoted text: with its terminating zero.
        value->type = REG_SZ;
        value->data = QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2) + QByteArray(2, '\0');
        return true;
    }
    return false;
}

} // namespace

bool ExportRegistryText(const RegistryHive& hive, QString* text, QString* error)
{
    QString out = kHeader + u'\n';
    bool ok = true;
    // A read failure in Keys or in any Values call clears ok and ends the loop, and then no text
    // is returned.
    const QStringList keys = hive.Keys(&ok);
    for (int i = 0; ok && i < keys.size(); ++i) {
        // Each key is written as [root\path] after a blank line; the import side skips blank
        // lines.
        out += QStringLiteral("\n[%1\\%2]\n").arg(kRoot, keys[i]);
        for (const RegistryValue& value : hive.Values(keys[i], &ok))
            out += FormatValue(value) + u'\n';
    }
    if (!ok) {
        if (error)
            *error = QStringLiteral("the registry could not be read: %1").arg(hive.LastError());
        return false;
    }
    *text = out;
    return true;
}

bool ImportRegistryText(RegistryHive& hive, const QString& text, QString* error)
{
    // Join continued lines, remembering where each logical line began.
    struct Line { int number; QString text; };
    QVector<Line> lines;
    // CR is dropped so that CRLF and LF files split the same way.
    const QStringList raw = QString(text).remove(u'\r').split(u'\n');
    for (int i = 0; i < raw.size(); ++i) {
        QString line = raw[i].trimmed();
        const int number = i + 1;
        // A trailing backslash continues a value onto the next line, and key lines are never
        // joined. The number kept is that of the first physical line, so errors point at where the
        // value starts.
        while (line.endsWith(u'\\') && i + 1 < raw.size() && !line.startsWith(u'['))
            line = line.chopped(1) + raw[++i].trimmed();
        // Blank lines and lines starting with ; are skipped.
        if (!line.isEmpty() && !line.startsWith(u';'))
            lines.push_back({number, line});
    }
    auto fail = [error](int number, const QString& why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(number).arg(why);
        return false;
    };
    // The first logical line must be one of the two headers; either is accepted.
    if (lines.isEmpty() || (lines.front().text != kHeader && lines.front().text != kOldHeader))
        return fail(1, QStringLiteral("expected \"%1\"").arg(kHeader));

    enum class Kind { Key, Value, DeleteKey, DeleteValue };
    struct Pending { int line; Kind kind; QString key; RegistryValue value; };
    QVector<Pending> pending;
    QString key;
    for (int i = 1; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.text.startsWith(u'[')) {
            if (!line.text.endsWith(u']'))
                return fail(line.number, QStringLiteral("unterminated key"));
            // "[-key]" removes the key and everything below it.
            const bool remove = line.text.startsWith(QStringLiteral("[-"));
            // Strips the brackets and, for a removal, the minus: [-HKEY_LOCAL_MACHINE\A] gives
            // HKEY_LOCAL_MACHINE\A.
            const QString path = line.text.mid(remove ? 2 : 1, line.text.size() - (remove ? 3 : 2));
            // The root is matched without regard to case and must be followed by a non-empty path;
            // the root key alone is refused.
            if (!path.startsWith(kRoot + u'\\', Qt::CaseInsensitive) || path.size() <= kRoot.size() + 1)
                return fail(line.number, QStringLiteral("only keys under %1 can be imported").arg(kRoot));
            key = path.mid(kRoot.size() + 1);
            // A doubled or trailing backslash makes an empty segment and is refused.
            if (key.split(u'\\').contains(QString()))
                return fail(line.number, QStringLiteral("a key name is empty"));
            pending.push_back({line.number, remove ? Kind::DeleteKey : Kind::Key, key, {}});
            // After a removal no key is current, so any value line before the next [key] fails as
            // outside a key.
            if (remove)
                key.clear();
            continue;
        }
        if (key.isEmpty())
            return fail(line.number, QStringLiteral("value outside a key"));
        RegistryValue value;
        const int used = ParseName(line.text, &value.name);
        // The name must be followed directly by '='; a space before the '=' is refused.
        if (used < 0 || used >= line.text.size() || line.text[used] != u'=')
            return fail(line.number, QStringLiteral("expected \"name\"=data"));
        const QString data = line.text.mid(used + 1);
        // "name"=- deletes the value instead of setting it.
        if (data == u'-') {
            pending.push_back({line.number, Kind::DeleteValue, key, value});
            continue;
        }
        if (!ParseData(data, &value))
            return fail(line.number, QStringLiteral("unreadable data"));
        pending.push_back({line.number, Kind::Value, key, value});
    }

    // Changes apply in file order within one transaction; returning early on a failure leaves
    // Commit uncalled.
    RegistryHive::Transaction transaction(hive);
    for (const Pending& p : pending) {
        bool ok = false;
        switch (p.kind) {
        case Kind::Key:
            ok = hive.CreateKey(p.key);
            break;
        case Kind::Value:
            // SetValue returns a status code, unlike the other three calls, hence the comparison.
            ok = hive.SetValue(p.key, p.value.name, p.value.type, p.value.data) == ERROR_SUCCESS;
            break;
        case Kind::DeleteKey:
            ok = hive.DeleteKey(p.key);
            break;
        case Kind::DeleteValue:
            ok = hive.DeleteValue(p.key, p.value.name);
            break;
        }
        if (!ok)
            return fail(p.line, QStringLiteral("the registry refused it: %1").arg(hive.LastError()));
    }
    if (!transaction.Commit()) {
        if (error)
            *error = QStringLiteral("the registry refused the import: %1").arg(hive.LastError());
        return false;
    }
    return true;
}

QByteArray RegistryFileBytes(const QString& text)
{
    // Line ends become CRLF, as registry files use.
    const QString lines = QString(text).replace(u'\n', QStringLiteral("\r\n"));
    // The file starts with the UTF-16LE byte order mark, and each UTF-16 unit is written low byte
    // first.
    QByteArray bytes("\xff\xfe", 2);
    bytes.reserve(2 + lines.size() * 2);
    for (const QChar c : lines) {
        bytes += char(c.unicode() & 0xff);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

QString RegistryFileText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xff\xfe")) {
        QString text;
        text.reserve((bytes.size() - 2) / 2);
        // An odd final byte is ignored. CRs stay in the text here; ImportRegistryText removes
        // them.
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text += QChar(char16_t(uchar(bytes[i]) | uchar(bytes[i + 1]) << 8));
        return text;
    }
    // A UTF-8 byte order mark is dropped before decoding.
    const QByteArray body = bytes.startsWith("\xef\xbb\xbf") ? bytes.mid(3) : bytes;
    // REGEDIT4 files are in the Windows code page; UTF-8 ones read as such.
    const QString utf8 = QString::fromUtf8(body);
    // Any replacement character, even one written literally in valid UTF-8, sends the whole text
    // through Latin-1.
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(body) : utf8;
}

} // namespace vellumo
