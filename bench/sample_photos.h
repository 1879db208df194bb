#pragma once

#include <QByteArray>

namespace vellumo::bench {

// A camera-like JPEG of a printed page, from the sample photographs the build makes
// (the samples target): the sample of exactly this size as its camera wrote it, else
// the largest sample scaled to this size and encoded again. Without the samples the
// benchmark stops with a message: made-up pixels would measure something else.
QByteArray SampleJpeg(int width, int height);

} // namespace vellumo::bench
