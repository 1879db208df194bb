#include "pdf/make_pdf_command.h"

#include "pages/load_jpeg_bitmap.h"
#include "pages/page_list.h"
#include "pdf/pdf_builder.h"
#include "settings/general_settings.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMakePdf, "vellumo.pdf.command")

namespace vellumo {

bool MakePdfFromSavedPages(const QString& hostPdfPath, QString* reason)
{
    CGeneralSettings* settings = GetGeneralSettings();
    settings->Load();
    CPageList* pages = GetPageList();
    for (const SavedPage& saved : CPageList::ParsePageList(settings->m_strScanPages)) {
        const BitmapHandle bitmap = LoadJpegBitmap(nullptr, saved.path, false);
        if (!bitmap) {
            qCWarning(lcMakePdf).noquote() << "left out, its JPEG does not load:" << saved.path;
            continue;
        }
        pages->AddPage(bitmap, saved.path, saved.note);
    }

    const PdfBuildResult result = CPdfBuilder::BuildToHostFile(pages, hostPdfPath);
    ReleasePageList();
    ReleaseGeneralSettings();
    if (!result.Ok()) {
        *reason = result.Reason();
        return false;
    }
    if (result.replacedCharacters > 0)
        qCWarning(lcMakePdf) << result.replacedCharacters
                             << "characters of the notes are not in the PDF's character set and show as \"?\"";
    return true;
}

} // namespace vellumo
