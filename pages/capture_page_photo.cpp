/*
 * Brings a page photo into the device's page folder, from the camera or copied from a host file,
 * named Temp<n>.jpg from the counter. Both routes make sure the folder exists, build the same
 * capture request and move the counter on only after success.
 */
#include "pages/capture_page_photo.h"

#include "pages/capture_counter.h"
#include "platform/camera_service.h"
#include "platform/device_file_system.h"
#include "platform/device_screen.h"

#include <limits>

namespace vellumo {

const QString kPagePhotoFolder = QStringLiteral("\\Pages");

namespace {

// The camera writes into the folder; it is made on first use.
bool PreparePhotoFolder()
{
    // The folder is created only when it is not already there.
    return Device().IsFolder(kPagePhotoFolder) || Device().CreateFolder(kPagePhotoFolder);
}

CaptureRequest PageCaptureRequest(const CaptureCounter* counter, QWidget* owner)
{
    const QSize screen = GetScreenSize();
    CaptureRequest request;
    request.owner = owner;
    // The trailing backslash marks the start folder as a folder.
    request.initialFolder = kPagePhotoFolder + u'\\';
    request.defaultFileName = QStringLiteral("Temp%1.jpg").arg(counter->m_nValue);
    request.title = QStringLiteral("Capture Picture");
    // Asks for twice the screen's size each way.
    request.resolution = QSize(2 * screen.width(), 2 * screen.height());
    return request;
}

} // namespace

bool CapturePagePhoto(CaptureCounter* counter, CapturedPhotos& photos, QWidget* owner)
{
    if (!PreparePhotoFolder())
        return false;
    CaptureRequest request = PageCaptureRequest(counter, owner);
    request.maxPhotos = std::numeric_limits<int>::max();  // the chooser takes any number
    CapturedPhotos taken;
    if (Camera().Capture(request, &taken) != 0 || taken.devicePaths.isEmpty())
        return false;
    photos = taken;
    // The counter moves by the number of photos: at 4 with three photos taken, they are Temp4 to
    // Temp6 and the next is Temp7.
    counter->m_nValue += int(taken.devicePaths.size());
    return true;
}

bool CopyPagePhoto(CaptureCounter* counter, const QString& hostSource, QString& path)
{
    QString copied;
    if (!PreparePhotoFolder() || !CopyPhotoIntoDevice(hostSource, PageCaptureRequest(counter, nullptr), &copied))
        return false;
    path = copied;
    // A copy takes one name.
    ++counter->m_nValue;
    return true;
}

} // namespace vellumo
