/*
 * FakeCamera replaces the device camera for tests, and Install hands the instance to SetCamera.
 * Capture records each request, then plays the next scripted shot. An empty script or a Cancel
 * shot returns 1. Otherwise it writes up to maxPhotos files at numbered free paths and returns 0
 * with the paths.
 */
#include "tests/support/fake_camera.h"

#include "platform/device_file_system.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_fixture.h"

namespace vellumo::test {

FakeCamera* FakeCamera::Install()
{
    auto camera = std::make_unique<FakeCamera>();
    FakeCamera* raw = camera.get();
    SetCamera(std::move(camera));
    return raw;
}

void FakeCamera::Uninstall() { SetCamera(nullptr); }

int FakeCamera::Capture(const CaptureRequest& request, CapturedPhotos* photos)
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
        // Numbered, free paths keep existing files from being overwritten.
        next.defaultFileName = NumberedCaptureName(request.defaultFileName, i);
        const QString path = FreeCapturePath(next);
        const QString host = Device().HostPath(path);
        const bool written = shot.kind == Shot::Photo ? WriteJpeg(host, shot.size.width() + i, shot.size.height())
                                                      : WriteFile(host, shot.bytes);
        // A failed write returns 1 and leaves `photos` untouched.
        if (!written)
            return 1;
        taken << path;
    }
    *photos = {taken, shot.copies};
    return 0;
}

} // namespace vellumo::test
