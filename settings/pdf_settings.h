#pragma once

#include "imaging/page_straightener.h"
#include "settings/settings_record.h"

#include <cstdint>

namespace vellumo {

// The PDF options: page size, store folder, the four after-actions, text
// recognition and the look of straightened pages.
class CPDFSettings : public CSettingsRecord {
public:
    CPDFSettings() { SetDefaults(); }

    bool Save() override;
    bool Load() override;
    bool SetDefaults() override;

    QString KeyPath() const { return m_strRootKey + QStringLiteral("PDFSettings"); }

    std::int32_t m_nPageSize = 0;  // 1 is "Letter", 2 "A4", anything else "As photographed"
    QString m_strStoreFolder;
    bool m_bIfSendByEmail = false;
    bool m_bIfOpenPDF = false;
    bool m_bIfOpenPDFStoreFolder = false;
    bool m_bClearPhotos = true;
    std::int32_t m_nSearchablePDF = 0;  // anything but 0 makes PDFs searchable
    QString m_strOcrLanguage;
    std::int32_t m_nPageLook = 0;  // 1 is "Document", anything else "Photo"

    // The language pages are recognised in; empty when PDFs are not made
    // searchable, and when the stored language names no installed data (it is
    // kept as stored, but never reaches the recogniser).
    QString RecognitionLanguage() const;
    // Why PDFs cannot be made searchable although the option is on; empty when
    // they can be, or are not to be.
    QString RecognitionProblem() const;
    PageLook Look() const { return m_nPageLook == 1 ? PageLook::Document : PageLook::Photo; }

private:
    template <typename Access>
    void Values(Access& access);
};

CPDFSettings* GetPDFSettings();
void ReleasePDFSettings();

} // namespace vellumo
