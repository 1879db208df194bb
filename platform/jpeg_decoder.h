#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace vellumo {

// TurboJPEG behind the two questions the program asks of a JPEG file.
class JpegDecoder {
public:
    // The pixel size from the header; empty when the header does not read.
    static QSize ReadSize(const QByteArray& jpeg);
    // Decodes at the smallest scale whose result still covers `atLeast` in both
    // directions (the whole size when `atLeast` is empty or larger than the image),
    // but never into more than `maxBytes` of pixels: then at the largest scale
    // that fits. A null image when the data does not decode or nothing fits.
    static QImage Decode(const QByteArray& jpeg, QSize atLeast = {}, qint64 maxBytes = kNoLimit);

    static constexpr qint64 kNoLimit = -1;
    // Decodes at the smallest scale TurboJPEG offers: the cheap proof that a
    // file is a whole, readable JPEG.
    static bool DecodesReduced(const QByteArray& jpeg);
};

} // namespace vellumo
