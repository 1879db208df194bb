#pragma once

#include <QByteArray>
#include <QString>

namespace vellumo::mapi {

// The folders of a store that have entry identifiers.
enum class FolderKind { Outbox, SentItems };

// Maildir++ subfolder of the store's tree that holds the folder.
QString FolderSubdir(FolderKind kind);

// Entry identifiers name a store by its folder name, and a folder by its store
// and kind. They are opaque to callers; a parsed one is only looked up, never
// used as a path.
QByteArray StoreEntryId(const QString& storeFolder);
bool ParseStoreEntryId(const QByteArray& entryId, QString* storeFolder);
QByteArray FolderEntryId(const QString& storeFolder, FolderKind kind);
bool ParseFolderEntryId(const QByteArray& entryId, QString* storeFolder, FolderKind* kind);

} // namespace vellumo::mapi
