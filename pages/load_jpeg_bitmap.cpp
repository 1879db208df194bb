#include "pages/load_jpeg_bitmap.h"

#include "platform/device_file_system.h"
#include "platform/message_box.h"

namespace vellumo {

BitmapHandle LoadJpegBitmap(QWidget* owner, const QString& path, bool reportFailure)
{
    const PhotoCheck check = reportFailure ? PhotoCheck::WholeDecode : PhotoCheck::HeaderAndEnd;
    const BitmapHandle bitmap = BitmapTable::Instance().LoadJpegFile(Device().HostPath(path), check);
    if (!bitmap && reportFailure)
        MessageBox(owner, QStringLiteral("Load Jpg file failed!"), QStringLiteral("Vellumo"), MB_OK | MB_ICONINFORMATION);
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
    return photographed.Record(LoadJpegBitmap(nullptr, photographed.path, false));
}

} // namespace vellumo
