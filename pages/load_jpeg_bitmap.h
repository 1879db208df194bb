#pragma once

#include "pages/page_list.h"
#include "platform/bitmap_table.h"

#include <QString>

namespace vellumo {

// The JPEG at a device path as a page bitmap, proven by its header and
// end-of-image marker only (saved pages, at start-up and for a PDF: many
// photos). No bitmap when it is missing or no whole JPEG.
BitmapHandle LoadJpegBitmap(const QString& path);

// A photo just taken, for a new page: decoded whole, a warning about corrupt or
// missing data counting as failure, and at least a PDF page's smallest side
// each way. Without a bitmap, `problem` says why in words for the user; the
// file is left as it is (it may be the camera's only copy).
struct NewPagePhoto {
    BitmapHandle bitmap;
    QString problem;
};
NewPagePhoto LoadNewPagePhoto(const QString& path);

// A saved page with its bitmap. A straightened page whose straightened photo
// cannot be used comes back as photographed, so the photo taken is never left
// without its page; `unusableCopy` then names that straightened photo, which
// no page names any more. No bitmap when no photo of the page can be used.
PageRecord LoadSavedPage(const SavedPage& page, QString* unusableCopy = nullptr);

} // namespace vellumo
