#include "platform/camera_dialog.h"

#include "platform/device_file_system.h"

#include <QCamera>
#include <QDialog>
#include <QFileDialog>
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

Q_LOGGING_CATEGORY(lcCamera, "vellumo.camera")

namespace vellumo {

int CameraDialogService::Capture(const CaptureRequest& request, QString* devicePath)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        return CaptureWithCamera(request, devicePath);
    return ChooseFile(request, devicePath);
}

int CameraDialogService::CaptureWithCamera(const CaptureRequest& request, QString* devicePath)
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

    const QString path = FreeCapturePath(request);
    QObject::connect(take, &QPushButton::clicked, &window, [&] {
        take->setEnabled(false);
        status->setText(QStringLiteral("Saving..."));
        capture.captureToFile(Device().HostPath(path));
    });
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
    if (result != QDialog::Accepted || !Device().Exists(path))
        return 1;
    *devicePath = path;
    return 0;
}

int CameraDialogService::ChooseFile(const CaptureRequest& request, QString* devicePath)
{
    const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString chosen = QFileDialog::getOpenFileName(request.owner, request.title, start,
                                                        QStringLiteral("JPEG photos (*.jpg *.jpeg *.JPG *.JPEG)"));
    if (chosen.isEmpty())
        return 1;
    return CopyPhotoIntoDevice(chosen, request, devicePath) ? 0 : 1;
}

} // namespace vellumo
