#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace vellumo {

// What the program asks of the camera: where to put the photo and how.
struct CaptureRequest {
    QWidget* owner = nullptr;
    QString initialFolder;     // device path, e.g. "\My Documents\"
    QString defaultFileName;   // e.g. "Temp0.jpg"
    QString title;             // "Capture Picture"
    int stillQuality = 0;      // the service's default
    int videoTypes = 0xFFFF;
    QSize resolution;          // a hint: twice the screen
    int videoTimeLimit = 0;
    int mode = 0;              // still picture
    // How many photos the file chooser may take at once; the ones after the
    // first are named on from defaultFileName (NumberedCaptureName).
    int maxPhotos = 1;
};

// What a capture gave: the device paths of the photos, in order, and whose
// files they are. The camera's own file is the only copy of a photograph; a
// file the user chose is copied in, and the copy is the program's to remove.
struct CapturedPhotos {
    QStringList devicePaths;
    bool copies = false;
};

// The handset's camera capture: 0 and at least one photo (up to
// request.maxPhotos where the camera can take several at once, as the file
// chooser can); any other result for cancel or failure, `photos` untouched.
class CameraService {
public:
    virtual ~CameraService() = default;
    virtual int Capture(const CaptureRequest& request, CapturedPhotos* photos) = 0;
};

// The camera in use: the interactive one unless --camera-folder or a test set another.
CameraService& Camera();
// Takes ownership; null puts the interactive camera back.
void SetCamera(std::unique_ptr<CameraService> camera);

// The proposed name of a request's index-th photo: the number in the first name
// counts on ("Temp3.jpg", 2 gives "Temp5.jpg"); a name without one gets "_index".
QString NumberedCaptureName(const QString& firstName, int index);
// The device path the photo goes to: the proposed name, or the next free one
// ("Temp0_1.jpg", ...) when a file of that name exists, so no photo is overwritten.
QString FreeCapturePath(const CaptureRequest& request);
// Copies a JPEG from the host into the free device path; false when it cannot.
bool CopyPhotoIntoDevice(const QString& hostSource, const CaptureRequest& request, QString* devicePath);

} // namespace vellumo
