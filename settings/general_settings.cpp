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
    RegistryKeyReader read(KeyPath());
    read.Bool(QStringLiteral("OpenCameraTip"), m_bOpenCameraTip);
    read.Bool(QStringLiteral("UseDefaultEmail"), m_bUseDefaultEmail);
    read.String(QStringLiteral("DefaultSender"), m_strDefaultSender);
    read.MultiString(QStringLiteral("ScanPages"), m_strScanPages);
    return read.Ok();
}

bool CGeneralSettings::Save()
{
    if (!m_bModified || !CurrentRegistry())
        return true;
    RegistryKeyWriter write(KeyPath());
    write.Bool(QStringLiteral("OpenCameraTip"), m_bOpenCameraTip);
    write.Bool(QStringLiteral("UseDefaultEmail"), m_bUseDefaultEmail);
    write.String(QStringLiteral("DefaultSender"), m_strDefaultSender);
    write.MultiString(QStringLiteral("ScanPages"), m_strScanPages);
    return write.Commit();
}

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
