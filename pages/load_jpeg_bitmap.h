#pragma once

#include "pages/page_list.h"
#include "platform/bitmap_table.h"

#include <QString>

class QWidget;

namespace vellumo {

// The JPEG at a device path as a page bitmap.
//
// With reportFailure (the scan: one photo just taken) the file is decoded whole,
// a warning about corrupt or missing data counting as failure; a failure is told
// to the user ("Load Jpg file failed!"), as is a photo too small to be a PDF
// page, which gives no bitmap either; the file stays, as it may be the
// camera's only copy (the caller removes a copy of its own). Without it (saved pages, at start-up and for a
// PDF: many photos) the file is proven by its header and end-of-image marker
// only, and nothing is told.
BitmapHandle LoadJpegBitmap(QWidget* owner, const QString& path, bool reportFailure);

// A saved page with its bitmap, its photo proven by header and end. A
// straightened page whose straightened photo is gone comes back as
// photographed, so the photo taken is never left without its page, and an
// unusable straightened copy is removed with its text. No bitmap
// when no photo of the page can be used.
PageRecord LoadSavedPage(const SavedPage& page);

} // namespace vellumo
