#pragma once

#include "platform/bitmap_table.h"

#include <QString>

class QWidget;

namespace vellumo {

// Decodes the JPEG at a device path into a page bitmap; with reportFailure a
// failure is told to the user ("Load Jpg file failed!").
BitmapHandle LoadJpegBitmap(QWidget* owner, const QString& path, bool reportFailure);

} // namespace vellumo
