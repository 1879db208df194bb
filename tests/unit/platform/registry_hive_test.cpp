/*
 * Tests RegistryHive, a file-backed store of keys and typed values that answers with
 * registry-style result codes. Key and value names compare without regard to case, and creating a
 * key creates its parents. Queries report a missing value and a too-small limit separately.
 * Committed values survive reopening. An unreadable file is kept aside and replaced by a fresh
 * hive. A file held by another program is reported as busy rather than as corrupt or missing.
 */
#include "platform/registry_hive.h"

#include "tests/support/held_database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

class RegistryHiveTest : public ::testing::Test {
protected:
    // Each test gets a new temporary folder, so Open starts from no file unless the test writes
    // one first.
    void SetUp() override { hive = RegistryHive::Open(Path(), &error); }
    QString Path() const { return dir.path() + QStringLiteral("/registry.db"); }

    QTemporaryDir dir;
    QString error;
    std::unique_ptr<RegistryHive> hive;
};

TEST_F(RegistryHiveTest, CreatesParentsAndComparesNamesCaseInsensitively)
{
    ASSERT_TRUE(hive);
    EXPECT_FALSE(hive->KeyExists(QStringLiteral("software\\Vellumo\\PDFSettings")));
    ASSERT_TRUE(hive->CreateKey(QStringLiteral("software\\Vellumo\\PDFSettings")));
    EXPECT_TRUE(hive->KeyExists(QStringLiteral("SOFTWARE\\vellumo\\pdfsettings")));
    // A trailing backslash on a key name is tolerated.
    EXPECT_TRUE(hive->KeyExists(QStringLiteral("software\\Vellumo\\")));
    // The parents created implicitly are listed as keys of their own.
    EXPECT_EQ(hive->Keys(), QStringList({QStringLiteral("software"), QStringLiteral("software\\Vellumo"),
                                         QStringLiteral("software\\Vellumo\\PDFSettings")}));

    const QByteArray bytes("\x01\x00\x02", 3);
    // The bytes are stored as given, whatever the type says. 01 00 02 is not valid UTF-16 text,
    // yet it is accepted.
    ASSERT_EQ(hive->SetValue(QStringLiteral("software\\Vellumo\\PDFSettings"), QStringLiteral("StoreFolder"), REG_SZ, bytes), ERROR_SUCCESS);
    quint32 type = 0;
    QByteArray data;
    // 520 is the most data the caller will take, and the 3 stored bytes fit within it.
    ASSERT_EQ(hive->QueryValue(QStringLiteral("Software\\VELLUMO\\PdfSettings"), QStringLiteral("storefolder"), 520, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(type, quint32(REG_SZ));
    EXPECT_EQ(data, bytes);

    // A second write with other casing replaces the value and keeps its first spelling.
    hive->SetValue(QStringLiteral("software\\Vellumo\\PDFSettings"), QStringLiteral("STOREFOLDER"), REG_BINARY, QByteArray("\x07", 1));
    const auto values = hive->Values(QStringLiteral("software\\Vellumo\\PDFSettings"));
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0].name, QStringLiteral("StoreFolder"));
    EXPECT_EQ(values[0].type, quint32(REG_BINARY));
}

TEST_F(RegistryHiveTest, QueryReportsMissingAndTooLong)
{
    quint32 type = 0;
    quint32 size = 0;
    QByteArray data;
    // A missing key and a missing value under an existing key both give ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(hive->QueryValue(QStringLiteral("software"), QStringLiteral("x"), 4, &type, &data), ERROR_FILE_NOT_FOUND);
    hive->CreateKey(QStringLiteral("software"));
    EXPECT_EQ(hive->QueryValue(QStringLiteral("software"), QStringLiteral("x"), 4, &type, &data), ERROR_FILE_NOT_FOUND);
    // SetValue does not create its key.
    EXPECT_EQ(hive->SetValue(QStringLiteral("nokey"), QStringLiteral("x"), REG_DWORD, QByteArray(4, 0)), ERROR_FILE_NOT_FOUND);

    hive->SetValue(QStringLiteral("software"), QStringLiteral("x"), REG_MULTI_SZ, QByteArray(2000, 'a'));
    // The 2000 stored bytes exceed the 1560 limit, so the query gives ERROR_MORE_DATA, reports the
    // needed 2000 in size, and leaves data empty.
    EXPECT_EQ(hive->QueryValue(QStringLiteral("software"), QStringLiteral("x"), 1560, &type, &data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 2000u);
    EXPECT_TRUE(data.isEmpty());
}

TEST_F(RegistryHiveTest, ValuesSurviveReopening)
{
    hive->CreateKey(QStringLiteral("a\\b"));
    {
        // Both writes are made inside one transaction, and Commit reports success.
        RegistryHive::Transaction transaction(*hive);
        hive->SetValue(QStringLiteral("a\\b"), QStringLiteral("one"), REG_DWORD, QByteArray("\x01\x00\x00\x00", 4));
        // Empty data is a value in its own right and reads back as empty, not as missing.
        hive->SetValue(QStringLiteral("a\\b"), QStringLiteral("two"), REG_SZ, QByteArray());
        ASSERT_TRUE(transaction.Commit());
    }
    // Reset closes the hive so that the reopen reads the file from disk.
    hive.reset();
    hive = RegistryHive::Open(Path(), &error);
    ASSERT_TRUE(hive);
    // An empty MovedAsideFile means the file was opened as it was, not replaced.
    EXPECT_TRUE(hive->MovedAsideFile().isEmpty());
    const auto values = hive->Values(QStringLiteral("A\\B"));
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0].data, QByteArray("\x01\x00\x00\x00", 4));
    EXPECT_EQ(values[1].data, QByteArray());
}

TEST_F(RegistryHiveTest, UnreadableFileIsKeptAsideAndAFreshHiveStarts)
{
    hive.reset();
    // 200 copies of a text line make a file that is not a database.
    const QByteArray garbage = QByteArray("this is not a database, just some text\n").repeated(200);
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(garbage);
    }
    hive = RegistryHive::Open(Path(), &error);
    ASSERT_TRUE(hive) << error.toStdString();
    // The unreadable file is kept byte for byte under the path MovedAsideFile reports, and the
    // fresh hive in its place accepts new keys.
    ASSERT_FALSE(hive->MovedAsideFile().isEmpty());
    QFile kept(hive->MovedAsideFile());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_TRUE(hive->CreateKey(QStringLiteral("software\\Vellumo")));
    EXPECT_TRUE(hive->Keys().contains(QStringLiteral("software\\Vellumo")));
}

// Another program holding the file is no corruption: opening waits a while, then
// gives up without touching the file, and a read under the lock is an error,
// never "missing".
TEST_F(RegistryHiveTest, ABusyFileIsWaitedForAndNeverMovedAsideNorReadAsMissing)
{
    const QString key = QStringLiteral("software\\Vellumo\\PDFSettings");
    ASSERT_TRUE(hive->CreateKey(key));
    ASSERT_EQ(hive->SetValue(key, QStringLiteral("PageSize"), REG_DWORD, QByteArray("\x07\0\0\0", 4)), ERROR_SUCCESS);
    {
        // While another connection holds the database, a read gives ERROR_READ_FAULT rather than
        // FILE_NOT_FOUND, a write gives ERROR_WRITE_FAULT, and LastError says why.
        test::HeldDatabase other(Path());
        ASSERT_TRUE(other.Holds());
        quint32 type = 0;
        QByteArray data;
        EXPECT_EQ(hive->QueryValue(key, QStringLiteral("PageSize"), 4, &type, &data), ERROR_READ_FAULT);
        EXPECT_EQ(hive->SetValue(key, QStringLiteral("PageSize"), REG_DWORD, QByteArray(4, '\0')), ERROR_WRITE_FAULT);
        EXPECT_FALSE(hive->LastError().isEmpty());

        // A third argument reports why Open failed. A busy file fails as Busy, with "in use" in
        // the message.
        RegistryHive::OpenFailure failure = RegistryHive::OpenFailure::None;
        EXPECT_FALSE(RegistryHive::Open(Path(), &error, &failure));
        EXPECT_EQ(failure, RegistryHive::OpenFailure::Busy);
        EXPECT_TRUE(error.contains(QStringLiteral("in use"))) << error.toStdString();
    }
    // No file matching "*unreadable*" appears in the folder: the busy file was not moved aside.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*unreadable*")}, QDir::Files), QStringList());
    quint32 type = 0;
    QByteArray data;
    // Once the hold ends with its block, the value 7 written before is unchanged, so the failed
    // write stored nothing.
    ASSERT_EQ(hive->QueryValue(key, QStringLiteral("PageSize"), 4, &type, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, QByteArray("\x07\0\0\0", 4));
}

} // namespace
