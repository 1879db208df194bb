#include "platform/jpeg_encoder.h"

#include <turbojpeg.h>

namespace vellumo {

QByteArray EncodeJpeg(const QImage& image, int quality, ChromaDetail chroma)
{
    if (image.isNull())
        return {};
    // RGB888 goes as it is; anything else as RGB32, each pixel B, G, R, X bytes in memory.
    const bool threeBytes = image.format() == QImage::Format_RGB888;
    const QImage rgb = threeBytes ? image : image.convertToFormat(QImage::Format_RGB32);
    tjhandle tj = tjInitCompress();
    if (!tj)
        return {};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    QByteArray jpeg;
    if (tjCompress2(tj, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(),
                    threeBytes ? TJPF_RGB : TJPF_BGRX, &out, &size,
                    chroma == ChromaDetail::Full ? TJSAMP_444 : TJSAMP_420, quality, TJFLAG_ACCURATEDCT)
        == 0)
        jpeg = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

} // namespace vellumo
