/*
 * Checks how the general and PDF settings records are written to and read from the device
 * registry. Each test works on the registry of a test::TempDevice. TearDown releases both settings
 * objects, so the next Get call builds a fresh one. The tests cover first-load defaults and the
 * locale's part in them, the byte forms of stored strings, when Save writes, how stored values are
 * read, long texts, and a registry held by another program.
 */
#include "settings/general_settings.h"
#include "settings/pdf_settings.h"
#include "settings/registry_values.h"
#include "tests/support/held_database.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

using namespace vellumo;

namespace {

const QString kGeneral = QStringLiteral("software\\Vellumo\\GeneralSettings");
const QString kPdf = QStringLiteral("software\\Vellumo\\PDFSettings");

// Copies the string's UTF-16 code units as raw bytes with no terminator. If padTo is given, it
// appends zero bytes up to that size: "ab" with padTo 6 gives four bytes of text and two zeros.
QByteArray Utf16(const QString& s, int padTo = 0)
{
    QByteArray data(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    if (data.size() < padTo)
        data.append(QByteArray(padTo - data.size(), '\0'));
    return data;
}

// A string as the registry keeps it: REG_SZ ends with one zero character.
QByteArray Sz(const QString& s) { return Utf16(s) + QByteArray(2, '\0'); }

class SettingsRecordsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ReleaseGeneralSettings();
        ReleasePDFSettings();
    }
    // Returns the first value of that name under the key, or a default-built RegistryValue when
    // there is none.
    RegistryValue Stored(const QString& key, const QString& name)
    {
        for (const RegistryValue& v : device.Registry().Values(key))
            if (v.name == name)
                return v;
        return {};
    }
    test::TempDevice device;
};

TEST_F(SettingsRecordsTest, FirstLoadWritesEveryDefaultWithItsTypeSizeAndOrder)
{
    // The recognition language and the paper follow the locale; Russian data is installed.
    const QByteArray savedLocale = qgetenv("LC_ALL");
    // The locale is set only around the two loads and then restored, so later tests are
    // unaffected.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    GetGeneralSettings()->Load();
    GetPDFSettings()->Load();
    if (savedLocale.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", savedLocale);
    struct Expected {
        QString key;
        QString name;
        quint32 type;
        QByteArray data;
    };
    // Empty strings are stored as a single zero character (two bytes), both for REG_SZ and for
    // REG_MULTI_SZ. DWORDs are four bytes, low byte first. The Russian locale gives page size 2
    // and OCR language rus.
    const Expected expected[] = {
        {kGeneral, QStringLiteral("OpenCameraTip"), REG_BINARY, QByteArray("\x01", 1)},
        {kGeneral, QStringLiteral("UseDefaultEmail"), REG_BINARY, QByteArray("\x00", 1)},
        {kGeneral, QStringLiteral("DefaultSender"), REG_SZ, QByteArray(2, '\0')},
        {kGeneral, QStringLiteral("ScanPages"), REG_MULTI_SZ, QByteArray(2, '\0')},
        {kPdf, QStringLiteral("PageSize"), REG_DWORD, QByteArray("\x02\x00\x00\x00", 4)},
        {kPdf, QStringLiteral("StoreFolder"), REG_SZ, Sz(QStringLiteral("\\My Documents"))},
        {kPdf, QStringLiteral("IfSendByEmail"), REG_BINARY, QByteArray("\x00", 1)},
        {kPdf, QStringLiteral("IfOpenPDF"), REG_BINARY, QByteArray("\x00", 1)},
        {kPdf, QStringLiteral("IfOpenPDFStoreFolder"), REG_BINARY, QByteArray("\x00", 1)},
        {kPdf, QStringLiteral("ClearPhotos"), REG_BINARY, QByteArray("\x01", 1)},
        {kPdf, QStringLiteral("SearchablePDF"), REG_DWORD, QByteArray("\x01\x00\x00\x00", 4)},
        {kPdf, QStringLiteral("OcrLanguage"), REG_SZ, Sz(QStringLiteral("rus"))},
        {kGeneral, QStringLiteral("AutoStraighten"), REG_BINARY, QByteArray("\x01", 1)},
        {kPdf, QStringLiteral("PageLook"), REG_DWORD, QByteArray(4, '\0')},
    };
    // Values come back in the order they were written. AutoStraighten and PageLook come after the
    // rest of their keys, so a load must write them last.
    QStringList generalOrder, pdfOrder;
    for (const RegistryValue& v : device.Registry().Values(kGeneral))
        generalOrder << v.name;
    for (const RegistryValue& v : device.Registry().Values(kPdf))
        pdfOrder << v.name;
    EXPECT_EQ(generalOrder, QStringList({"OpenCameraTip", "UseDefaultEmail", "DefaultSender", "ScanPages", "AutoStraighten"}));
    EXPECT_EQ(pdfOrder, QStringList({"PageSize", "StoreFolder", "IfSendByEmail", "IfOpenPDF", "IfOpenPDFStoreFolder", "ClearPhotos",
                                   "SearchablePDF", "OcrLanguage", "PageLook"}));
    for (const Expected& e : expected) {
        const RegistryValue v = Stored(e.key, e.name);
        EXPECT_EQ(v.type, e.type) << e.name.toStdString();
        EXPECT_EQ(v.data, e.data) << e.name.toStdString();
    }
    // The defaults read back as the texts they hold.
    GetPDFSettings()->m_strStoreFolder.clear();
    GetPDFSettings()->Load();
    EXPECT_EQ(GetPDFSettings()->m_strStoreFolder, QStringLiteral("\\My Documents"));
    EXPECT_TRUE(GetGeneralSettings()->m_strScanPages.isEmpty());
}

TEST_F(SettingsRecordsTest, NewInstallationPrintsOnTheLocalePaperAndAStoredSizeStays)
{
    const QByteArray savedLocale = qgetenv("LC_ALL");
    struct Case {
        const char* locale;
        int stored;  // -1: none yet
        int pageSize;
    };
    // With no stored PageSize, the locale decides: en_US gives 1, fr_FR gives 2. A stored size
    // wins over the locale, even 0.
    const Case cases[] = {
        {"en_US.UTF-8", -1, 1}, {"fr_FR.UTF-8", -1, 2}, {"en_US.UTF-8", 0, 0}, {"de_DE.UTF-8", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Deleting the key makes each case start from a registry without a stored PageSize.
        device.Registry().DeleteKey(kPdf);
        if (c.stored >= 0)
            RegWriteDword(kPdf, QStringLiteral("PageSize"), c.stored);
        qputenv("LC_ALL", c.locale);
        // Releasing first makes Load run on a fresh instance, not one left over from the previous
        // case.
        ReleasePDFSettings();
        GetPDFSettings()->Load();
        EXPECT_EQ(GetPDFSettings()->m_nPageSize, c.pageSize);
        // Load also writes the chosen size back, so a later read finds it even when nothing was
        // stored.
        EXPECT_EQ(RegReadDword(kPdf, QStringLiteral("PageSize"), -1), c.pageSize);
        ReleasePDFSettings();
    }
    if (savedLocale.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", savedLocale);
}

// Strings are stored with the registry's terminators; the forms earlier
// versions wrote (no terminator, zeros up to the read window) read as before.
TEST_F(SettingsRecordsTest, StringsCarryTheirTerminatorsAndOldFormsReadAsBefore)
{
    RegWriteString(kGeneral, QStringLiteral("DefaultSender"), QStringLiteral("Work"));
    EXPECT_EQ(Stored(kGeneral, QStringLiteral("DefaultSender")).data, Sz(QStringLiteral("Work")));
    RegWriteMultiString(kGeneral, QStringLiteral("ScanPages"), QStringLiteral("a:&~%"));
    // A multi-string ends with two zero characters, the string's and the list's. An empty one is
    // stored as just one.
    EXPECT_EQ(Stored(kGeneral, QStringLiteral("ScanPages")).data, Utf16(QStringLiteral("a:&~%")) + QByteArray(4, '\0'));
    RegWriteMultiString(kGeneral, QStringLiteral("ScanPages"), QString());
    EXPECT_EQ(Stored(kGeneral, QStringLiteral("ScanPages")).data, QByteArray(2, '\0'));

    const QString pages = QStringLiteral("\\My Documents\\Temp0.jpg:note&~%");
    // Three older stored forms of the same text: no terminator, zeros up to 1560 bytes, and a
    // double terminator. Each must load as the bare text.
    const QByteArray oldForms[] = {Utf16(pages), Utf16(pages, 1560), Utf16(pages) + QByteArray(4, '\0')};
    for (const QByteArray& stored : oldForms) {
        device.Registry().SetValue(kGeneral, QStringLiteral("ScanPages"), REG_MULTI_SZ, stored);
        // The first 8 bytes are four characters with no terminator; they read back as exactly
        // those four characters.
        device.Registry().SetValue(kGeneral, QStringLiteral("DefaultSender"), REG_SZ, stored.left(8));
        ReleaseGeneralSettings();
        ASSERT_TRUE(GetGeneralSettings()->Load());
        EXPECT_EQ(GetGeneralSettings()->m_strScanPages, pages) << stored.size();
        EXPECT_EQ(GetGeneralSettings()->m_strDefaultSender, QStringLiteral("\\My ")) << stored.size();
    }
}

TEST_F(SettingsRecordsTest, SaveWritesOnlyOnceModifiedAndThenEverything)
{
    CPDFSettings* pdf = GetPDFSettings();
    pdf->Load();
    pdf->m_strStoreFolder = QStringLiteral("\\Docs");
    // Save without m_bModified writes nothing, so the stored default remains.
    pdf->Save();
    EXPECT_EQ(Stored(kPdf, QStringLiteral("StoreFolder")).data, Sz(QStringLiteral("\\My Documents")))
        << "unmodified: nothing written";

    pdf->m_bModified = true;
    pdf->Save();
    EXPECT_EQ(Stored(kPdf, QStringLiteral("StoreFolder")).data, Sz(QStringLiteral("\\Docs")));
    // Still modified: a later save by anyone writes all values again.
    pdf->m_bIfOpenPDF = true;
    pdf->Save();
    EXPECT_EQ(Stored(kPdf, QStringLiteral("IfOpenPDF")).data, QByteArray("\x01", 1));

    ReleasePDFSettings();
    // A fresh instance holds the defaults until Load reads the stored values.
    EXPECT_EQ(GetPDFSettings()->m_strStoreFolder, QStringLiteral("\\My Documents")) << "fresh instance holds defaults";
    GetPDFSettings()->Load();
    EXPECT_EQ(GetPDFSettings()->m_strStoreFolder, QStringLiteral("\\Docs"));
    EXPECT_TRUE(GetPDFSettings()->m_bIfOpenPDF);
}

TEST_F(SettingsRecordsTest, ReadersTakeStoredValuesAsTheyAre)
{
    device.Registry().CreateKey(kPdf);
    struct Case {
        QString name;
        quint32 type;
        QByteArray data;
    };
    // Readers accept stored data as it is. Any non-zero byte reads as true, and a string with no
    // terminator reads whole.
    const Case cases[] = {
        {QStringLiteral("IfOpenPDF"), REG_BINARY, QByteArray("\x02", 1)},           // any non-zero byte is yes
        {QStringLiteral("StoreFolder"), REG_SZ, Utf16(QStringLiteral("\\Card"))},     // exactly five characters
        {QStringLiteral("PageSize"), REG_DWORD, QByteArray("\x01\x00\x00\x00", 4)},
    };
    for (const Case& c : cases)
        device.Registry().SetValue(kPdf, c.name, c.type, c.data);
    CPDFSettings* pdf = GetPDFSettings();
    pdf->Load();
    EXPECT_TRUE(pdf->m_bIfOpenPDF);
    EXPECT_EQ(pdf->m_strStoreFolder, QStringLiteral("\\Card"));
    EXPECT_EQ(pdf->m_nPageSize, 1);
    // A value that already exists keeps its stored bytes after Load; only missing values get
    // defaults.
    EXPECT_EQ(Stored(kPdf, QStringLiteral("StoreFolder")).data.size(), 10) << "an existing value is not rewritten";

    RegWriteString(kPdf, QStringLiteral("Three"), QStringLiteral("abc"));
    EXPECT_EQ(Stored(kPdf, QStringLiteral("Three")).data.size(), 8) << "three characters and the terminator";
}

TEST_F(SettingsRecordsTest, TextLongerThanItsWindowReadsBackWhole)
{
    QString pages;
    for (int i = 0; i < 100; ++i)
        pages += QStringLiteral("\\My Documents\\Temp%1.jpg:note %1&~%").arg(i);
    // The text is made longer than 1560 bytes to check that a long stored text is read whole.
    ASSERT_GT(pages.size() * 2, 1560);
    CGeneralSettings* general = GetGeneralSettings();
    general->m_strScanPages = pages;
    general->m_bModified = true;
    general->Save();
    ReleaseGeneralSettings();
    // Reopening the registry makes Load read what was stored, not what is still held in memory.
    device.ReopenRegistry();

    GetGeneralSettings()->Load();
    EXPECT_EQ(GetGeneralSettings()->m_strScanPages, pages);
    // Text plus two zero characters: the stored long value remains and is not replaced by a
    // default.
    EXPECT_EQ(Stored(kGeneral, QStringLiteral("ScanPages")).data.size(), pages.size() * 2 + 4) << "not replaced by a default";
}

} // namespace

namespace {

// Another program holds the registry: a load fails instead of passing defaults
// off as the stored options, writes nothing back, and a save says it failed.
TEST_F(SettingsRecordsTest, ABusyRegistryIsNeverReadAsDefaultsNorOverwritten)
{
    CPDFSettings* pdf = GetPDFSettings();
    pdf->m_strStoreFolder = QStringLiteral("\\Scans");
    pdf->m_bModified = true;
    // A known non-default folder is stored first, so reading defaults instead would show.
    ASSERT_TRUE(pdf->Save());
    ReleasePDFSettings();
    {
        // While other holds the registry's file, Load must report failure, and a modified Save
        // must fail too.
        test::HeldDatabase other(device.Registry().FilePath());
        ASSERT_TRUE(other.Holds());
        CPDFSettings* fresh = GetPDFSettings();
        EXPECT_FALSE(fresh->Load());
        fresh->m_bModified = true;
        EXPECT_FALSE(fresh->Save());
    }
    ReleasePDFSettings();
    // After the hold ends, the folder saved before it is still stored, so nothing was overwritten
    // in between.
    ASSERT_TRUE(GetPDFSettings()->Load());
    EXPECT_EQ(GetPDFSettings()->m_strStoreFolder, QStringLiteral("\\Scans"));
}

} // namespace
