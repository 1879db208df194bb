// The camera without a camera: a file chooser for JPEG photos.
#include "platform/camera_dialog.h"
#include "platform/device_file_system.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/modal_driver.h"
#include "tests/support/temp_device.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vellumo;
using vellumo::test::ModalDriver;

namespace {

// Returns an empty array when the file can't be opened, so a missing copy compares equal only to
// another missing or empty file.
QByteArray Read(const QString& hostPath)
{
    QFile file(hostPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the next chooser: notes the folder it opened in, goes to `folder`
// when given, and takes the typed names.
class Chooser {
public:
    // The lambda runs on the modal window the driver finds. A failing ASSERT_TRUE leaves only the
    // lambda, so the dialog is then left for the driver to close. openedIn and several are written
    // here and read by the test after Capture returns.
    Chooser(const QString& folder, const QString& typed)
        : m_driver([this, folder, typed](QWidget* modal) {
              auto* dialog = qobject_cast<QFileDialog*>(modal);
              ASSERT_TRUE(dialog);
              openedIn = dialog->directory().absolutePath();
              several = dialog->fileMode() == QFileDialog::ExistingFiles;
              if (!folder.isEmpty())
                  dialog->setDirectory(folder);
              // Typing several quoted names into this line edit selects several files at once.
              // Accepting then returns them as if OK were pressed.
              auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
              ASSERT_TRUE(name);
              name->setText(typed);
              QMetaObject::invokeMethod(dialog, "accept");
          })
    {
    }
    // The folder the chooser showed before any change of directory was made.
    QString openedIn;
    bool several = false;

private:
    ModalDriver m_driver;
};

TEST(PhotoChooserTest, OpensInPicturesRemembersTheFolderAndTakesSeveralInNameOrder)
{
    // The chooser is only expected when no video input exists, so the test can't run on a machine
    // with a camera.
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera: the viewfinder comes instead of the chooser";
    test::TempDevice device;
    QTemporaryDir home;
    const QString pictures = home.filePath(QStringLiteral("Bilder"));
    const QString other = home.filePath(QStringLiteral("Scans"));
    // A user-dirs.dirs file under a private XDG_CONFIG_HOME makes `pictures` the user's pictures
    // folder. The chooser's first folder can then be checked against it.
    ASSERT_TRUE(QDir().mkpath(pictures) && QDir().mkpath(other) && QDir().mkpath(home.filePath("config")));
    QFile dirs(home.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_PICTURES_DIR=\"" + pictures.toUtf8() + "\"\n");
    dirs.close();
    // Saved so the variable can be restored at the end of the test.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    // name[6] is the second digit of each name. For example, "page 10.jpg" has '0' (48), so its
    // width is 88, and the two others get 89 and 90. Each file's bytes differ, so each copy can be
    // matched to its source.
    for (const char* name : {"page 10.jpg", "Page 02.jpg", "page 01.JPG"})
        ASSERT_TRUE(test::WriteJpeg(pictures + u'/' + QLatin1String(name), 40 + name[6], 30));
    ASSERT_TRUE(test::WriteJpeg(other + QStringLiteral("/cover.jpg"), 33, 33));

    CameraDialogService camera;
    CaptureRequest request;
    request.initialFolder = QStringLiteral("\\My Documents\\");
    request.defaultFileName = QStringLiteral("Temp4.jpg");
    request.title = QStringLiteral("Capture Picture");
    request.maxPhotos = 10;
    CapturedPhotos photos;
    {
        // The names are typed out of order and mix case. The copies are still expected in
        // case-insensitive name order: 01, 02, 10.
        Chooser chooser({}, QStringLiteral("\"page 10.jpg\" \"page 01.JPG\" \"Page 02.jpg\""));
        ASSERT_EQ(camera.Capture(request, &photos), 0);
        EXPECT_EQ(chooser.openedIn, pictures) << "the user's pictures folder";
        EXPECT_TRUE(chooser.several);
    }
    EXPECT_TRUE(photos.copies) << "the program's copies, the user's files untouched";
    const QStringList& paths = photos.devicePaths;
    // Numbering starts at the default name, Temp4, and counts up once for each photo taken.
    ASSERT_EQ(paths, QStringList({"\\My Documents\\Temp4.jpg", "\\My Documents\\Temp5.jpg", "\\My Documents\\Temp6.jpg"}));
    const char* inNameOrder[] = {"page 01.JPG", "Page 02.jpg", "page 10.jpg"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Read(device.Host(paths[i])), Read(pictures + u'/' + QLatin1String(inNameOrder[i]))) << i;

    // Another folder chosen from is where the next chooser opens.
    request.defaultFileName = QStringLiteral("Temp7.jpg");
    {
        Chooser chooser(other, QStringLiteral("cover.jpg"));
        ASSERT_EQ(camera.Capture(request, &photos), 0);
    }
    // `paths` is a reference to photos.devicePaths, so it shows the result of the latest Capture.
    EXPECT_EQ(paths, QStringList{QStringLiteral("\\My Documents\\Temp7.jpg")});
    // One photo asked for should give a single-file chooser. That chooser should open in the
    // folder picked last time.
    request.maxPhotos = 1;
    {
        Chooser chooser({}, QStringLiteral("cover.jpg"));
        ASSERT_EQ(camera.Capture(request, &photos), 0);
        EXPECT_EQ(chooser.openedIn, other);
        EXPECT_FALSE(chooser.several) << "one photo asked for";
    }
    // Temp7.jpg already exists from the capture above, so the new copy gets the _1 suffix.
    EXPECT_EQ(paths, QStringList{QStringLiteral("\\My Documents\\Temp7_1.jpg")}) << "never over an existing photo";
    qputenv("XDG_CONFIG_HOME", savedConfig);
}

} // namespace
