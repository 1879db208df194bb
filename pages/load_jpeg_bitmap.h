#pragma once

#include "platform/bitmap_table.h"

#include <QString>

class QWidget;

namespace vellumo {

// The JPEG at a device path as a page bitmap.
//
// With reportFailure (the scan: one photo just taken) the file is decoded whole,
// a warning about corrupt or missing data counting as failure; a failure is told
// to the user ("Load Jpg file failed!") and the file removed, as no page will
// name that half-written copy. Without it (saved pages, at start-up and for a
// PDF: many photos) the file is proven by its header and end-of-image marker
// only, and nothing is told or removed.
BitmapHandle LoadJpegBitmap(QWidget* owner, const QString& path, bool reportFailure);

} // namespace vellumo
