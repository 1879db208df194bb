#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace vellumo::test {

// A JPEG of the given size encoded with TurboJPEG: a colour gradient with a dark
// frame, so scaled and cropped drawings can be told apart.
QByteArray MakeJpeg(int width, int height, int quality = 85);
// A JPEG whose left half is red and right half blue (CMYK, Adobe-inverted as
// such files usually are), or dark and light (greyscale).
enum class Model { Cmyk, Gray };
QByteArray MakeHalvesJpeg(Model model, int width, int height);
// The colour a screen shows for one half of such a JPEG.
QRgb HalvesColour(Model model, bool left);
// What a camera stores for an upright scene under an EXIF orientation tag.
QImage StoredForOrientation(const QImage& upright, int tag);
// A JPEG with an EXIF block that holds only the orientation tag (any value).
QByteArray WithOrientationTag(const QByteArray& jpeg, int tag);
// Encodes an image as a JPEG.
QByteArray EncodeJpeg(const QImage& image, int quality = 90);
// Encodes an image as a camera does: quality 90, colour at half resolution (4:2:0).
QByteArray EncodeCameraJpeg(const QImage& image);
// Writes MakeJpeg to a host path; false when the file cannot be written.
bool WriteJpeg(const QString& hostPath, int width, int height, int quality = 85);


// Photos that must never become pages, named for their fault: a truncated, a
// zero-byte and a non-JPEG file.
struct UnusableJpeg {
    const char* name;
    QByteArray bytes;
};
QList<UnusableJpeg> UnusableJpegs();
// A JPEG cut short that still ends with the end-of-image marker: header and end
// look whole, only a decode finds the data missing.
QByteArray CutJpegKeepingItsEnd(int width, int height);

} // namespace vellumo::test
