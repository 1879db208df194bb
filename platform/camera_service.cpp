/*
 * Holds the process-wide camera, created lazily as the dialog camera unless SetCamera installed
 * another, plus helpers every service shares: NumberedCaptureName proposes later photos' names,
 * FreeCapturePath finds an unused device path through Device(), and CopyPhotoIntoDevice copies a
 * host file onto it.
 */
#include "platform/camera_service.h"

#include "platform/camera_dialog.h"
#include "platform/device_file_system.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vellumo {

namespace {

std::unique_ptr<CameraService>& Current()
{
    static std::unique_ptr<CameraService> camera;
    return camera;
}

} // namespace

CameraService& Camera()
{
    // A slot cleared by SetCamera(nullptr) gets a fresh dialog camera here.
    if (!Current())
        Current() = std::make_unique<CameraDialogService>();
    return *Current();
}

void SetCamera(std::unique_ptr<CameraService> camera)
{
    Current() = std::move(camera);
}

QString NumberedCaptureName(const QString& firstName, int index)
{
    if (index == 0)
        return firstName;
    static const QRegularExpression numbered(QStringLiteral("^(.*?)(\\d+)(\\.[^.]*)?$"));
    const QRegularExpressionMatch match = numbered.match(firstName);
    // The digits must end the base name: "Temp3a.jpg" with index 2 misses the match and becomes
    // "Temp3a_2.jpg".
    if (match.hasMatch())
        return match.captured(1) + QString::number(match.captured(2).toLongLong() + index) + match.captured(3);
    const QFileInfo name(firstName);
    const QString suffix = name.suffix().isEmpty() ? QString() : u'.' + name.suffix();
    return QStringLiteral("%1_%2%3").arg(name.completeBaseName()).arg(index).arg(suffix);
}

QString FreeCapturePath(const CaptureRequest& request)
{
    QString folder = request.initialFolder;
    if (!folder.endsWith(u'\\'))
        folder += u'\\';
    const QFileInfo name(request.defaultFileName);
    QString path = folder + request.defaultFileName;
    // With "Temp0.jpg" and "Temp0_1.jpg" present, this ends at "Temp0_2.jpg".
    for (int n = 1; Device().Exists(path); ++n)
        path = folder + QStringLiteral("%1_%2.%3").arg(name.completeBaseName()).arg(n).arg(name.suffix());
    return path;
}

bool CopyPhotoIntoDevice(const QString& hostSource, const CaptureRequest& request, QString* devicePath)
{
    const QString path = FreeCapturePath(request);
    const QString host = Device().HostPath(path);
    if (!QFile::copy(hostSource, host)) {
        // Removes whatever the failed copy left at the free path; devicePath stays untouched.
        QFile::remove(host);
        return false;
    }
    *devicePath = path;
    return true;
}

} // namespace vellumo
