#include "platform/jpeg_encoder.h"

#include <turbojpeg.h>

namespace vellumo {

QByteArray EncodeJpeg(const QImage& image, int quality, ChromaDetail chroma)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    tjhandle tj = tjInitCompress();
    if (!tj)
        return {};
    unsigned char* out = nullptr;
    unsigned long size = 0;
    QByteArray jpeg;
    // RGB32 keeps each pixel as B, G, R, X bytes in memory.
    if (tjCompress2(tj, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(), TJPF_BGRX, &out, &size,
                    chroma == ChromaDetail::Full ? TJSAMP_444 : TJSAMP_420, quality, TJFLAG_ACCURATEDCT)
        == 0)
        jpeg = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

} // namespace vellumo
