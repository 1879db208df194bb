#pragma once

#include "platform/camera_service.h"

#include <QString>

class QWidget;

namespace vellumo {

struct CaptureCounter;

// Runs the camera for "\My Documents\Temp<n>.jpg". True when a photograph was
// taken: `photos` then holds its device path and the counter has moved on. Where
// the camera is the file chooser, several photos may come at once, numbered on
// (Temp<n>, Temp<n+1>, ...) in name order. On cancel or failure both are left
// as they were.
bool CapturePagePhoto(CaptureCounter* counter, CapturedPhotos& photos, QWidget* owner);
// The same for a photo the user hands over (a dropped file): copied to the
// name the camera would have taken.
bool CopyPagePhoto(CaptureCounter* counter, const QString& hostSource, QString& path);

} // namespace vellumo
