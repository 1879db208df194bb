#include "settings/general_settings.h"

#include "platform/registry_hive.h"
#include "settings/registry_values.h"

#include <memory>

namespace vellumo {

namespace {
std::unique_ptr<CGeneralSettings> g_general;
}

bool CGeneralSettings::SetDefaults()
{
    m_bOpenCameraTip = true;
    m_bUseDefaultEmail = false;
    m_strDefaultSender.clear();
    m_strScanPages.clear();
    return true;
}

bool CGeneralSettings::Load()
{
    const QString key = KeyPath();
    m_bOpenCameraTip = RegReadBool(key, QStringLiteral("OpenCameraTip"), m_bOpenCameraTip) != 0;
    m_bUseDefaultEmail = RegReadBool(key, QStringLiteral("UseDefaultEmail"), m_bUseDefaultEmail) != 0;
    m_strDefaultSender = RegReadString(key, QStringLiteral("DefaultSender"), m_strDefaultSender);
    m_strScanPages = RegReadMultiString(key, QStringLiteral("ScanPages"), m_strScanPages);
    return true;
}

bool CGeneralSettings::Save()
{
    if (!m_bModified || !CurrentRegistry())
        return true;
    RegistryHive::Transaction transaction(*CurrentRegistry());
    const QString key = KeyPath();
    RegWriteBool(key, QStringLiteral("OpenCameraTip"), m_bOpenCameraTip);
    RegWriteBool(key, QStringLiteral("UseDefaultEmail"), m_bUseDefaultEmail);
    RegWriteString(key, QStringLiteral("DefaultSender"), m_strDefaultSender);
    RegWriteMultiString(key, QStringLiteral("ScanPages"), m_strScanPages);
    return true;
}

CGeneralSettings* GetGeneralSettings()
{
    if (!g_general)
        g_general = std::make_unique<CGeneralSettings>();
    return g_general.get();
}

void ReleaseGeneralSettings() { g_general.reset(); }

} // namespace vellumo
