/*
 * Tests DeviceFileSystem, which is built from a root folder and a documents folder and maps
 * backslash device paths onto them. "\My Documents" lands in the documents folder and every other
 * device path lands under the root. It also maps host paths back to device paths, and shows paths
 * with the home folder written as "~". It also parses shown paths back. Folder creation and file
 * deletion are driven by device paths.
 */
#include "platform/device_file_system.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

TEST(DeviceFileSystem, MapsDevicePathsUnderTheRoot)
{
    QTemporaryDir dir;
    const QString docs = dir.path() + QStringLiteral("/docs");
    DeviceFileSystem device({dir.path() + QStringLiteral("/root"), docs});
    // Prepare is called before any mapping, with a null argument.
    ASSERT_TRUE(device.Prepare(nullptr));
    const QString root = dir.path() + QStringLiteral("/root");
    struct Case {
        const char* device;
        QString host;
    };
    // Name matching ignores case, so "\my documents" still reaches the documents folder. In the
    // fifth case, ".." leaves "\My Documents" for the root, and further ".." steps stay at the
    // root, so the path ends at root/etc/passwd. In the last case, "." and the doubled backslash
    // drop out.
    const Case cases[] = {
        {"\\My Documents\\Temp0.jpg", docs + QStringLiteral("/Temp0.jpg")},
        {"\\my documents", docs},
        {"\\", root},
        {"\\Storage Card\\Vellumo", root + QStringLiteral("/Storage Card/Vellumo")},
        {"\\My Documents\\..\\..\\..\\etc\\passwd", root + QStringLiteral("/etc/passwd")},
        {"\\My Documents\\.\\a\\\\b", docs + QStringLiteral("/a/b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(device.HostPath(QString::fromUtf8(c.device)), c.host) << c.device;

    // DevicePath is the inverse mapping, and a host path under neither folder gives an empty
    // string.
    EXPECT_EQ(device.DevicePath(docs + QStringLiteral("/x.pdf")), QStringLiteral("\\My Documents\\x.pdf"));
    EXPECT_EQ(device.DevicePath(root + QStringLiteral("/Card/x.pdf")), QStringLiteral("\\Card\\x.pdf"));
    EXPECT_EQ(device.DevicePath(QStringLiteral("/elsewhere/x.pdf")), QString());
}

// The user sees and types host paths, the home folder as "~"; the store keeps
// device paths.
TEST(DeviceFileSystem, ShowsHostPathsAndTakesThemBack)
{
    // HOME is pointed at a temporary folder so that "~" expands to a known path, and it is
    // restored at the end of the test.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString docs = home.path() + QStringLiteral("/Documents");
    DeviceFileSystem device({home.path() + QStringLiteral("/.local/share/vellumo"), docs});
    struct Case {
        const char* device;
        const char* shown;
    };
    const Case cases[] = {
        {"\\My Documents", "~/Documents"},
        {"\\My Documents\\Scans\\a.pdf", "~/Documents/Scans/a.pdf"},
        {"\\Pages\\Temp0.jpg", "~/.local/share/vellumo/Pages/Temp0.jpg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(device.ShownPath(QString::fromUtf8(c.device)), QString::fromUtf8(c.shown)) << c.device;
        EXPECT_EQ(device.DevicePathOfShown(QString::fromUtf8(c.shown)), QString::fromUtf8(c.device)) << c.shown;
    }
    // An absolute host path under the documents folder is accepted, and its trailing slash is
    // dropped.
    EXPECT_EQ(device.DevicePathOfShown(docs + QStringLiteral("/Scans/")), QStringLiteral("\\My Documents\\Scans"));
    // The ".." is resolved before the path is matched against the documents folder.
    EXPECT_EQ(device.DevicePathOfShown(QStringLiteral("~/Documents/../Documents/x")), QStringLiteral("\\My Documents\\x"));
    // A relative name, a home path outside both folders, another user's "~other", an absolute path
    // elsewhere, and the empty string each map to an empty string.
    for (const char* outside : {"Docs", "~/Music", "/etc", "~other/Documents", ""})
        EXPECT_EQ(device.DevicePathOfShown(QString::fromUtf8(outside)), QString()) << outside;

    // When the folders are not under HOME, the shown path is absolute, with no "~".
    DeviceFileSystem elsewhere({QStringLiteral("/srv/vellumo"), QStringLiteral("/srv/docs")});
    EXPECT_EQ(elsewhere.ShownPath(QStringLiteral("\\My Documents\\a.pdf")), QStringLiteral("/srv/docs/a.pdf"));
    qputenv("HOME", oldHome);
}

TEST(DeviceFileSystem, CreatesOneLevelAndDeletesFiles)
{
    QTemporaryDir dir;
    // ResolveDeviceRoot derives the root and documents pair from one folder, and Prepare creates
    // "\My Documents" there.
    DeviceFileSystem device(ResolveDeviceRoot(dir.path()));
    ASSERT_TRUE(device.Prepare(nullptr));
    EXPECT_TRUE(device.IsFolder(QStringLiteral("\\My Documents")));
    // CreateFolder makes only one level, so "\A\B" fails until "\A" exists.
    EXPECT_FALSE(device.CreateFolder(QStringLiteral("\\A\\B"))) << "the parent must exist";
    EXPECT_TRUE(device.CreateFolder(QStringLiteral("\\A")));
    EXPECT_TRUE(device.CreateFolder(QStringLiteral("\\A\\B")));
    // Case is ignored and ".." is resolved here too: "\a\..\A\B" names the folder just made.
    EXPECT_TRUE(device.IsFolder(QStringLiteral("\\a\\..\\A\\B")));

    // The file is created through its host path, outside DeviceFileSystem, to check that Exists
    // and DeleteFile see it.
    QFile file(device.HostPath(QStringLiteral("\\A\\f.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(device.Exists(QStringLiteral("\\A\\f.jpg")));
    EXPECT_TRUE(device.DeleteFile(QStringLiteral("\\A\\f.jpg")));
    EXPECT_FALSE(device.Exists(QStringLiteral("\\A\\f.jpg")));
}

} // namespace
