#include "bench/sample_photos.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

namespace vellumo::bench {

namespace {

[[noreturn]] void Missing(const QString& what)
{
    std::fprintf(stderr, "%s\nThe benchmarks need the sample photographs: cmake --build build --target samples\n",
                 qPrintable(what));
    std::exit(1);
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
        if (w == width && h == height)
            return Read(path);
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
    image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(&buffer, "JPG", 90);
    return jpeg;
}

} // namespace vellumo::bench
