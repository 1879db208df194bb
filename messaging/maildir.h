#pragma once

#include <QString>
#include <functional>

namespace vellumo::messaging {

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

    // The messages in new/ and cur/ by full path, oldest first (names start with the time).
    QStringList Messages() const;

    // Moves one of this folder's messages into `target`'s cur/ with the info
    // ":2,<flags>". One rename, so at every moment the message is in exactly one
    // of the two folders; then both folders are synced.
    bool MoveTo(const QString& messagePath, const Maildir& target, const QString& flags, QString* movedPath,
                QString* error) const;

    // Removes the files this program left in tmp/ (names of UniqueName's form)
    // that are older than `maxAgeSeconds`; other programs' files are left alone.
    // The number removed.
    int RemoveStaleTmp(qint64 maxAgeSeconds) const;

    // time.MusecPpidQn_vellumo.host, unique on this host and marked as ours.
    static QString UniqueName();
    // The flags of a message file name: "FS" for "name:2,FS".
    static QString Flags(const QString& fileName);

private:
    QString m_path;
};

} // namespace vellumo::messaging
