/*
 * Lists DIR's readable .jpg and .jpeg files once, case-insensitively in name order, and hands them
 * out one per Capture as copies made by CopyPhotoIntoDevice.
 */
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

int FolderCamera::Capture(const CaptureRequest& request, CapturedPhotos* photos)
{
    if (m_files.isEmpty())
        return 1;
    QString path;
    // takeFirst consumes the file even when the copy fails.
    if (!CopyPhotoIntoDevice(m_files.takeFirst(), request, &path))
        return 1;
    *photos = {{path}, true};
    return 0;
}

} // namespace vellumo
