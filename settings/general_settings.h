#pragma once

#include "settings/settings_record.h"

namespace vellumo {

// The general options: camera tip, default mail sender, the saved page list
// and whether new pages are straightened.
class CGeneralSettings : public CSettingsRecord {
public:
    CGeneralSettings() { SetDefaults(); }

    bool Save() override;
    bool Load() override;
    bool SetDefaults() override;
    // Only the page list, whatever m_bModified says: saving the pages after
    // each change must not mark the other options as changed.
    bool SaveScanPages();

    QString KeyPath() const { return m_strRootKey + QStringLiteral("GeneralSettings"); }

    bool m_bOpenCameraTip = true;
    bool m_bUseDefaultEmail = false;
    QString m_strDefaultSender;
    QString m_strScanPages;
    bool m_bAutoStraighten = true;  // each new page straightened as it comes

private:
    template <typename Access>
    void Values(Access& access);
};

// The process-wide record, created with its defaults on first use (not loaded).
CGeneralSettings* GetGeneralSettings();
void ReleaseGeneralSettings();

} // namespace vellumo
