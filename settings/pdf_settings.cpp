/*
 * Keeps one shared set of PDF options and moves it to and from the registry key that KeyPath()
 * names. SetDefaults fills the members. Load and Save both walk Values, so reading and writing use
 * the same names in the same order, and on a load each member's current value is the default for a
 * missing value. RecognitionLanguage and RecognitionProblem turn the stored language into what
 * recognition may use, or into a message for the user.
 */
#include "settings/pdf_settings.h"

#include "ocr/ocr_languages.h"
#include "platform/locale_paper.h"
#include "platform/registry_hive.h"
#include "settings/registry_values.h"

#include <memory>

namespace vellumo {

namespace {
// Made on first use by GetPDFSettings and destroyed by ReleasePDFSettings; every caller between
// those two calls shares this one object.
std::unique_ptr<CPDFSettings> g_pdf;
}

bool CPDFSettings::SetDefaults()
{
    // A new installation prints on the paper of its locale.
    m_nPageSize = int(UserLocalePaper());
    m_strStoreFolder = QStringLiteral("\\My Documents");
    m_bIfSendByEmail = false;
    m_bIfOpenPDF = false;
    m_bIfOpenPDFStoreFolder = false;
    m_bClearPhotos = true;
    // Searchable only where the language's data is there to read it with.
    m_strOcrLanguage = DefaultOcrLanguage();
    // When DefaultOcrLanguage gives an empty name, the option starts off instead of on with
    // nothing to read pages with.
    m_nSearchablePDF = m_strOcrLanguage.isEmpty() ? 0 : 1;
    m_nPageLook = 0;
    return true;
}

// Both directions walk the same values in the same order.
template <typename Access>
void CPDFSettings::Values(Access& access)
{
    access.Dword(QStringLiteral("PageSize"), m_nPageSize);
    access.String(QStringLiteral("StoreFolder"), m_strStoreFolder);
    access.Bool(QStringLiteral("IfSendByEmail"), m_bIfSendByEmail);
    access.Bool(QStringLiteral("IfOpenPDF"), m_bIfOpenPDF);
    access.Bool(QStringLiteral("IfOpenPDFStoreFolder"), m_bIfOpenPDFStoreFolder);
    access.Bool(QStringLiteral("ClearPhotos"), m_bClearPhotos);
    access.Dword(QStringLiteral("SearchablePDF"), m_nSearchablePDF);
    access.String(QStringLiteral("OcrLanguage"), m_strOcrLanguage);
    access.Dword(QStringLiteral("PageLook"), m_nPageLook);
}

bool CPDFSettings::Load()
{
    RegistryKeyReader read(KeyPath());
    Values(read);
    // Members that were not read keep their values; the result is false after the first failed
    // read, which also stops the reads after it.
    return read.Ok();
}

QString CPDFSettings::RecognitionLanguage() const
{
    // Tesseract takes the name as part of a file path: only installed names pass.
    if (m_nSearchablePDF == 0 || !IsInstalledOcrLanguage(m_strOcrLanguage, InstalledOcrLanguages()))
        return {};
    return m_strOcrLanguage;
}

QString CPDFSettings::RecognitionProblem() const
{
    // Only the case where the option is on but no installed language passed gets a message.
    if (m_nSearchablePDF == 0 || !RecognitionLanguage().isEmpty())
        return {};
    const QString why = m_strOcrLanguage.isEmpty()
                            ? QStringLiteral("no recognition language is chosen")
                            : QStringLiteral("the recognition language \"%1\" is not installed").arg(m_strOcrLanguage);
    return QStringLiteral("The PDF is not searchable: %1. Choose a language in Settings > PDF.").arg(why);
}

bool CPDFSettings::Save()
{
    // With nothing changed, or with no hive, nothing is written and the result counts as success.
    if (!m_bModified || !CurrentRegistry())
        return true;
    RegistryKeyWriter write(KeyPath());
    Values(write);
    return write.Commit();
}

CPDFSettings* GetPDFSettings()
{
    if (!g_pdf)
        g_pdf = std::make_unique<CPDFSettings>();
    return g_pdf.get();
}

void ReleasePDFSettings() { g_pdf.reset(); }

} // namespace vellumo
