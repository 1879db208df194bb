#include "pdf/make_pdf_command.h"

#include "pages/load_jpeg_bitmap.h"
#include "pages/page_list.h"
#include "pdf/pdf_builder.h"
#include "platform/registry_hive.h"
#include "settings/general_settings.h"

#include <QFileInfo>

namespace vellumo {

namespace {

// Every saved page into `pages`; false with the reason at the first page whose
// photo cannot be used, so no page is ever left out of the file unnoticed.
bool RestoreEverySavedPage(const QString& saved, CPageList* pages, QString* reason)
{
    const ::QList<SavedPage> savedPages = CPageList::ParsePageList(saved);
    if (savedPages.isEmpty()) {
        *reason = QStringLiteral("There are no saved pages to make a PDF of.");
        return false;
    }
    int number = 0;
    for (const SavedPage& page : savedPages) {
        ++number;
        const BitmapHandle bitmap = LoadJpegBitmap(nullptr, page.path, false);
        if (!bitmap) {
            *reason = QStringLiteral("The photo of page %1 (%2) could not be used: it is missing or not a whole "
                                     "JPEG image.")
                          .arg(QString::number(number), page.path);
            return false;
        }
        pages->AddPage(bitmap, page.path, page.note);
    }
    return true;
}

} // namespace

bool MakePdfFromSavedPages(const QString& hostPdfPath, QString* reason)
{
    CGeneralSettings* settings = GetGeneralSettings();
    if (!settings->Load()) {
        *reason = QStringLiteral("The saved pages could not be read: %1.").arg(CurrentRegistry()->LastError());
        ReleaseGeneralSettings();
        return false;
    }
    CPdfBuilder::RemoveStaleTemporaryFiles(QFileInfo(hostPdfPath).absolutePath());
    CPageList* pages = GetPageList();
    PdfBuildResult result;
    const bool restored = RestoreEverySavedPage(settings->m_strScanPages, pages, reason);
    if (restored)
        result = CPdfBuilder::BuildToHostFile(pages, hostPdfPath);
    ReleasePageList();
    ReleaseGeneralSettings();
    if (!restored)
        return false;
    if (!result.Ok()) {
        *reason = result.Reason();
        return false;
    }
    return true;
}

} // namespace vellumo
