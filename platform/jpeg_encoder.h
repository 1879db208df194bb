#pragma once

#include <QByteArray>
#include <QImage>

namespace vellumo {

// How much colour detail a JPEG keeps against its brightness.
enum class ChromaDetail {
    Full,  // 4:4:4, every pixel's colour
    Half,  // 4:2:0, as cameras store photos
};

// The image as a baseline JPEG through TurboJPEG; empty when it cannot be coded.
QByteArray EncodeJpeg(const QImage& image, int quality, ChromaDetail chroma = ChromaDetail::Half);

} // namespace vellumo
