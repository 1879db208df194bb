/*
 * Builds the JPEG inputs the tests feed the program: synthetic gradients and two-colour halves
 * compressed directly with TurboJPEG, images encoded through the program's own encoder,
 * orientation-tagged variants, and broken files. Compress is the one path to TurboJPEG for raw
 * pixel buffers, and it returns empty bytes when compression fails. MakeJpeg feeds it, and
 * WriteJpeg, UnusableJpegs and CutJpegKeepingItsEnd all start from MakeJpeg. StoredForOrientation
 * lays pixels out as they are stored under a tag, and WithOrientationTag marks encoded bytes with
 * a tag, so a test can pair the two.
 */
#include "tests/support/jpeg_fixture.h"

#include "platform/jpeg_encoder.h"

#include <QFile>
#include <QImage>
#include <turbojpeg.h>

namespace vellumo::test {

namespace {

// Compresses `height` rows that sit `pitch` bytes apart, in the given TurboJPEG pixel format and
// subsampling. A failed compression leaves the result empty, and the output buffer and handle are
// released on both paths.
QByteArray Compress(const unsigned char* pixels, int width, int pitch, int height, int format, int subsampling,
                    int quality)
{
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    QByteArray jpeg;
    if (tjCompress2(tj, pixels, width, pitch, height, format, &out, &size, subsampling, quality, 0) == 0)
        jpeg = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
    tjFree(out);
    tjDestroy(tj);
    return jpeg;
}

} // namespace

QByteArray EncodeJpeg(const QImage& image, int quality)
{
    return vellumo::EncodeJpeg(image, quality, ChromaDetail::Full);
}

QByteArray EncodeCameraJpeg(const QImage& image)
{
    return vellumo::EncodeJpeg(image, 90, ChromaDetail::Half);
}

// Inside a two-pixel dark frame, red rises left to right and green rises top to bottom over a
// fixed blue of 160. For example, at width 320, x = 160 gives red 255 * 160 / 320 = 127.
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
    // On a little-endian machine, RGB32 pixels lie in memory as B, G, R, X, which is why the
    // format is TJPF_BGRX. bytesPerLine supplies the pitch, row padding included, and 4:2:0
    // subsampling matches the camera encoding.
    return Compress(image.constBits(), width, int(image.bytesPerLine()), height, TJPF_BGRX, TJSAMP_420, quality);
}

// The raw pixels are built directly: four bytes per pixel for CMYK, one grey byte otherwise. The
// split falls at width / 2, so an odd width puts the middle column on the right; width 5 gives
// columns 0 and 1 left, and 2 to 4 right.
QByteArray MakeHalvesJpeg(Model model, int width, int height)
{
    // Red and blue as ink, stored inverted the way Adobe's CMYK JPEGs are.
    const QByteArray red("\xff\x00\x00\xff", 4);
    const QByteArray blue("\x00\x00\xff\xff", 4);
    QByteArray pixels;
    const int channels = model == Model::Cmyk ? 4 : 1;
    pixels.reserve(qsizetype(width) * height * channels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            if (model == Model::Cmyk)
                pixels += left ? red : blue;
            else
                pixels += char(left ? 40 : 220);
        }
    }
    // The pitch is width * channels because the buffer has no row padding. CMYK keeps full colour
    // resolution (444), grey has no colour planes, and both use quality 95.
    return Compress(reinterpret_cast<const unsigned char*>(pixels.constData()), width, width * channels, height,
                    model == Model::Cmyk ? TJPF_CMYK : TJPF_GRAY, model == Model::Cmyk ? TJSAMP_444 : TJSAMP_GRAY, 95);
}

// Grey halves show the same value, 40 or 220, in all three channels.
QRgb HalvesColour(Model model, bool left)
{
    if (model == Model::Cmyk)
        return left ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
    return left ? qRgb(40, 40, 40) : qRgb(220, 220, 220);
}

// What a camera stores for an upright scene under each tag, pixel by pixel.
QImage StoredForOrientation(const QImage& upright, int tag)
{
    // Tags 5 to 8 swap width and height, so a 4 x 3 upright scene gives a 3 x 4 stored image.
    const int w = upright.width();
    const int h = upright.height();
    const bool across = tag >= 5;
    QImage stored(across ? h : w, across ? w : h, QImage::Format_RGB32);
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            QPoint from;
            // A tag outside 1 to 8 leaves `from` at (0, 0), so every stored pixel takes the
            // upright top-left colour.
            switch (tag) {
            case 1: from = {x, y}; break;
            case 2: from = {w - 1 - x, y}; break;                  // mirrored left to right
            case 3: from = {w - 1 - x, h - 1 - y}; break;          // upside down
            case 4: from = {x, h - 1 - y}; break;                  // mirrored top to bottom
            case 5: from = {y, x}; break;                          // transposed
            // Traced for a 4 x 3 scene: stored pixel (0, 0) comes from upright (3, 0), the
            // top-right corner.
            case 6: from = {w - 1 - y, x}; break;                  // turned a quarter to the left
            case 7: from = {w - 1 - y, h - 1 - x}; break;          // transversed
            case 8: from = {y, h - 1 - x}; break;                  // turned a quarter to the right
            }
            stored.setPixel(x, y, upright.pixel(from));
        }
    }
    return stored;
}

// A JPEG with an EXIF block that holds only the orientation tag, big-endian.
QByteArray WithOrientationTag(const QByteArray& jpeg, int tag)
{
    // These TIFF bytes stay fixed. Only the two-byte orientation value appended next varies,
    // written high byte first, so a value above 65535 loses its upper bits.
    QByteArray tiff("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 18);
    tiff += char(tag >> 8);
    tiff += char(tag & 0xff);
    tiff += QByteArray("\0\0\0\0\0\0", 6);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    // The segment length counts its own two length bytes but not the marker. The payload is 6 + 18
    // + 2 + 6 = 32 bytes, so the length written is 34, as bytes 0 and 34.
    segment += char((payload.size() + 2) >> 8);
    segment += char((payload.size() + 2) & 0xff);
    // The new segment goes right after the two start-of-image bytes, ahead of every existing
    // segment.
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// An empty encode fails before the file is opened, so a failed encode leaves any existing file at
// that path untouched. This function does not flush, unlike WriteFile.
bool WriteJpeg(const QString& hostPath, int width, int height, int quality)
{
    const QByteArray jpeg = MakeJpeg(width, height, quality);
    QFile file(hostPath);
    return !jpeg.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size();
}

// All three entries come from one 320 x 240 MakeJpeg. The truncated one keeps the first half of
// its bytes, and the other two carry no JPEG data at all.
QList<UnusableJpeg> UnusableJpegs()
{
    const QByteArray jpeg = MakeJpeg(320, 240);
    return {
        {"truncated.jpg", jpeg.left(jpeg.size() / 2)},
        {"zero-byte.jpg", QByteArray()},
        {"not-a-jpeg.jpg", QByteArray("no picture here, only text")},
    };
}

QByteArray CutJpegKeepingItsEnd(int width, int height)
{
    const QByteArray jpeg = MakeJpeg(width, height);
    // The first half is kept and the two end bytes are appended, so a 1000-byte JPEG becomes 502
    // bytes.
    return jpeg.left(jpeg.size() / 2) + QByteArray("\xff\xd9");
}

} // namespace vellumo::test
