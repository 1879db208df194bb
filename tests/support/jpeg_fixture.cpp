#include "tests/support/jpeg_fixture.h"

#include <QFile>
#include <QImage>
#include <turbojpeg.h>

namespace vellumo::test {

QByteArray MakeJpeg(int width, int height, int quality)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            line[x] = frame ? qRgb(20, 20, 20) : qRgb(255 * x / width, 255 * y / height, 160);
        }
    }
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    QByteArray jpeg;
    if (tjCompress2(tj, image.constBits(), width, int(image.bytesPerLine()), height, TJPF_BGRX, &out, &size,
                    TJSAMP_420, quality, 0) == 0)
        jpeg = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

bool WriteJpeg(const QString& hostPath, int width, int height, int quality)
{
    const QByteArray jpeg = MakeJpeg(width, height, quality);
    QFile file(hostPath);
    return !jpeg.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

} // namespace vellumo::test
