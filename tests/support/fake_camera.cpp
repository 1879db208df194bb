#include "tests/support/fake_camera.h"

#include "platform/device_file_system.h"
#include "tests/support/jpeg_fixture.h"

#include <QFile>

namespace vellumo::test {

FakeCamera* FakeCamera::Install()
{
    auto camera = std::make_unique<FakeCamera>();
    FakeCamera* raw = camera.get();
    SetCamera(std::move(camera));
    return raw;
}

void FakeCamera::Uninstall() { SetCamera(nullptr); }

int FakeCamera::Capture(const CaptureRequest& request, QString* devicePath)
{
    QStringList paths;
    const int result = CaptureSeveral(request, &paths);
    if (result == 0)
        *devicePath = paths.first();
    return result;
}

int FakeCamera::CaptureSeveral(const CaptureRequest& request, QStringList* devicePaths)
{
    requests << request;
    if (script.isEmpty())
        return 1;
    const Shot shot = script.takeFirst();
    if (shot.kind == Shot::Cancel)
        return 1;
    QStringList taken;
    for (int i = 0; i < std::min(shot.count, request.maxPhotos); ++i) {
        CaptureRequest next = request;
        next.defaultFileName = NumberedCaptureName(request.defaultFileName, i);
        const QString path = FreeCapturePath(next);
        const QString host = Device().HostPath(path);
        if (shot.kind == Shot::Photo) {
            if (!WriteJpeg(host, shot.size.width() + i, shot.size.height()))
                return 1;
        } else {
            QFile file(host);
            if (!file.open(QIODevice::WriteOnly) || file.write("no picture here") < 0)
                return 1;
        }
        taken << path;
    }
    *devicePaths = taken;
    return 0;
}

} // namespace vellumo::test
