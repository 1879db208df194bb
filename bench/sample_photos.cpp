/*
 * Builds the camera-like photos the benchmarks read. SampleJpeg returns a listed sample of the
 * asked size, or the largest sample rescaled to that size. WriteCameraPhotos decodes that sample
 * once and writes the first kDistinctCameraPhotos files with noise seeded by their index. The
 * remaining files are copies of those, and every file is checked after it is written. Each failure
 * goes through Stop, which prints the reason and ends the process with status 1.
 */
#include "bench/sample_photos.h"

#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>

namespace vellumo::bench {

namespace {

[[noreturn]] void Stop(const QString& why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::exit(1);
}

[[noreturn]] void Missing(const QString& what)
{
    // Appends the hint about the samples target, for failures that come from samples that are
    // absent or cannot be read.
    Stop(what + QStringLiteral("\nThe benchmarks need the sample photographs: cmake --build build --target samples"));
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Missing(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

} // namespace

QByteArray SampleJpeg(int width, int height)
{
    const QDir folder(QStringLiteral(VELLUMO_SAMPLES_DIR));
    // samples.json must be an object holding a "samples" array. Anything else yields an empty
    // array, which ends in the Missing call below.
    const QJsonArray samples =
        QJsonDocument::fromJson(Read(folder.filePath(QStringLiteral("samples.json")))).object()[u"samples"].toArray();
    QString largest;
    qint64 largestPixels = 0;
    for (const QJsonValue& value : samples) {
        const QJsonObject sample = value.toObject();
        // A turned sample's pixels are not stored the way round its size is given.
        if (sample[u"exif_orientation"].toInt() != 1)
            continue;
        const int w = sample[u"width"].toInt();
        const int h = sample[u"height"].toInt();
        const QString path = folder.filePath(sample[u"file"].toString());
        // An exact match returns the camera's own bytes, without decoding or encoding them again.
        if (w == width && h == height)
            return Read(path);
        // Pixel counts are compared as qint64. Because of the strict greater-than, the first of
        // equally large samples wins.
        if (qint64(w) * h > largestPixels) {
            largestPixels = qint64(w) * h;
            largest = path;
        }
    }
    if (largest.isEmpty())
        Missing(QStringLiteral("no sample photographs listed in %1").arg(folder.filePath(QStringLiteral("samples.json"))));
    QImage image;
    if (!image.loadFromData(Read(largest), "JPG"))
        Missing(QStringLiteral("cannot decode %1").arg(largest));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Scaling ignores the aspect ratio, so a sample with another shape is stretched to fit; the
    // result is encoded at quality 90.
    image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(&buffer, "JPG", 90);
    return jpeg;
}

namespace {

// Sensor noise: every channel of every pixel moved by a small random amount,
// as a camera's sensor does; what makes a camera's file large.
QImage WithNoise(QImage image, quint32 seed)
{
    // The state carries from pixel to pixel and from row to row, so each seed gives one fixed
    // noise pattern.
    quint32 state = seed * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<uchar*>(image.scanLine(y));
        // Assumes four bytes per pixel, which the caller ensures by converting to RGB32. Byte 3 of
        // each pixel is skipped, so only the three colour channels change.
        for (int i = 0; i < image.width() * 4; ++i) {
            if (i % 4 == 3)
                continue;
            // xorshift: fast, and the same photos on every run
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = int(state & 15) + int((state >> 4) & 15) - 15;  // -15 .. 15, peaked at 0
            // Halving narrows the step to -7..7. For example, 250 with noise 15 becomes 257 and is
            // clamped to 255.
            line[i] = uchar(qBound(0, line[i] + noise / 2, 255));
        }
    }
    return image;
}

void CheckCameraPhoto(const QString& path)
{
    // reader.size() reads only the header. A file it cannot parse gives an invalid size, which
    // fails the check below.
    QImageReader reader(path, "jpeg");
    const QSize size = reader.size();
    const qint64 bytes = QFileInfo(path).size();
    if (size != QSize(kCameraWidth, kCameraHeight) || bytes < kCameraPhotoMinBytes)
        Stop(QStringLiteral("%1 is no camera-like photo: %2 x %3 pixels, %4 bytes (wanted %5 x %6, at least %7)")
                    .arg(path)
                    .arg(size.width())
                    .arg(size.height())
                    .arg(bytes)
                    .arg(kCameraWidth)
                    .arg(kCameraHeight)
                    .arg(kCameraPhotoMinBytes));
}

} // namespace

QStringList WriteCameraPhotos(const QString& hostFolder, int count)
{
    QImage sample;
    if (!sample.loadFromData(SampleJpeg(kCameraWidth, kCameraHeight), "JPG"))
        Missing(QStringLiteral("cannot decode the %1 x %2 sample").arg(kCameraWidth).arg(kCameraHeight));
    sample = sample.convertToFormat(QImage::Format_RGB32);
    const QDir folder(hostFolder);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Photo%1.jpg").arg(i);
        const QString path = folder.filePath(name);
        // Beyond the distinct photos, file i copies file i mod kDistinctCameraPhotos, for example
        // Photo137.jpg from Photo37.jpg. QFile::copy returns false if the target already exists,
        // which stops the run.
        const bool written = i < kDistinctCameraPhotos
                                 ? test::WriteFile(path, test::EncodeCameraJpeg(WithNoise(sample, quint32(i))))
                                 : QFile::copy(folder.filePath(names[i % kDistinctCameraPhotos]), path);
        if (!written)
            Stop(QStringLiteral("cannot write %1").arg(path));
        // Copies are checked too, so every name returned belongs to a file that passed.
        CheckCameraPhoto(path);
        names << name;
    }
    return names;
}

} // namespace vellumo::bench
