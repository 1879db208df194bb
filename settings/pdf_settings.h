#pragma once

#include "settings/settings_record.h"

#include <cstdint>

namespace vellumo {

// The PDF options: page size, store folder and the four after-actions.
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

private:
    template <typename Access>
    void Values(Access& access);
};

CPDFSettings* GetPDFSettings();
void ReleasePDFSettings();

} // namespace vellumo
