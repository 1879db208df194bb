/*
 * Restores the saved page list without any screen and writes it into a PDF through CPdfBuilder,
 * adding the recognised text when a recognition language is set. The option values are copied out
 * and both settings records released before any page is touched. Once the page list has been
 * fetched, it is released whether restoring or building fails.
 */
#include "pdf/make_pdf_command.h"

#include "pages/load_jpeg_bitmap.h"
#include "pages/page_list.h"
#include "pdf/page_texts.h"
#include "pdf/pdf_builder.h"
#include "platform/device_file_system.h"
#include "platform/registry_hive.h"
#include "platform/replacing_file.h"
#include "settings/general_settings.h"
#include "settings/pdf_settings.h"

#include <QFileInfo>

namespace vellumo {

namespace {

// Every saved page into `pages`; false with the reason at the first page whose
// photo cannot be used, so no page is ever left out of the file unnoticed.
bool RestoreEverySavedPage(const QString& saved, CPageList* pages, QString* reason)
{
    const QList<SavedPage> savedPages = CPageList::ParsePageList(saved);
    if (savedPages.isEmpty()) {
        *reason = QStringLiteral("There are no saved pages to make a PDF of.");
        // An empty saved list writes no file rather than an empty PDF.
        return false;
    }
    QList<PageRecord> restored;
    for (const SavedPage& page : savedPages) {
        // The size is all the build needs of a photo; libharu reads the rest.
        const PageRecord record = LoadSavedPage(page);
        // A page without a bitmap stops the restore. Nothing has been appended yet, so the shared
        // page list is left as it was.
        if (!record.hBitmap) {
            *reason = QStringLiteral("The photo of page %1 (%2) could not be used: it is missing or not a whole "
                                     "JPEG image.")
                          .arg(QString::number(restored.size() + 1), Device().ShownPath(page.path));
            return false;
        }
        restored.push_back(record);
    }
    pages->AppendRestoredPages(restored);
    return true;
}

} // namespace

bool MakePdfFromSavedPages(const QString& hostPdfPath, QString* reason, QString* notice)
{
    CGeneralSettings* settings = GetGeneralSettings();
    CPDFSettings* pdfOptions = GetPDFSettings();
    // && skips loading the PDF options once the general settings fail; every value is copied
    // before the records are released below.
    const bool read = settings->Load() && pdfOptions->Load();
    const QString saved = settings->m_strScanPages;
    const PaperSize paper = PaperSizeFromStored(pdfOptions->m_nPageSize);
    const QString language = pdfOptions->RecognitionLanguage();
    const QString notSearchable = pdfOptions->RecognitionProblem();
    ReleasePDFSettings();
    ReleaseGeneralSettings();
    if (!read) {
        *reason = QStringLiteral("The saved pages could not be read: %1.").arg(CurrentRegistry()->LastError());
        return false;
    }
    ReplacingFile::RemoveStale(QFileInfo(hostPdfPath).absolutePath());
    CPageList* pages = GetPageList();
    PdfBuildResult result;
    const bool restored = RestoreEverySavedPage(saved, pages, reason);
    if (restored && !language.isEmpty()) {
        // The notice comes from this recognition run, not from the stored recognition problem.
        const PageTexts texts = CollectPageTexts(PdfPagesOf(pages), language, true);
        result = CPdfBuilder::BuildToHostFile(pages, hostPdfPath, paper, &texts.texts);
        if (notice)
            *notice = texts.Notice();
    } else if (restored) {
        result = CPdfBuilder::BuildToHostFile(pages, hostPdfPath, paper);
        if (notice)
            *notice = notSearchable;
    }
    ReleasePageList();
    // The reason is set here only when the restore worked, because a failed restore has already
    // written its own reason.
    if (restored && !result.Ok())
        *reason = result.Reason();
    return restored && result.Ok();
}

} // namespace vellumo
