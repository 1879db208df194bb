#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace vellumo {

// The EXIF orientation of a photo (1 to 8, as the tag numbers them): how its
// stored pixels must be turned, and mirrored, to show the scene upright.
class ExifOrientation {
public:
    ExifOrientation() = default;
    // Any value outside 1..8 (0, a broken tag) means "as stored".
    explicit ExifOrientation(int tag) : m_tag(tag >= 1 && tag <= 8 ? tag : 1) {}

    // The tag in a JPEG's EXIF data; 1 when it has none or an unusable one.
    static ExifOrientation OfJpeg(const QByteArray& jpeg);
    static ExifOrientation OfFile(const QString& hostPath);

    int Tag() const { return m_tag; }
    // Quarter turns clockwise that follow a horizontal mirror, when Mirrored().
    int QuarterTurns() const;
    bool Mirrored() const;

    // The orientation after turning the upright picture a quarter to the right
    // (clockwise) or to the left.
    ExifOrientation TurnedRight() const { return Turned(1); }
    ExifOrientation TurnedLeft() const { return Turned(3); }
    // After any number of quarter turns to the right (negative: to the left).
    ExifOrientation Turned(int quarterTurns) const;

    QSize UprightSize(QSize stored) const;
    QImage Upright(const QImage& stored) const;

    friend bool operator==(ExifOrientation, ExifOrientation) = default;

private:
    static ExifOrientation FromParts(bool mirrored, int quarterTurns);

    int m_tag = 1;
};

} // namespace vellumo
