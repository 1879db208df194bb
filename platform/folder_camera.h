#pragma once

#include "platform/camera_service.h"

#include <QStringList>

namespace vellumo {

// --camera-folder DIR: each capture takes the next JPEG of DIR in name order,
// without any window, as a copy; when none is left the capture is cancelled.
class FolderCamera : public CameraService {
public:
    explicit FolderCamera(const QString& hostFolder);
    int Capture(const CaptureRequest& request, CapturedPhotos* photos) override;

private:
    QStringList m_files;
};

} // namespace vellumo
