#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>
#include <vector>

namespace vellumo {

struct JpegRowDecoder;

// A JPEG decoded row by row, from the top, keeping only a band of its rows:
// enough to cut a page out of a camera photo without holding the photo.
class JpegRowReader {
public:
    explicit JpegRowReader(QByteArray jpeg);
    ~JpegRowReader();
    JpegRowReader(const JpegRowReader&) = delete;
    JpegRowReader& operator=(const JpegRowReader&) = delete;

    // False when the data is no JPEG that decodes to RGB (CMYK does not).
    bool Ok() const { return m_bOk; }
    // The stored size, as the rows come.
    QSize Size() const { return m_size; }
    // The stored rows [first, last) as RGB, row 0 of the image being row
    // `first`; valid until the next call. Rows above the band kept start the
    // decoding over. A null image when the data breaks off.
    QImage Rows(int first, int last);

private:
    bool Start();
    bool ReadRowsTo(int last);

    QByteArray m_jpeg;
    std::unique_ptr<JpegRowDecoder> m_decoder;
    bool m_bOk = false;
    QSize m_size;
    int m_nStride = 0;
    int m_nFirst = 0;           // the stored row the band starts with
    int m_nNext = 0;            // the next row the decoder gives
    std::vector<uchar> m_band;  // rows m_nFirst .. m_nNext - 1
};

} // namespace vellumo
