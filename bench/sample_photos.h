#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vellumo::bench {

// A camera-like JPEG of a printed page, from the sample photographs the build makes
// (the samples target): the sample of exactly this size as its camera wrote it, else
// the largest sample scaled to this size and encoded again. Without the samples the
// benchmark stops with a message: made-up pixels would measure something else.
QByteArray SampleJpeg(int width, int height);

// What a phone's camera leaves: 4000 x 3000, sensor noise, and so at least
// kCameraPhotoMinBytes as a JPEG.
constexpr int kCameraWidth = 4000;
constexpr int kCameraHeight = 3000;
constexpr qint64 kCameraPhotoMinBytes = 2'500'000;

// Writes `count` camera photos into a host folder as Photo0.jpg, Photo1.jpg, ...
// and returns their names. Each is the 4000 x 3000 sample with noise of its own
// added and encoded as a camera does (quality 90, 4:2:0); beyond
// kDistinctCameraPhotos the files repeat those photos, each still a file of its
// own. Every file is checked with Qt's own JPEG reader (its size) and against
// kCameraPhotoMinBytes; the benchmark stops with a message when one fails.
constexpr int kDistinctCameraPhotos = 50;
QStringList WriteCameraPhotos(const QString& hostFolder, int count);

} // namespace vellumo::bench
