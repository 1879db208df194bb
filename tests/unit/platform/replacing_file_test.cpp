#include "platform/replacing_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace vellumo;

namespace {

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The new content takes the target's place whole, or the earlier file stays as
// it was and no temporary is left.
TEST(ReplacingFile, ReplacesOnlyWithAWholeFile)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("page.jpg"));
    ASSERT_TRUE(test::WriteFile(target, "earlier"));
    const QByteArray large(64 * 1024, 'x');

    int error = 0;
    {
        test::FileSizeLimit limit(16 * 1024);
        EXPECT_FALSE(ReplacingFile::Write(target, large, &error));
    }
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(test::ReadFile(target), QByteArray("earlier"));
    EXPECT_EQ(Entries(folder.path()), QStringList{"page.jpg"});

    EXPECT_TRUE(ReplacingFile::Write(target, large, &error));
    EXPECT_EQ(test::ReadFile(target), large);
    EXPECT_EQ(Entries(folder.path()), QStringList{"page.jpg"});

    EXPECT_FALSE(ReplacingFile::Write(folder.filePath(QStringLiteral("none/page.jpg")), large, &error));
    EXPECT_EQ(error, ENOENT);
}

// What a killed writer left is removed; a writer still at work keeps its file,
// and files of other names are never touched.
TEST(ReplacingFile, StaleTemporaryFilesGoAndOnlyThey)
{
    QTemporaryDir folder;
    for (const char* name : {".vellumo-left1.tmp", ".vellumo-busy.tmp", "vellumo-mine.tmp", ".vellumo-x.pdf", "Scan.pdf"})
        ASSERT_TRUE(test::WriteFile(folder.filePath(QLatin1String(name)), "bytes"));
    const int writing = ::open(QFile::encodeName(folder.filePath(QStringLiteral(".vellumo-busy.tmp"))).constData(), O_RDONLY);
    ASSERT_GE(writing, 0);
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    ReplacingFile::RemoveStale(folder.path());
    ::close(writing);

    EXPECT_EQ(Entries(folder.path()), (QStringList{".vellumo-busy.tmp", ".vellumo-x.pdf", "Scan.pdf", "vellumo-mine.tmp"}));
}

} // namespace
