/*
 * Splits a To text into mailboxes. ParseAddressList walks the text once, tracking whether it is
 * inside double quotes or angle brackets so that a comma or semicolon there does not end an entry,
 * and hands each trimmed entry to ParseEntry. ParseEntry finds the first unquoted "<", unquotes
 * the text before it as the display name and takes the bracketed part as the address. One bad
 * entry rejects the whole list.
 */
#include "messaging/address_list.h"

namespace vellumo::messaging {

namespace {

// A display name as the reader means it: quoted parts unquoted, escapes undone.
QString Unquote(const QString& phrase)
{
    // Quote marks only toggle the state and are dropped. Inside quotes a backslash keeps the next
    // character as it is, so "A \"B\"" gives A "B" and "\"Last, First\"" gives Last, First.
    QString name;
    bool quoted = false;
    for (qsizetype i = 0; i < phrase.size(); ++i) {
        const QChar c = phrase.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (c == u'\\' && quoted && i + 1 < phrase.size())
            name += phrase.at(++i);
        else
            name += c;
    }
    return name.trimmed();
}

std::optional<MailAddress> ParseEntry(const QString& entry)
{
    // The address sits in angle brackets when a display name comes first.
    qsizetype open = -1;
    bool quoted = false;
    // Stops at the first "<" outside quotes. A backslash inside quotes skips the next character,
    // so an escaped quote does not end the quoted part.
    for (qsizetype i = 0; i < entry.size() && open < 0; ++i) {
        const QChar c = entry.at(i);
        if (c == u'\\' && quoted)
            ++i;
        else if (c == u'"')
            quoted = !quoted;
        else if (c == u'<' && !quoted)
            open = i;
    }
    MailAddress mailbox;
    if (open < 0) {
        mailbox.address = entry;
    } else {
        const qsizetype close = entry.indexOf(u'>', open);
        if (close < 0 || !entry.mid(close + 1).trimmed().isEmpty())
            return std::nullopt;
        mailbox.name = Unquote(entry.left(open));
        mailbox.address = entry.mid(open + 1, close - open - 1).trimmed();
    }
    // indexOf gives -1 with no at sign and 0 for "@x.org", so both are refused, as is a stray
    // bracket left in the address.
    if (mailbox.address.indexOf(u'@') <= 0 || mailbox.address.contains(u'<') || mailbox.address.contains(u'>'))
        return std::nullopt;
    return mailbox;
}

} // namespace

std::optional<std::vector<MailAddress>> ParseAddressList(const QString& text)
{
    std::vector<MailAddress> list;
    QString entry;
    bool quoted = false;
    bool inAngle = false;
    const auto finishEntry = [&] {
        const QString trimmed = entry.trimmed();
        entry.clear();
        if (trimmed.isEmpty())
            return true;
        const auto mailbox = ParseEntry(trimmed);
        if (mailbox)
            list.push_back(*mailbox);
        return mailbox.has_value();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The backslash and its character go into the entry together, so an escaped quote never
        // toggles the quote state.
        if (quoted && c == u'\\' && i + 1 < text.size()) {
            entry += c;
            entry += text.at(++i);
            continue;
        }
        if (c == u'"' && !inAngle)
            quoted = !quoted;
        else if (c == u'<' && !quoted)
            inAngle = true;
        else if (c == u'>' && !quoted)
            inAngle = false;
        if ((c == u',' || c == u';') && !quoted && !inAngle) {
            if (!finishEntry())
                return std::nullopt;
            continue;
        }
        entry += c;
    }
    // An unclosed quote or bracket rejects the text, and so does text that holds only blanks and
    // separators.
    if (quoted || inAngle || !finishEntry() || list.empty())
        return std::nullopt;
    return list;
}

} // namespace vellumo::messaging
