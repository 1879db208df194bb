#include "settings/pdf_settings.h"

#include "platform/registry_hive.h"
#include "settings/registry_values.h"

#include <memory>

namespace vellumo {

namespace {
std::unique_ptr<CPDFSettings> g_pdf;
}

bool CPDFSettings::SetDefaults()
{
    m_nPageSize = 0;
    m_strStoreFolder = QStringLiteral("\\My Documents");
    m_bIfSendByEmail = false;
    m_bIfOpenPDF = false;
    m_bIfOpenPDFStoreFolder = false;
    m_bClearPhotos = true;
    return true;
}

bool CPDFSettings::Load()
{
    RegistryKeyReader read(KeyPath());
    read.Dword(QStringLiteral("PageSize"), m_nPageSize);
    read.String(QStringLiteral("StoreFolder"), m_strStoreFolder);
    read.Bool(QStringLiteral("IfSendByEmail"), m_bIfSendByEmail);
    read.Bool(QStringLiteral("IfOpenPDF"), m_bIfOpenPDF);
    read.Bool(QStringLiteral("IfOpenPDFStoreFolder"), m_bIfOpenPDFStoreFolder);
    read.Bool(QStringLiteral("ClearPhotos"), m_bClearPhotos);
    return read.Ok();
}

bool CPDFSettings::Save()
{
    if (!m_bModified || !CurrentRegistry())
        return true;
    RegistryKeyWriter write(KeyPath());
    write.Dword(QStringLiteral("PageSize"), m_nPageSize);
    write.String(QStringLiteral("StoreFolder"), m_strStoreFolder);
    write.Bool(QStringLiteral("IfSendByEmail"), m_bIfSendByEmail);
    write.Bool(QStringLiteral("IfOpenPDF"), m_bIfOpenPDF);
    write.Bool(QStringLiteral("IfOpenPDFStoreFolder"), m_bIfOpenPDFStoreFolder);
    write.Bool(QStringLiteral("ClearPhotos"), m_bClearPhotos);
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
