#include "pages/load_jpeg_bitmap.h"

#include "imaging/page_placement.h"
#include "platform/device_file_system.h"
#include "platform/message_box.h"

namespace vellumo {

BitmapHandle LoadJpegBitmap(QWidget* owner, const QString& path, bool reportFailure)
{
    const PhotoCheck check = reportFailure ? PhotoCheck::WholeDecode : PhotoCheck::HeaderAndEnd;
    BitmapTable& bitmaps = BitmapTable::Instance();
    const BitmapHandle bitmap = bitmaps.LoadJpegFile(Device().HostPath(path), check);
    if (!reportFailure)
        return bitmap;
    if (!bitmap) {
        MessageBox(owner, QStringLiteral("Load Jpg file failed!"), QStringLiteral("Vellumo"), MB_OK | MB_ICONINFORMATION);
        return {};
    }
    // A photo too small for a PDF page would make every PDF of the pages fail.
    const QSize size = bitmaps.StoredSize(bitmap);
    if (size.width() < kMinPageSide || size.height() < kMinPageSide) {
        bitmaps.Delete(bitmap);
        MessageBox(owner,
                   QStringLiteral("This photo is %1 x %2 pixels, too small to be a page: a page needs at least %3 "
                                  "pixels each way.")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(kMinPageSide),
                   QStringLiteral("Vellumo"), MB_OK | MB_ICONINFORMATION);
        return {};
    }
    return bitmap;
}

PageRecord LoadSavedPage(const SavedPage& page)
{
    if (const BitmapHandle bitmap = LoadJpegBitmap(nullptr, page.path, false))
        return page.Record(bitmap);
    if (page.originalPath.isEmpty())
        return {};
    SavedPage photographed = page;
    photographed.path = page.originalPath;
    photographed.originalPath.clear();
    const BitmapHandle bitmap = LoadJpegBitmap(nullptr, photographed.path, false);
    // A straightened copy that cannot be used is no page's any more: it goes,
    // rather than lie beside the next straightening of the photo.
    if (bitmap)
        CPageList::RemovePhoto(page.path);
    return photographed.Record(bitmap);
}

} // namespace vellumo
