#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace vellumo {

// What a JPEG file's header says, and how long the file is.
struct JpegHeader {
    QSize size;          // empty when the file is no usable JPEG
    int components = 0;  // 1 grey, 3 colour, 4 CMYK
    qint64 fileBytes = 0;

    explicit operator bool() const { return !size.isEmpty(); }
};

// TurboJPEG behind the questions the program asks of a JPEG file.
class JpegDecoder {
public:
    // The header of the JPEG file at a host path, proven without decoding: the
    // header reads (size, subsampling, colour space) and the file ends with the
    // end-of-image marker. Empty for a missing, empty, cut-off or non-JPEG file;
    // `systemError` then says why the file could not be read (0 when it could).
    // Reads only the file's head and its last bytes; `head` gets the bytes read
    // from its start, which hold the header and the EXIF block.
    static JpegHeader ProveFile(const QString& hostPath, int* systemError = nullptr, QByteArray* head = nullptr);
    // The header of JPEG data already read; empty when it is no usable JPEG.
    static JpegHeader Inspect(const QByteArray& jpeg);
    // Decodes at the smallest scale whose result still covers `atLeast` in both
    // directions (the whole size when `atLeast` is empty or larger than the image),
    // but never into more than `maxBytes` of pixels: then at the largest scale
    // that fits. A null image when the data does not decode or nothing fits.
    static QImage Decode(const QByteArray& jpeg, QSize atLeast = {}, qint64 maxBytes = kNoLimit);

    static constexpr qint64 kNoLimit = -1;
    // Decodes every coded byte (at the smallest scale: the scale changes what is
    // drawn, not what is read) and counts a warning about corrupt or missing data
    // as failure: the proof that a new photo is whole.
    static bool DecodesCleanly(const QByteArray& jpeg);
};

} // namespace vellumo
