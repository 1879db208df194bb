/*
 * Exercises capturing page photos through CapturePagePhoto, which asks the installed camera for a
 * picture, names it from the shared capture counter under "\Pages\", and fills CapturedPhotos with
 * device paths and whether they are copies. Each fixture test installs a FakeCamera whose script
 * decides what each request returns and whose requests list records what was asked. TearDown
 * removes the fake and releases the counter, so numbering state does not carry from one test to
 * the next. Other tests swap in a FolderCamera over a temporary folder and check
 * NumberedCaptureName on its own.
 */
#include "pages/capture_counter.h"
#include "pages/capture_page_photo.h"
#include "platform/camera_service.h"
#include "platform/folder_camera.h"
#include "tests/support/fake_camera.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/temp_device.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

class CaptureTest : public ::testing::Test {
protected:
    // The returned pointer stays with the fixture so tests can set the script and read back the
    // requests.
    void SetUp() override { camera = test::FakeCamera::Install(); }
    void TearDown() override
    {
        test::FakeCamera::Uninstall();
        ReleaseCaptureCounter();
    }
    test::TempDevice device;
    test::FakeCamera* camera = nullptr;
};

TEST_F(CaptureTest, NamesPhotosByTheCounterWhichOnlyASuccessMoves)
{
    CaptureCounter* counter = GetCaptureCounter();
    // Three scripted answers for three calls: a default shot, a cancel, then another default shot.
    camera->script = {{}, {test::FakeCamera::Shot::Cancel}, {}};
    CapturedPhotos photos;
    ASSERT_TRUE(CapturePagePhoto(counter, photos, nullptr));
    EXPECT_EQ(photos.devicePaths, QStringList{QStringLiteral("\\Pages\\Temp0.jpg")});
    // The camera saved to the proposed name itself, so nothing had to be copied.
    EXPECT_FALSE(photos.copies) << "the camera's own file";
    EXPECT_EQ(counter->m_nValue, 1);
    EXPECT_FALSE(CapturePagePhoto(counter, photos, nullptr));
    EXPECT_EQ(photos.devicePaths, QStringList{QStringLiteral("\\Pages\\Temp0.jpg")}) << "a cancel leaves the path";
    EXPECT_EQ(counter->m_nValue, 1) << "a cancel uses up no number";
    ASSERT_TRUE(CapturePagePhoto(counter, photos, nullptr));
    EXPECT_EQ(photos.devicePaths, QStringList{QStringLiteral("\\Pages\\Temp1.jpg")});

    ASSERT_EQ(camera->requests.size(), 3);
    // The second request is the cancelled one; it still proposed "Temp1.jpg" because the counter
    // already stood at 1.
    const CaptureRequest& request = camera->requests[1];
    EXPECT_EQ(request.initialFolder, QStringLiteral("\\Pages\\"));
    EXPECT_EQ(request.defaultFileName, QStringLiteral("Temp1.jpg"));
    EXPECT_EQ(request.title, QStringLiteral("Capture Picture"));
    EXPECT_EQ(request.resolution, QSize(480, 640)) << "twice the 240 x 320 screen";
}

TEST_F(CaptureTest, AfterARestartAnExistingPhotoIsNeverOverwritten)
{
    // Restored pages still use Temp0.jpg, in the program's folder and in "My
    // Documents" where an earlier version kept them, while the new counter
    // proposes the name again.
    const QStringList restored = {device.Host(QStringLiteral("\\Pages\\Temp0.jpg")),
                                  device.Host(QStringLiteral("\\My Documents\\Temp0.jpg"))};
    // "\Pages" must exist before WriteJpeg can place a photo in it.
    ASSERT_TRUE(QDir().mkpath(device.Host(QStringLiteral("\\Pages"))));
    QList<QByteArray> before;
    for (const QString& path : restored) {
        ASSERT_TRUE(test::WriteJpeg(path, 32, 24));
        before << test::ReadFile(path);
    }

    camera->script = {{}, {}};
    CapturedPhotos photos;
    ASSERT_TRUE(CapturePagePhoto(GetCaptureCounter(), photos, nullptr));
    // The fresh counter proposes "Temp0.jpg", finds it taken, and adds a suffix instead, giving
    // "Temp0_1.jpg".
    EXPECT_EQ(photos.devicePaths, QStringList{QStringLiteral("\\Pages\\Temp0_1.jpg")});
    for (int i = 0; i < restored.size(); ++i)
        EXPECT_EQ(test::ReadFile(restored[i]), before[i]) << restored[i].toStdString();
    EXPECT_EQ(QDir(device.Host(QStringLiteral("\\My Documents"))).entryList(QDir::Files), QStringList{"Temp0.jpg"})
        << "nothing new in the user's documents";
}

TEST_F(CaptureTest, FolderCameraTakesTheNextJpegInNameOrderThenCancels)
{
    QTemporaryDir photos;
    // Names come in non-alphabetical order with mixed-case extensions, and widths differ (40 + 'b'
    // is 138, 'a' gives 137, 'c' gives 139), so each copy can be told apart.
    for (const char* name : {"b.JPG", "a.jpg", "c.jpeg"})
        test::WriteJpeg(photos.filePath(QLatin1String(name)), 40 + name[0], 30);
    // A non-JPEG file is present to be skipped, leaving three photos to take.
    QFile(photos.filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    SetCamera(std::make_unique<FolderCamera>(photos.path()));
    CaptureCounter* counter = GetCaptureCounter();
    QStringList taken;
    CapturedPhotos captured;
    // The loop ends when the folder has no photo left and the camera answers as a cancel.
    while (CapturePagePhoto(counter, captured, nullptr)) {
        EXPECT_TRUE(captured.copies);
        taken << captured.devicePaths;
    }
    EXPECT_EQ(taken, QStringList({"\\Pages\\Temp0.jpg", "\\Pages\\Temp1.jpg", "\\Pages\\Temp2.jpg"}));
    // The copies are the photos in name order; the originals stay.
    QFile first(device.Host(taken[0]));
    QFile a(photos.filePath(QStringLiteral("a.jpg")));
    first.open(QIODevice::ReadOnly);
    a.open(QIODevice::ReadOnly);
    EXPECT_EQ(first.readAll(), a.readAll());
    // Four entries means the three photos and the text file are all still in the folder.
    EXPECT_EQ(QDir(photos.path()).entryList(QDir::Files).size(), 4);
    EXPECT_EQ(counter->m_nValue, 3);
}

TEST_F(CaptureTest, SeveralPhotosAtOnceAreNumberedOnAndMoveTheCounterByTheirCount)
{
    CaptureCounter* counter = GetCaptureCounter();
    counter->m_nValue = 7;
    // One scripted shot that hands back three 64 by 48 photos at once.
    camera->script = {{test::FakeCamera::Shot::Photo, {64, 48}, 3}};
    CapturedPhotos photos;
    ASSERT_TRUE(CapturePagePhoto(counter, photos, nullptr));
    // Numbering starts at the counter's 7 and runs on for each photo, so the counter ends at 7 + 3
    // = 10.
    EXPECT_EQ(photos.devicePaths, QStringList({"\\Pages\\Temp7.jpg", "\\Pages\\Temp8.jpg",
                                  "\\Pages\\Temp9.jpg"}));
    EXPECT_EQ(counter->m_nValue, 10);
    EXPECT_GT(camera->requests.last().maxPhotos, 1) << "the chooser may take several";
}

TEST(NumberedCaptureNameTest, CountsOnFromTheFirstName)
{
    const struct {
        const char* first;
        int index;
        const char* expected;
    } cases[] = {
        {"Temp3.jpg", 0, "Temp3.jpg"}, {"Temp3.jpg", 2, "Temp5.jpg"}, {"Temp9.jpg", 1, "Temp10.jpg"},
        {"scan.jpg", 2, "scan_2.jpg"}, {"Temp3", 1, "Temp4"},        {"page", 1, "page_1"},
    };
    // Digits at the end of the stem are added to: "Temp9" with index 1 becomes "Temp10". Without
    // digits, "_index" is appended: "scan.jpg" with 2 gives "scan_2.jpg". An index of 0 returns
    // the first name unchanged, and names without an extension work the same way.
    for (const auto& c : cases)
        EXPECT_EQ(NumberedCaptureName(QLatin1String(c.first), c.index), QLatin1String(c.expected)) << c.first;
}

} // namespace
