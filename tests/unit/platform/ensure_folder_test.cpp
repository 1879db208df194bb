#include "platform/ensure_folder.h"
#include "tests/support/temp_device.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

class EnsureFolderTest : public ::testing::Test {
protected:
    bool IsDir(const QString& devicePath) const { return QFileInfo(device.Host(devicePath)).isDir(); }
    void PutFile(const QString& devicePath)
    {
        QFile file(device.Host(devicePath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    test::TempDevice device;
};

// Creation is one level at a time, so a nested folder exists only when the
// levels were made from the top down.
TEST_F(EnsureFolderTest, CreatesMissingLevelsFromTheTopDown)
{
    const struct {
        const char* folder;
        const char* deepest;
    } cases[] = {
        {"\\My Documents", "\\My Documents"},
        {"\\My Documents\\Vellumo\\2024\\Dec", "\\My Documents\\Vellumo\\2024\\Dec"},
        {"\\Scans\\\\Inbox\\", "\\Scans\\Inbox"},          // runs of "\" count as one
        {"\\\\Card\\Vellumo", "\\Card\\Vellumo"},
        {"XNotes\\A", "\\Notes\\A"},                        // the first character is skipped whatever it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_TRUE(EnsureFolderPath(QString::fromUtf8(c.folder)));
        EXPECT_TRUE(IsDir(QString::fromUtf8(c.deepest)));
    }
    EXPECT_TRUE(EnsureFolderPath(QStringLiteral("\\My Documents\\Vellumo\\2024\\Dec"))) << "existing folders succeed";
}

TEST_F(EnsureFolderTest, FailsWithoutLevelsOrAtTheFirstLevelThatCannotBeMade)
{
    EXPECT_FALSE(EnsureFolderPath(QString()));
    EXPECT_FALSE(EnsureFolderPath(QStringLiteral("\\")));
    EXPECT_FALSE(EnsureFolderPath(QStringLiteral("\\\\\\")));

    // A name longer than the host allows cannot be created, not even by root.
    const QString tooLong = QStringLiteral("\\") + QString(300, u'a') + QStringLiteral("\\Sub");
    EXPECT_FALSE(EnsureFolderPath(tooLong));

    // A file is no folder: the walk stops there and makes nothing below it.
    PutFile(QStringLiteral("\\My Documents\\Taken"));
    EXPECT_FALSE(EnsureFolder(QStringLiteral("My Documents\\Taken")));
    EXPECT_FALSE(EnsureFolderPath(QStringLiteral("\\My Documents\\Taken\\Below")));
    EXPECT_FALSE(QFileInfo::exists(device.Host(QStringLiteral("\\My Documents\\Taken\\Below"))));
    EXPECT_TRUE(QFileInfo(device.Host(QStringLiteral("\\My Documents\\Taken"))).isFile());
}

} // namespace
