#include "pages/capture_page_photo.h"

#include "pages/capture_counter.h"
#include "platform/camera_service.h"
#include "platform/device_screen.h"

namespace vellumo {

bool CapturePagePhoto(CaptureCounter* counter, QString& path, QWidget* owner)
{
    const QSize screen = GetScreenSize();
    CaptureRequest request;
    request.owner = owner;
    request.initialFolder = QStringLiteral("\\My Documents\\");
    request.defaultFileName = QStringLiteral("Temp%1.jpg").arg(counter->m_nValue);
    request.title = QStringLiteral("Capture Picture");
    request.resolution = QSize(2 * screen.width(), 2 * screen.height());
    QString taken;
    if (Camera().Capture(request, &taken) != 0)
        return false;
    path = taken;
    ++counter->m_nValue;
    return true;
}

} // namespace vellumo
