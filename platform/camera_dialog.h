#pragma once

#include "platform/camera_service.h"

namespace vellumo {

// The interactive camera: a "Capture Picture" window with a live viewfinder when
// the machine has a camera, else a file chooser for JPEG photos, copied in (the
// page owns the copy; the original is never touched). The chooser opens in the
// user's pictures folder, then in the folder chosen from last.
class CameraDialogService : public CameraService {
public:
    int Capture(const CaptureRequest& request, CapturedPhotos* photos) override;

private:
    int CaptureWithCamera(const CaptureRequest& request, CapturedPhotos* photos);
    int ChooseFiles(const CaptureRequest& request, CapturedPhotos* photos);

    QString m_strLastFolder;
};

} // namespace vellumo
