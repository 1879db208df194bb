/*
 * Keeps the general options in one process-wide record, stored under the registry key m_strRootKey
 * plus "GeneralSettings". Load and Save both run Values, with a reader or a writer, so the value
 * names and their order stay the same in both directions.
 */
#include "settings/general_settings.h"

#include "platform/registry_hive.h"
#include "settings/registry_values.h"

#include <memory>

namespace vellumo {

namespace {
// Made by GetGeneralSettings and freed by ReleaseGeneralSettings. Any pointer handed out before a
// release is invalid afterwards, and the next call makes a new record with defaults.
std::unique_ptr<CGeneralSettings> g_general;
}

// m_bModified is left as it is.
bool CGeneralSettings::SetDefaults()
{
    m_bOpenCameraTip = true;
    m_bUseDefaultEmail = false;
    m_strDefaultSender.clear();
    m_strScanPages.clear();
    m_bAutoStraighten = true;
    return true;
}

// Both directions walk the same values in the same order.
template <typename Access>
void CGeneralSettings::Values(Access& access)
{
    access.Bool(QStringLiteral("OpenCameraTip"), m_bOpenCameraTip);
    access.Bool(QStringLiteral("UseDefaultEmail"), m_bUseDefaultEmail);
    access.String(QStringLiteral("DefaultSender"), m_strDefaultSender);
    access.MultiString(QStringLiteral("ScanPages"), m_strScanPages);
    access.Bool(QStringLiteral("AutoStraighten"), m_bAutoStraighten);
}

// Returns whether the reader succeeded.
bool CGeneralSettings::Load()
{
    RegistryKeyReader read(KeyPath());
    Values(read);
    return read.Ok();
}

// Returns true without writing when nothing is marked or no registry is current. It does not clear
// m_bModified.
bool CGeneralSettings::Save()
{
    if (!m_bModified || !CurrentRegistry())
        return true;
    RegistryKeyWriter write(KeyPath());
    Values(write);
    return write.Commit();
}

// Writes the single ScanPages value directly, without the full Values walk.
bool CGeneralSettings::SaveScanPages()
{
    if (!CurrentRegistry())
        return true;
    return RegWriteMultiString(KeyPath(), QStringLiteral("ScanPages"), m_strScanPages);
}

CGeneralSettings* GetGeneralSettings()
{
    if (!g_general)
        g_general = std::make_unique<CGeneralSettings>();
    return g_general.get();
}

void ReleaseGeneralSettings() { g_general.reset(); }

} // namespace vellumo
