#include "platform/folder_camera.h"

#include <QDir>

namespace vellumo {

FolderCamera::FolderCamera(const QString& hostFolder)
{
    const QDir dir(hostFolder);
    for (const QString& name : dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")},
                                             QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        m_files << dir.filePath(name);
}

int FolderCamera::Capture(const CaptureRequest& request, QString* devicePath)
{
    if (m_files.isEmpty())
        return 1;
    const QString next = m_files.takeFirst();
    return CopyPhotoIntoDevice(next, request, devicePath) ? 0 : 1;
}

} // namespace vellumo
