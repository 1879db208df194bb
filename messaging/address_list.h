#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace vellumo::messaging {

// One mailbox: a display name (may be empty) and its address.
struct MailAddress {
    QString name;
    QString address;
};

// The entries of a To text, an RFC 5322 address list: "a@x.org, b@y.org",
// "a@x.org; b@y.org", "Name <a@x.org>", "\"Last, First\" <a@x.org>". Empty
// entries are skipped. std::nullopt when there is no entry, or an entry's
// address has no at sign after at least one character, or its quotes or
// angle brackets do not close.
std::optional<std::vector<MailAddress>> ParseAddressList(const QString& text);

} // namespace vellumo::messaging
