/*
 * EnsureFolderPath walks a device folder top-down, handing each growing prefix to EnsureFolder,
 * which accepts an existing folder and otherwise makes one level.
 */
#include "platform/ensure_folder.h"

#include "platform/device_file_system.h"

#include <QStringList>

namespace vellumo {

bool EnsureFolder(const QString& path)
{
    const DeviceFileSystem& device = Device();
    if (device.Exists(path))
        return device.IsFolder(path);
    return device.CreateFolder(path);
}

bool EnsureFolderPath(const QString& folder)
{
    // "\My Documents\Scans" checks "My Documents", then "My Documents\Scans".
    const QStringList pieces = folder.mid(1).split(u'\\', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return false;
    QString prefix;
    for (const QString& piece : pieces) {
        if (!prefix.isEmpty())
            prefix += u'\\';
        prefix += piece;
        if (!EnsureFolder(prefix))
            return false;
    }
    return true;
}

} // namespace vellumo
