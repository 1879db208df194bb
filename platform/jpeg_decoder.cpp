#include "platform/jpeg_decoder.h"

#include <turbojpeg.h>

#include <memory>

namespace vellumo {

namespace {

struct HandleDeleter {
    void operator()(void* h) const { tjDestroy(h); }
};
using TjHandle = std::unique_ptr<void, HandleDeleter>;

struct Header {
    int width = 0;
    int height = 0;
};

bool ReadHeader(tjhandle tj, const QByteArray& jpeg, Header* header)
{
    int subsamp = 0;
    int colorspace = 0;
    return tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                               static_cast<unsigned long>(jpeg.size()), &header->width, &header->height,
                               &subsamp, &colorspace) == 0
           && header->width > 0 && header->height > 0;
}

// Scaling factors from the smallest result to the largest.
tjscalingfactor ChooseScale(const Header& header, QSize atLeast, bool smallest)
{
    if (!smallest && atLeast.isEmpty())
        return {1, 1};
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    tjscalingfactor best{1, 1};
    int bestWidth = smallest ? 0 : header.width;
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        const int w = TJSCALED(header.width, f);
        const int h = TJSCALED(header.height, f);
        const bool covers = w >= atLeast.width() && h >= atLeast.height();
        if (smallest ? (bestWidth == 0 || w < bestWidth) : (covers && w < bestWidth)) {
            best = f;
            bestWidth = w;
        }
    }
    return best;
}

qint64 PixelBytes(const Header& header, tjscalingfactor f)
{
    return qint64(TJSCALED(header.width, f)) * TJSCALED(header.height, f) * 4;
}

// The largest scale whose pixels fit in `maxBytes`; {0, 0} when none does.
tjscalingfactor LargestFitting(const Header& header, qint64 maxBytes)
{
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    tjscalingfactor best{0, 0};
    qint64 bestBytes = -1;
    for (int i = 0; i < count; ++i) {
        const qint64 bytes = PixelBytes(header, factors[i]);
        if (bytes <= maxBytes && bytes > bestBytes && factors[i].num <= factors[i].denom) {
            best = factors[i];
            bestBytes = bytes;
        }
    }
    return best;
}

QImage DecodeScaled(tjhandle tj, const QByteArray& jpeg, const Header& header, tjscalingfactor f)
{
    QImage image(TJSCALED(header.width, f), TJSCALED(header.height, f), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const int rc = tjDecompress2(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                 static_cast<unsigned long>(jpeg.size()), image.bits(), image.width(),
                                 int(image.bytesPerLine()), image.height(), TJPF_BGRX, TJFLAG_FASTDCT);
    // A warning (say, stray bytes between markers) still yields the picture.
    if (rc != 0 && tjGetErrorCode(tj) != TJERR_WARNING)
        return {};
    return image;
}

} // namespace

QSize JpegDecoder::ReadSize(const QByteArray& jpeg)
{
    TjHandle tj(tjInitDecompress());
    Header header;
    if (!tj || !ReadHeader(tj.get(), jpeg, &header))
        return {};
    return {header.width, header.height};
}

QImage JpegDecoder::Decode(const QByteArray& jpeg, QSize atLeast, qint64 maxBytes)
{
    TjHandle tj(tjInitDecompress());
    Header header;
    if (!tj || !ReadHeader(tj.get(), jpeg, &header))
        return {};
    tjscalingfactor scale = ChooseScale(header, atLeast, false);
    // A header may claim any size; memory is what the budget allows.
    if (maxBytes != kNoLimit && PixelBytes(header, scale) > maxBytes)
        scale = LargestFitting(header, maxBytes);
    if (scale.num == 0)
        return {};
    return DecodeScaled(tj.get(), jpeg, header, scale);
}

bool JpegDecoder::DecodesReduced(const QByteArray& jpeg)
{
    TjHandle tj(tjInitDecompress());
    Header header;
    if (!tj || !ReadHeader(tj.get(), jpeg, &header))
        return false;
    return !DecodeScaled(tj.get(), jpeg, header, ChooseScale(header, {}, true)).isNull();
}

} // namespace vellumo
