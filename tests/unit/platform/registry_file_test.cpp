/*
 * Tests conversion of a RegistryHive to and from registry editor .reg text. Export writes the
 * "Version 5.00" header and HKEY_LOCAL_MACHINE key sections, with one line per value in a form
 * chosen by its type. Import accepts that text and REGEDIT4, and applies key and value deletions.
 * It rejects malformed text with an error naming the fault and stores nothing from it. An import
 * that fails partway keeps nothing either. RegistryFileBytes and RegistryFileText convert between
 * the text and the bytes of a file.
 */
#include "platform/registry_file.h"
#include "platform/registry_hive.h"

#include "tests/support/file_size_limit.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

std::unique_ptr<RegistryHive> OpenHive(const QTemporaryDir& dir, const char* name)
{
    // Opens or creates a hive file in the temporary folder, passing no error output.
    return RegistryHive::Open(dir.path() + u'/' + QLatin1String(name), nullptr);
}

QString Exported(const RegistryHive& hive)
{
    // Exports the hive, failing the test and printing the error if the export does not succeed.
    QString text;
    QString error;
    EXPECT_TRUE(ExportRegistryText(hive, &text, &error)) << error.toStdString();
    return text;
}

TEST(RegistryFile, ExportsRawBytesThatImportIdentically)
{
    QTemporaryDir dir;
    auto source = OpenHive(dir, "a.db");
    const QString key = QStringLiteral("software\\Vellumo\\GeneralSettings");
    source->CreateKey(key);
    // 1560 zero bytes render as far more than 80 columns of hex, which forces the exporter to wrap
    // the line.
    const QByteArray longText(1560, '\0');
    source->SetValue(key, QStringLiteral("OpenCameraTip"), REG_BINARY, QByteArray("\x01", 1));
    source->SetValue(key, QStringLiteral("ScanPages"), REG_MULTI_SZ, longText);
    // The value name contains a quote and a backslash, so export must escape both and import must
    // undo the escaping.
    source->SetValue(key, QStringLiteral("Say \"hi\"\\"), REG_SZ, QByteArray("h\0i\0", 4));
    source->SetValue(key, QStringLiteral("PageSize"), REG_DWORD, QByteArray("\x01\x02\x03\x04", 4));
    // A DWORD value only one byte long cannot take the dword: form.
    source->SetValue(key, QStringLiteral("Short"), REG_DWORD, QByteArray("\x05", 1));

    const QString text = Exported(*source);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[HKEY_LOCAL_MACHINE\\software\\Vellumo\\GeneralSettings]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"OpenCameraTip\"=hex:01\n")));
    // The bytes 01 02 03 04 are read little-endian as 0x04030201.
    EXPECT_TRUE(text.contains(QStringLiteral("\"PageSize\"=dword:04030201\n")));
    // The short DWORD is written as raw hex(4) bytes, which keeps its type and length.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Short\"=hex(4):05\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"ScanPages\"=hex(7):00,00,")));
    // Every line, including the wrapped hex of ScanPages, must stay within 80 characters.
    for (const QString& line : text.split(u'\n'))
        EXPECT_LE(line.size(), 80) << line.toStdString();

    auto target = OpenHive(dir, "b.db");
    QString error;
    ASSERT_TRUE(ImportRegistryText(*target, text, &error)) << error.toStdString();
    EXPECT_EQ(target->Keys(), source->Keys());
    const auto expected = source->Values(key);
    const auto actual = target->Values(key);
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].type, expected[i].type);
        EXPECT_EQ(actual[i].data, expected[i].data);
    }
    // Exporting the imported hive gives the same text, so the round trip loses nothing.
    EXPECT_EQ(Exported(*target), text);
}

TEST(RegistryFile, RejectsUnreadableTextsWithoutWriting)
{
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"REGEDIT5\n", "expected"},
        {"Windows Registry Editor Version 5.00\n\"a\"=dword:1\n", "value outside a key"},
        {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\x]\n", "only keys under"},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\x]\n\"a\"=hex:zz\n", "unreadable data"},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\x]\n\"a\"=dword:123456789\n", "unreadable data"},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\x]\na=hex:01\n", "expected \"name\"=data"},
        {"Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\x]\n\"a\"=hex:01\n\n[HKEY_LOCAL_MACHINE\\x\\\\y]\n",
         "line 5: a key name is empty"},
    };
    QTemporaryDir dir;
    auto hive = OpenHive(dir, "c.db");
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(ImportRegistryText(*hive, QString::fromUtf8(c.text), &error)) << c.text;
        EXPECT_TRUE(error.contains(QLatin1String(c.why))) << error.toStdString();
    }
    // The last case had a valid key and value before its bad line, yet the hive is still empty, so
    // nothing is stored until the whole text has parsed.
    EXPECT_TRUE(hive->Keys().isEmpty());
}

// The disk fills up with the third value: nothing of the import is kept.
TEST(RegistryFile, ImportIsAllOrNothing)
{
    QTemporaryDir dir;
    auto hive = OpenHive(dir, "d.db");
    // 300000 copies of "00," plus a final "00" make 300001 data bytes, far more than the 64 KiB
    // allowed below.
    const QString big = QStringLiteral("00,").repeated(300000) + QStringLiteral("00");
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                                        "[HKEY_LOCAL_MACHINE\\software\\Vellumo\\GeneralSettings]\n"
                                        "\"OpenCameraTip\"=hex:01\n"
                                        "\"UseDefaultEmail\"=hex:00\n"
                                        "\"ScanPages\"=hex(7):") + big + u'\n';
    QString error;
    {
        // The file is allowed to grow by only 64 KiB while this block runs, so writing ScanPages
        // fails. The limit ends with the block.
        test::FileSizeLimit full(rlim_t(QFileInfo(hive->FilePath()).size() + 64 * 1024));
        EXPECT_FALSE(ImportRegistryText(*hive, text, &error));
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("the registry refused the import: "))) << error.toStdString();
    // The two small values written before the failure are gone as well.
    EXPECT_TRUE(hive->Keys().isEmpty());

    // Without the limit, the same text imports all three values.
    ASSERT_TRUE(ImportRegistryText(*hive, text, &error)) << error.toStdString();
    EXPECT_EQ(hive->Values(QStringLiteral("software\\Vellumo\\GeneralSettings")).size(), 3);
}

// The registry editor's older format and its deletions: "[-key]" takes the key
// and all below it, "name"=- takes one value; nothing else changes.
TEST(RegistryFile, ImportsRegedit4AndDeletions)
{
    QTemporaryDir dir;
    auto hive = OpenHive(dir, "e.db");
    const QString setUp = QStringLiteral("REGEDIT4\n\n"
                                         "[HKEY_LOCAL_MACHINE\\software\\Vellumo\\GeneralSettings]\n"
                                         "\"OpenCameraTip\"=hex:01\n\"UseDefaultEmail\"=hex:00\n"
                                         "[HKEY_LOCAL_MACHINE\\software\\Vellumo\\Old]\n\"x\"=dword:1\n"
                                         "[HKEY_LOCAL_MACHINE\\software\\Vellumo\\Old\\Deeper]\n\"y\"=dword:2\n"
                                         "[HKEY_LOCAL_MACHINE\\software\\Vellumo\\Older]\n\"z\"=dword:3\n");
    QString error;
    ASSERT_TRUE(ImportRegistryText(*hive, setUp, &error)) << error.toStdString();
    // "[-...Old]" removes Old together with Old\Deeper. Deleting the absent "NeverThere" is not an
    // error.
    const QString removals = QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                                            "[-HKEY_LOCAL_MACHINE\\software\\Vellumo\\Old]\n\n"
                                            "[HKEY_LOCAL_MACHINE\\software\\Vellumo\\GeneralSettings]\n"
                                            "\"UseDefaultEmail\"=-\n\"NeverThere\"=-\n");
    ASSERT_TRUE(ImportRegistryText(*hive, removals, &error)) << error.toStdString();

    // Keys lists each parent key as an entry of its own, and Older survives the removal of Old
    // despite the shared prefix.
    EXPECT_EQ(hive->Keys(), (QStringList{"software", "software\\Vellumo", "software\\Vellumo\\GeneralSettings",
                                         "software\\Vellumo\\Older"}));
    const auto general = hive->Values(QStringLiteral("software\\Vellumo\\GeneralSettings"));
    ASSERT_EQ(general.size(), 1);
    EXPECT_EQ(general[0].name, QStringLiteral("OpenCameraTip"));
}

// A file is written the way the registry editor writes one, and every form a
// .reg file comes in reads back to the same text.
// A quoted text is stored as the registry editor stores it: with its terminator.
TEST(RegistryFile, AQuotedTextImportsWithItsTerminator)
{
    QTemporaryDir dir;
    auto hive = OpenHive(dir, "t.db");
    QString error;
    // The escaped quotes inside the value are unescaped when it is read.
    ASSERT_TRUE(ImportRegistryText(*hive, QStringLiteral("REGEDIT4\n[HKEY_LOCAL_MACHINE\\k]\n\"s\"=\"Hi \\\"you\\\"\"\n"),
                                   &error))
        << error.toStdString();
    const auto values = hive->Values(QStringLiteral("k"));
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].type, quint32(REG_SZ));
    // "Hi \"you\"" is 8 characters, stored as UTF-16LE: 16 bytes plus a 2-byte terminator, 18 in
    // all.
    EXPECT_EQ(values[0].data, QByteArray("H\0i\0 \0\"\0y\0o\0u\0\"\0\0\0", 18));
}

TEST(RegistryFile, FilesAreUtf16WithAByteOrderMarkAndCrlf)
{
    const QString text = QStringLiteral("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\a]\n\"Größe\"=dword:1\n");
    // The bytes are UTF-16LE with the FF FE byte order mark, and each "\n" becomes "\r\n".
    const QByteArray bytes = RegistryFileBytes(text);
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xff\xfeW\0i\0", 6)));
    // The end of "5.00", then the blank line, then "[": both line ends are CRLF.
    EXPECT_TRUE(bytes.contains(QByteArray("0\0\r\0\n\0\r\0\n\0[\0", 12)));
    // The size is 2 bytes of mark, plus 2 bytes per character, plus 2 for the "\r" added before
    // each newline.
    EXPECT_EQ(bytes.size(), 2 + 2 * (text.size() + text.count(u'\n')));
    // Reading UTF-16 keeps the "\r" characters, so they are removed before the comparison.
    EXPECT_EQ(RegistryFileText(bytes).remove(u'\r'), text);
    EXPECT_EQ(RegistryFileText(text.toUtf8()), text);
    // UTF-8 with or without its byte order mark reads back the same text. So do the Latin-1 bytes
    // of "Größe".
    EXPECT_EQ(RegistryFileText("\xef\xbb\xbf" + text.toUtf8()), text);
    EXPECT_EQ(RegistryFileText(text.toLatin1()), text);
}

} // namespace
