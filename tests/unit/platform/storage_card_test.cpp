/*
 * Checks how a storage card folder is found and how device paths beginning with the card's name
 * are mapped onto it. The fixture builds host folders for a device root, a documents folder and a
 * card under a media folder. TearDown clears the card folder so that no test inherits one. The
 * first test sets the folder by hand and drives a DeviceFileSystem both ways; the second feeds
 * mount lists to FirstCardAmong.
 */
#include "platform/device_file_system.h"
#include "platform/storage_card.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

class StorageCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = dir.path() + QStringLiteral("/root");
        docs = dir.path() + QStringLiteral("/docs");
        card = dir.path() + QStringLiteral("/media/SD Card");
        ASSERT_TRUE(QDir().mkpath(card));
    }
    void TearDown() override { SetStorageCardFolder(QString()); }

    QTemporaryDir dir;
    QString root, docs, card;
};

TEST_F(StorageCardTest, CardFolderIsTheDeviceFolderOfItsName)
{
    // The folder is set with a trailing slash, but the found hostPath has none, and the card's
    // name is the folder's last part.
    SetStorageCardFolder(card + u'/');
    const auto found = FindFirstStorageCard();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, QStringLiteral("SD Card"));
    EXPECT_EQ(found->hostPath, card);

    DeviceFileSystem device({root, docs});
    ASSERT_TRUE(device.Prepare(nullptr));
    struct Case {
        const char* device;
        QString host;
    };
    // A first part that matches the card's name, in any letter case, leads into the card. A '..'
    // steps out of the card into the root and never above it. The same name deeper down, or under
    // My Documents, is an ordinary folder.
    const Case cases[] = {
        {"\\SD Card\\Vellumo\\Scan.pdf", card + QStringLiteral("/Vellumo/Scan.pdf")},
        {"\\sd card", card},
        {"\\SD Card\\..\\x.pdf", root + QStringLiteral("/x.pdf")},
        {"\\SD Card\\..\\..\\..\\etc", root + QStringLiteral("/etc")},
        {"\\My Documents\\SD Card", docs + QStringLiteral("/SD Card")},
        {"\\Other\\SD Card", root + QStringLiteral("/Other/SD Card")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(device.HostPath(QString::fromUtf8(c.device)), c.host) << c.device;
    // The reverse mapping turns a host path inside the card back into a device path under the
    // card's name.
    EXPECT_EQ(device.DevicePath(card + QStringLiteral("/Vellumo/Scan.pdf")), QStringLiteral("\\SD Card\\Vellumo\\Scan.pdf"));

    // A card that is not there is no card: the name is an ordinary folder of the root.
    ASSERT_TRUE(QDir(card).removeRecursively());
    EXPECT_FALSE(FindFirstStorageCard());
    EXPECT_EQ(device.HostPath(QStringLiteral("\\SD Card\\Vellumo")), root + QStringLiteral("/SD Card/Vellumo"));

    // Once disabled, even a folder recreated at the same place is no longer found.
    DisableStorageCard();
    ASSERT_TRUE(QDir().mkpath(card));
    EXPECT_FALSE(FindFirstStorageCard()) << "disabled whatever exists";
}

TEST_F(StorageCardTest, FirstMountedVolumeOfTheUser)
{
    const QStringList bases = {QStringLiteral("/media/ann"), QStringLiteral("/run/media/ann")};
    struct Case {
        QStringList mounts;
        const char* name;  // null: no card
        const char* host;
    };
    // USB A wins although it is listed last, so list order does not decide. Only mounts directly
    // under a base count; a deeper mount, another user's folder, the base itself and a mount under
    // /mnt are passed over.
    const Case cases[] = {
        {{"/", "/home", "/media/ann/USB B", "/run/media/ann/CARD", "/media/ann/USB A"}, "USB A", "/media/ann/USB A"},
        {{"/run/media/ann/CARD", "/media/ann/deep/X", "/media/bob/Z", "/media/ann"}, "CARD", "/run/media/ann/CARD"},
        {{"/", "/media/ann/deep/X", "/media/bob/Z", "/media/ann", "/mnt/ann/SD"}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto found = FirstCardAmong(c.mounts, bases);
        // A null name marks a case where no card may be found.
        if (!c.name) {
            EXPECT_FALSE(found) << c.mounts.join(u',').toStdString();
            continue;
        }
        ASSERT_TRUE(found) << c.mounts.join(u',').toStdString();
        EXPECT_EQ(found->name, QString::fromUtf8(c.name));
        EXPECT_EQ(found->hostPath, QString::fromUtf8(c.host));
    }
}

} // namespace
