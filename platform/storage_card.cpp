/*
 * Module state chooses how the card is found: SetStorageCardFolder and DisableStorageCard set the
 * source, and FindFirstStorageCard reads it on each call. Mounted volumes are matched by
 * FirstCardAmong, which uses no global state.
 */
#include "platform/storage_card.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

namespace vellumo {

namespace {

enum class CardSource { Mounted, Folder, None };

CardSource g_source = CardSource::Mounted;
QString g_folder;

QString UserName()
{
    // The effective user's account name, falling back to $USER when there is no entry or it has an
    // empty name.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

// A folder name that can serve as one level of a device path.
bool UsableName(const QString& name)
{
    // A backslash would split the name into two device path levels.
    return !name.isEmpty() && !name.contains(u'\\');
}

std::optional<StorageCard> MountedCard()
{
    const QString user = UserName();
    if (user.isEmpty())
        return std::nullopt;
    QStringList writable;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // A read-only volume (a CD, a locked card) cannot hold the PDFs.
        if (volume.isValid() && volume.isReady() && !volume.isReadOnly())
            writable << volume.rootPath();
    }
    // /media/<user> is searched before /run/media/<user>.
    return FirstCardAmong(writable, {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user});
}

} // namespace

void SetStorageCardFolder(const QString& hostDir)
{
    // A relative folder is resolved against the current directory at the time of this call.
    g_folder = hostDir.isEmpty() ? QString() : QDir::cleanPath(QDir(hostDir).absolutePath());
    g_source = g_folder.isEmpty() ? CardSource::Mounted : CardSource::Folder;
}

void DisableStorageCard()
{
    g_folder.clear();
    g_source = CardSource::None;
}

std::optional<StorageCard> FindFirstStorageCard()
{
    switch (g_source) {
    case CardSource::None:
        return std::nullopt;
    case CardSource::Folder: {
        const QFileInfo folder(g_folder);
        // The folder's last name becomes the card's name, so a folder whose name is empty gives no
        // card.
        if (!folder.isDir() || !UsableName(folder.fileName()))
            return std::nullopt;
        return StorageCard{folder.fileName(), g_folder};
    }
    case CardSource::Mounted:
        break;
    }
    return MountedCard();
}

std::optional<StorageCard> FirstCardAmong(const QStringList& mountPoints, const QStringList& bases)
{
    for (const QString& base : bases) {
        const QString parent = QDir::cleanPath(base);
        QStringList names;
        for (const QString& mount : mountPoints) {
            const QFileInfo point(QDir::cleanPath(mount));
            // Only direct children match: "/media/u/CARD/" cleans to "/media/u/CARD", whose path
            // is "/media/u"; "/media/u/a/b" does not match.
            if (point.path() == parent && UsableName(point.fileName()))
                names << point.fileName();
        }
        if (names.isEmpty())
            continue;
        // The sort compares UTF-16 code units, so "SD" comes before "card".
        std::sort(names.begin(), names.end());
        return StorageCard{names.front(), parent + u'/' + names.front()};
    }
    return std::nullopt;
}

} // namespace vellumo
