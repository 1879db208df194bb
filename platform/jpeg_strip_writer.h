#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>

namespace vellumo {

struct JpegStripCompressor;

// A JPEG coded strip by strip, from the top, as EncodeJpeg codes a whole
// image (baseline, 4:2:0): a page cut from a photo is never held whole.
class JpegStripWriter {
public:
    JpegStripWriter(QSize size, int quality);
    ~JpegStripWriter();
    JpegStripWriter(const JpegStripWriter&) = delete;
    JpegStripWriter& operator=(const JpegStripWriter&) = delete;

    // The next rows, RGB888, as wide as the image; false when coding failed.
    bool Write(const QImage& strip);
    // The JPEG once every row was written; empty when it was not, or failed.
    QByteArray Finish();

private:
    std::unique_ptr<JpegStripCompressor> m_compressor;
    QSize m_size;
    int m_nWritten = 0;
    bool m_bOk = false;
};

} // namespace vellumo
