/*
 * Turns device photo paths into bitmaps through the shared BitmapTable. Saved pages get the quick
 * check of JPEG header and end marker, new photos a whole decode and a minimum size. LoadSavedPage
 * falls back from a straightened photo to the one photographed.
 */
#include "pages/load_jpeg_bitmap.h"

#include "imaging/page_placement.h"
#include "platform/device_file_system.h"

namespace vellumo {

BitmapHandle LoadJpegBitmap(const QString& path)
{
    return BitmapTable::Instance().LoadJpegFile(Device().HostPath(path), PhotoCheck::HeaderAndEnd);
}

NewPagePhoto LoadNewPagePhoto(const QString& path)
{
    BitmapTable& bitmaps = BitmapTable::Instance();
    const BitmapHandle bitmap = bitmaps.LoadJpegFile(Device().HostPath(path), PhotoCheck::WholeDecode);
    // The message is shown to the user as it stands.
    if (!bitmap)
        return {{}, QStringLiteral("Load Jpg file failed!")};
    // A photo too small for a PDF page would make every PDF of the pages fail.
    const QSize size = bitmaps.StoredSize(bitmap);
    if (size.width() < kMinPageSide || size.height() < kMinPageSide) {
        // The rejected bitmap is deleted from the table so it does not stay loaded without a page.
        bitmaps.Delete(bitmap);
        return {{},
                QStringLiteral("This photo is %1 x %2 pixels, too small to be a page: a page needs at least %3 pixels "
                               "each way.")
                    .arg(size.width())
                    .arg(size.height())
                    .arg(kMinPageSide)};
    }
    return {bitmap, {}};
}

PageRecord LoadSavedPage(const SavedPage& page, QString* unusableCopy)
{
    // The page's present photo, straightened or not, is tried first.
    if (const BitmapHandle bitmap = LoadJpegBitmap(page.path))
        return page.Record(bitmap);
    if (page.originalPath.isEmpty())
        return {};
    // The fallback is the page as photographed, with no original, so a later straighten starts
    // from it afresh.
    SavedPage photographed = page;
    photographed.path = page.originalPath;
    photographed.originalPath.clear();
    const BitmapHandle bitmap = LoadJpegBitmap(photographed.path);
    // The straightened path is reported only when the fallback loaded; when neither loads, the
    // record has no bitmap and unusableCopy is untouched.
    if (bitmap && unusableCopy)
        *unusableCopy = page.path;
    return photographed.Record(bitmap);
}

} // namespace vellumo
