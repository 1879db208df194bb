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
    const QString key = KeyPath();
    m_nPageSize = RegReadDword(key, QStringLiteral("PageSize"), m_nPageSize);
    m_strStoreFolder = RegReadString(key, QStringLiteral("StoreFolder"), m_strStoreFolder);
    m_bIfSendByEmail = RegReadBool(key, QStringLiteral("IfSendByEmail"), m_bIfSendByEmail) != 0;
    m_bIfOpenPDF = RegReadBool(key, QStringLiteral("IfOpenPDF"), m_bIfOpenPDF) != 0;
    m_bIfOpenPDFStoreFolder = RegReadBool(key, QStringLiteral("IfOpenPDFStoreFolder"), m_bIfOpenPDFStoreFolder) != 0;
    m_bClearPhotos = RegReadBool(key, QStringLiteral("ClearPhotos"), m_bClearPhotos) != 0;
    return true;
}

bool CPDFSettings::Save()
{
    if (!m_bModified || !CurrentRegistry())
        return true;
    RegistryHive::Transaction transaction(*CurrentRegistry());
    const QString key = KeyPath();
    RegWriteDword(key, QStringLiteral("PageSize"), m_nPageSize);
    RegWriteString(key, QStringLiteral("StoreFolder"), m_strStoreFolder);
    RegWriteBool(key, QStringLiteral("IfSendByEmail"), m_bIfSendByEmail);
    RegWriteBool(key, QStringLiteral("IfOpenPDF"), m_bIfOpenPDF);
    RegWriteBool(key, QStringLiteral("IfOpenPDFStoreFolder"), m_bIfOpenPDFStoreFolder);
    RegWriteBool(key, QStringLiteral("ClearPhotos"), m_bClearPhotos);
    return true;
}

CPDFSettings* GetPDFSettings()
{
    if (!g_pdf)
        g_pdf = std::make_unique<CPDFSettings>();
    return g_pdf.get();
}

void ReleasePDFSettings() { g_pdf.reset(); }

} // namespace vellumo
