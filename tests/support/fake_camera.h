#pragma once

#include "platform/camera_service.h"

#include <QList>
#include <QSize>

namespace vellumo::test {

// A camera that answers from a script: a photo of a size (written where the real
// camera would write it; `count` photos at once, each a pixel wider than the one
// before, as the file chooser may give), a file of given bytes (a photo of a
// page, or no whole JPEG), or cancel; each as the camera's own file, or as the
// chooser's copies of files the user picked. With the script used up it
// cancels. It records every request.
class FakeCamera : public CameraService {
public:
    struct Shot {
        enum Kind { Photo, File, Cancel } kind = Photo;
        QSize size{640, 480};
        int count = 1;
        QByteArray bytes = "no picture here";  // what a File shot writes
        bool copies = false;
    };

    // Installs a fake as the program's camera; it lives until Uninstall.
    static FakeCamera* Install();
    static void Uninstall();

    int Capture(const CaptureRequest& request, CapturedPhotos* photos) override;

    QList<Shot> script;
    QList<CaptureRequest> requests;
};

} // namespace vellumo::test
