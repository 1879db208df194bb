#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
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
// Writes MakeJpeg to a host path; false when the file cannot be written.
bool WriteJpeg(const QString& hostPath, int width, int height, int quality = 85);

} // namespace vellumo::test
