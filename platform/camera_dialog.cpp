/*
 * Gets photos for a capture request, from a camera or, when no video input is listed, from JPEG
 * files the user picks. The camera path runs a modal dialog with a viewfinder that saves one
 * picture to a free device path. The file path sorts the chosen files by name and copies each one
 * into the device under numbered names. Both paths return 0 and fill photos on success, and 1 on
 * cancel or when nothing arrived. The flag in CapturedPhotos is true only for copied files.
 */
#include "platform/camera_dialog.h"

#include "platform/device_file_system.h"

#include <QCamera>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QLabel>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <algorithm>

Q_LOGGING_CATEGORY(lcCamera, "vellumo.camera")

namespace vellumo {

int CameraDialogService::Capture(const CaptureRequest& request, CapturedPhotos* photos)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        return CaptureWithCamera(request, photos);
    return ChooseFiles(request, photos);
}

int CameraDialogService::CaptureWithCamera(const CaptureRequest& request, CapturedPhotos* photos)
{
    QDialog window(request.owner);
    window.setWindowTitle(request.title);
    auto* viewfinder = new QVideoWidget(&window);
    auto* status = new QLabel(&window);
    auto* take = new QPushButton(QStringLiteral("Capture"), &window);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(status);
    buttons->addWidget(take);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(viewfinder, 1);
    layout->addLayout(buttons);
    take->setDefault(true);

    // The camera, capture and session live on the stack through the whole exec, so the lambdas
    // that capture them by reference stay valid.
    QCamera camera(QMediaDevices::defaultVideoInput());
    QImageCapture capture;
    capture.setQuality(QImageCapture::HighQuality);
    capture.setFileFormat(QImageCapture::JPEG);
    if (request.resolution.isValid())
        capture.setResolution(request.resolution);  // a hint; the camera picks the nearest it has
    QMediaCaptureSession session;
    session.setCamera(&camera);
    session.setImageCapture(&capture);
    session.setVideoOutput(viewfinder);

    // The path is chosen before the dialog opens, and every capture attempt writes to it.
    const QString path = FreeCapturePath(request);
    QObject::connect(take, &QPushButton::clicked, &window, [&] {
        // The button stays disabled until the save ends, so one click gives one capture; an error
        // enables it again.
        take->setEnabled(false);
        status->setText(QStringLiteral("Saving..."));
        capture.captureToFile(Device().HostPath(path));
    });
    // The dialog closes once the file is saved, not as soon as the picture is taken.
    QObject::connect(&capture, &QImageCapture::imageSaved, &window, [&window](int, const QString&) { window.accept(); });
    QObject::connect(&capture, &QImageCapture::errorOccurred, &window,
                     [&](int, QImageCapture::Error, const QString& message) {
                         qCWarning(lcCamera) << "capture failed:" << message;
                         status->setText(message);
                         take->setEnabled(true);
                     });
    QObject::connect(cancel, &QPushButton::clicked, &window, &QDialog::reject);
    camera.start();
    window.resize(request.owner ? request.owner->size() : QSize(480, 640));
    const int result = window.exec();
    camera.stop();
    // A dialog closed without the file on the device counts as cancelled, just like a rejected
    // one.
    if (result != QDialog::Accepted || !Device().Exists(path))
        return 1;
    *photos = {{path}, false};
    return 0;
}

int CameraDialogService::ChooseFiles(const CaptureRequest& request, CapturedPhotos* photos)
{
    // The last folder used is offered again while it still exists; otherwise the user's pictures
    // folder is offered.
    const QString start = !m_strLastFolder.isEmpty() && QFileInfo(m_strLastFolder).isDir()
                              ? m_strLastFolder
                              : QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString filter = QStringLiteral("JPEG photos (*.jpg *.jpeg *.JPG *.JPEG)");
    QStringList chosen;
    // Several files can be chosen only when the request allows more than one photo.
    if (request.maxPhotos > 1)
        chosen = QFileDialog::getOpenFileNames(request.owner, request.title, start, filter);
    else if (const QString one = QFileDialog::getOpenFileName(request.owner, request.title, start, filter); !one.isEmpty())
        chosen << one;
    if (chosen.isEmpty())
        return 1;
    m_strLastFolder = QFileInfo(chosen.first()).absolutePath();
    // Pages in name order, as a folder lists them.
    std::sort(chosen.begin(), chosen.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    });
    QStringList copied;
    // Only the first maxPhotos files after sorting are copied; a maxPhotos of 0 or less still
    // allows one.
    for (const QString& source : chosen.mid(0, std::max(1, request.maxPhotos))) {
        CaptureRequest next = request;
        // Each copy's name comes from the request's default name and the count copied so far, so
        // the numbering follows the sorted order.
        next.defaultFileName = NumberedCaptureName(request.defaultFileName, int(copied.size()));
        QString path;
        if (!CopyPhotoIntoDevice(source, next, &path)) {
            qCWarning(lcCamera) << "cannot copy" << source << "into the device; the photos after it are left out";
            // A failed copy stops the loop, so the photos kept are the ones copied so far, in
            // order and with no gaps.
            break;
        }
        copied << path;
    }
    // If even the first copy failed, the request counts as cancelled.
    if (copied.isEmpty())
        return 1;
    *photos = {copied, true};
    return 0;
}

} // namespace vellumo
