#pragma once

#include "platform/camera_service.h"

namespace vellumo {

// The interactive camera: a "Capture Picture" window with a live viewfinder when
// the machine has a camera, else a file chooser for a JPEG photo, copied in (the
// page owns the copy; the original is never touched).
class CameraDialogService : public CameraService {
public:
    int Capture(const CaptureRequest& request, QString* devicePath) override;

private:
    int CaptureWithCamera(const CaptureRequest& request, QString* devicePath);
    int ChooseFile(const CaptureRequest& request, QString* devicePath);
};

} // namespace vellumo
