#pragma once

#include "platform/camera_service.h"

#include <QString>

class QWidget;

namespace vellumo {

struct CaptureCounter;

// The program's own folder for page photos and what is made from them; pages
// an earlier version kept in "\My Documents" stay where they are.
extern const QString kPagePhotoFolder;

// Runs the camera for "\Pages\Temp<n>.jpg". True when a photograph was
// taken: `photos` then holds its device path and the counter has moved on. Where
// the camera is the file chooser, several photos may come at once, numbered on
// (Temp<n>, Temp<n+1>, ...) in name order. On cancel or failure both are left
// as they were.
bool CapturePagePhoto(CaptureCounter* counter, CapturedPhotos& photos, QWidget* owner);
// The same for a photo the user hands over (a dropped file): copied to the
// name the camera would have taken.
bool CopyPagePhoto(CaptureCounter* counter, const QString& hostSource, QString& path);

} // namespace vellumo
