#pragma once

#include <QString>
#include <functional>

namespace vellumo::mapi {

// One Maildir folder (cur/, new/, tmp/) and its delivery protocol.
class Maildir {
public:
    explicit Maildir(QString path) : m_path(std::move(path)) {}

    const QString& Path() const { return m_path; }

    // Makes the folder and its cur/, new/ and tmp/ where missing (private to the user).
    bool Create(QString* error) const;

    // Writes one message into tmp/ through `write` (given the open file), syncs
    // it, links it into new/, removes it from tmp/ and syncs new/. On any
    // failure the file is gone from both, so a reader never sees part of it.
    using Writer = std::function<bool(int fd, QString* error)>;
    bool Deliver(const Writer& write, QString* deliveredPath, QString* error) const;

    // time.MusecPpidQn.host, unique on this host.
    static QString UniqueName();

private:
    QString m_path;
};

} // namespace vellumo::mapi
