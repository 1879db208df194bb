/*
 * Builds and parses the byte identifiers for stores and folders. Each one starts with a five-byte
 * magic prefix, a folder identifier adds one kind byte, and the rest is the store's folder name in
 * UTF-8.
 */
#include "platform/messaging/entry_id.h"

namespace vellumo::mapi {

namespace {

const QByteArray kStoreMagic("VLMS\x01", 5);
const QByteArray kFolderMagic("VLMF\x01", 5);

} // namespace

QString FolderSubdir(FolderKind kind)
{
    return kind == FolderKind::Outbox ? QStringLiteral(".Outbox") : QStringLiteral(".Sent");
}

QByteArray StoreEntryId(const QString& storeFolder)
{
    return kStoreMagic + storeFolder.toUtf8();
}

bool ParseStoreEntryId(const QByteArray& entryId, QString* storeFolder)
{
    if (!entryId.startsWith(kStoreMagic))
        return false;
    *storeFolder = QString::fromUtf8(entryId.mid(kStoreMagic.size()));
    return true;
}

QByteArray FolderEntryId(const QString& storeFolder, FolderKind kind)
{
    // The layout is the folder magic, then 'O' for Outbox or 'S' for SentItems, then the UTF-8
    // store folder name.
    return kFolderMagic + char(kind == FolderKind::Outbox ? 'O' : 'S') + storeFolder.toUtf8();
}

bool ParseFolderEntryId(const QByteArray& entryId, QString* storeFolder, FolderKind* kind)
{
    // There must be at least one byte after the magic for the kind. The store name after it may be
    // empty.
    if (!entryId.startsWith(kFolderMagic) || entryId.size() <= kFolderMagic.size())
        return false;
    const char k = entryId.at(kFolderMagic.size());
    if (k != 'O' && k != 'S')
        return false;
    *kind = k == 'O' ? FolderKind::Outbox : FolderKind::SentItems;
    *storeFolder = QString::fromUtf8(entryId.mid(kFolderMagic.size() + 1));
    return true;
}

} // namespace vellumo::mapi
