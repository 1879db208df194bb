/*
 * Wraps TurboJPEG to read JPEG headers and decode pictures into RGB32 QImages. Decode picks a
 * scale that still covers the requested size, then shrinks it to fit the byte budget; Inspect and
 * ProveFile read only the header, ProveFile straight from disk; DecodesCleanly decodes at the
 * smallest scale and fails on any warning. Each call makes its own decompressor handle, freed on
 * return.
 */
#include "platform/jpeg_decoder.h"

#include <QFile>
#include <turbojpeg.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

namespace {

struct HandleDeleter {
    void operator()(void* h) const { tjDestroy(h); }
};
using TjHandle = std::unique_ptr<void, HandleDeleter>;

struct Header {
    int width = 0;
    int height = 0;
    int colorspace = TJCS_RGB;

    bool Cmyk() const { return colorspace == TJCS_CMYK || colorspace == TJCS_YCCK; }
};

bool ReadHeader(tjhandle tj, const QByteArray& jpeg, Header* header)
{
    int subsamp = 0;
    // A header that parses but claims zero width or height counts as unreadable.
    return tjDecompressHeader3(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                               static_cast<unsigned long>(jpeg.size()), &header->width, &header->height,
                               &subsamp, &header->colorspace) == 0
           && header->width > 0 && header->height > 0;
}

// Adobe's applications, and most that follow them, store CMYK inverted and say
// so with their APP14 marker.
bool AdobeInverted(const QByteArray& jpeg)
{
    // Starts after the two start bytes and hops segment by segment: each is 2 marker bytes plus a
    // length that counts its own 2 bytes, so a segment at 2 with length 16 puts the next at 20.
    // The walk stops at a byte that is not 0xff or when fewer than 4 bytes are left.
    for (qsizetype at = 2; at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xff;) {
        const uchar marker = uchar(jpeg[at + 1]);
        if (marker == 0xda || marker == 0xd9)  // the scan starts: no more headers
            break;
        const int length = uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]);
        if (marker == 0xee && jpeg.mid(at + 4, 5) == "Adobe")
            return true;
        at += 2 + length;
    }
    return false;
}

// CMYK pixels as the screen shows them.
void CmykToRgb(const QByteArray& cmyk, bool inverted, QImage* image)
{
    const auto* in = reinterpret_cast<const uchar*>(cmyk.constData());
    for (int y = 0; y < image->height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = 0; x < image->width(); ++x, in += 4) {
            const int c = inverted ? in[0] : 255 - in[0];
            const int m = inverted ? in[1] : 255 - in[1];
            const int ye = inverted ? in[2] : 255 - in[2];
            const int k = inverted ? in[3] : 255 - in[3];
            // Each channel is scaled by the key: inverted input (255, 0, 0, 255) gives c 255 and k
            // 255, so pure red (255, 0, 0).
            line[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
        }
    }
}

JpegHeader HeaderOf(const QByteArray& jpeg, qint64 fileBytes)
{
    TjHandle tj(tjInitDecompress());
    Header header;
    if (!tj || !ReadHeader(tj.get(), jpeg, &header))
        return {};
    // Gray gives 1 component, CMYK and YCCK 4, everything else 3.
    const int components = header.colorspace == TJCS_GRAY ? 1 : header.Cmyk() ? 4 : 3;
    return {QSize(header.width, header.height), components, fileBytes};
}

// Scaling factors from the smallest result to the largest.
tjscalingfactor ChooseScale(const Header& header, QSize atLeast, bool smallest)
{
    if (!smallest && atLeast.isEmpty())
        return {1, 1};
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    tjscalingfactor best{1, 1};
    // Starts from the full width so that only a narrower factor that still covers atLeast replaces
    // 1/1; when none covers, 1/1 stays. E.g. 4000x3000 with atLeast 900x600: 1/4 gives 1000x750
    // and covers, 1/8 gives 500x375 and does not, so 1/4 wins among those.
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
    // 4 bytes per pixel, as both RGB32 and the CMYK buffer use; qint64 keeps a 65535x65535 header
    // (about 17 GB) from overflowing.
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
        // Only factors up to 1/1 count, so the budget never yields an enlarged picture.
        if (bytes <= maxBytes && bytes > bestBytes && factors[i].num <= factors[i].denom) {
            best = factors[i];
            bestBytes = bytes;
        }
    }
    return best;
}

// Whether a warning (corrupt or missing data) fails the decode.
enum class Warnings { Tolerate, Fail };

QImage DecodeScaled(tjhandle tj, const QByteArray& jpeg, const Header& header, tjscalingfactor f,
                    Warnings warnings = Warnings::Tolerate)
{
    QImage image(TJSCALED(header.width, f), TJSCALED(header.height, f), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // CMYK photos decode as they are stored; the screen wants RGB.
    QByteArray cmyk;
    if (header.Cmyk())
        cmyk.resize(qsizetype(image.width()) * image.height() * 4);
    unsigned char* pixels = header.Cmyk() ? reinterpret_cast<unsigned char*>(cmyk.data()) : image.bits();
    // The CMYK buffer is packed at 4 bytes a pixel; the image uses its own bytes per line.
    const int pitch = header.Cmyk() ? image.width() * 4 : int(image.bytesPerLine());
    const int rc = tjDecompress2(tj, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                 static_cast<unsigned long>(jpeg.size()), pixels, image.width(), pitch, image.height(),
                                 header.Cmyk() ? TJPF_CMYK : TJPF_BGRX,
                                 TJFLAG_FASTDCT | (warnings == Warnings::Fail ? TJFLAG_STOPONWARNING : 0));
    // Otherwise a warning (say, stray bytes between markers) still yields the picture.
    if (rc != 0 && (warnings == Warnings::Fail || tjGetErrorCode(tj) != TJERR_WARNING))
        return {};
    if (header.Cmyk())
        CmykToRgb(cmyk, AdobeInverted(jpeg), &image);
    return image;
}

// Enough for the markers before the frame header of a camera's file (its EXIF
// block is at most 64 KiB); a file whose header lies further is read whole.
constexpr qint64 kHeadBytes = 80 * 1024;

bool ReadAt(int fd, qint64 offset, qint64 size, QByteArray* out)
{
    out->resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out->data() + done, size_t(size - done), off_t(offset + done));
        // A signal interrupting the read is retried; a short read just loops for the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;  // the file is shorter than it was
            return false;
        }
        done += n;
    }
    return true;
}

struct FileDescriptor {
    int fd;
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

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

JpegHeader JpegDecoder::Inspect(const QByteArray& jpeg)
{
    return HeaderOf(jpeg, jpeg.size());
}

JpegHeader JpegDecoder::ProveFile(const QString& hostPath, int* systemError, QByteArray* headBytes)
{
    int unused = 0;
    // systemError is optional; error stays 0 for a file that is merely not a JPEG.
    int& error = systemError ? *systemError : unused;
    error = 0;
    const FileDescriptor file{::open(QFile::encodeName(hostPath).constData(), O_RDONLY | O_CLOEXEC)};
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
        error = errno;
        return {};
    }
    // A file that is not regular, or too short for both markers, is no JPEG and sets no system
    // error.
    if (!S_ISREG(info.st_mode) || info.st_size < 4)
        return {};
    const qint64 size = info.st_size;
    QByteArray end;
    QByteArray head;
    if (!ReadAt(file.fd, size - 2, 2, &end) || !ReadAt(file.fd, 0, qMin(size, kHeadBytes), &head)) {
        error = errno;
        return {};
    }
    // The file must end with the JPEG end-of-image marker.
    if (end != QByteArrayLiteral("\xff\xd9"))
        return {};
    JpegHeader header = HeaderOf(head, size);
    // Only the first 80 KiB is parsed at first; a larger file whose header failed there is read
    // whole and tried again.
    if (!header && size > kHeadBytes && ReadAt(file.fd, 0, size, &head))
        header = HeaderOf(head, size);
    if (headBytes)
        *headBytes = head;
    return header;
}

bool JpegDecoder::DecodesCleanly(const QByteArray& jpeg)
{
    TjHandle tj(tjInitDecompress());
    Header header;
    if (!tj || !ReadHeader(tj.get(), jpeg, &header))
        return false;
    // The smallest scale keeps the pixel buffer small; Warnings::Fail adds TJFLAG_STOPONWARNING so
    // corrupt or missing data fails.
    return !DecodeScaled(tj.get(), jpeg, header, ChooseScale(header, {}, true), Warnings::Fail).isNull();
}

} // namespace vellumo
