#include "platform/jpeg_row_reader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace vellumo {

// libjpeg reports errors by jumping out of its own calls; the jumps stay
// inside the few functions below, whose frames hold no C++ object.
struct JpegRowDecoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed;
    bool created = false;
    bool warned = false;  // corrupt or missing data: the rows are not the photo's
};

namespace {

void ErrorExit(j_common_ptr info)
{
    std::longjmp(static_cast<JpegRowDecoder*>(info->client_data)->failed, 1);
}

// A warning is about corrupt or missing data, which fills rows with grey: the
// rows are refused, as a whole decode of a new photo refuses them.
void NoteWarning(j_common_ptr info, int level)
{
    if (level < 0)
        static_cast<JpegRowDecoder*>(info->client_data)->warned = true;
}

bool StartDecoding(JpegRowDecoder* d, const unsigned char* data, unsigned long size)
{
    if (setjmp(d->failed) != 0)
        return false;
    d->info.err = jpeg_std_error(&d->errors);
    d->errors.error_exit = ErrorExit;
    d->errors.emit_message = NoteWarning;
    d->info.client_data = d;
    jpeg_create_decompress(&d->info);
    d->created = true;
    jpeg_mem_src(&d->info, data, size);
    if (jpeg_read_header(&d->info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (d->info.jpeg_color_space == JCS_CMYK || d->info.jpeg_color_space == JCS_YCCK)
        return false;
    d->info.out_color_space = JCS_RGB;
    // As JpegDecoder decodes: the same pixels either way.
    d->info.dct_method = JDCT_IFAST;
    return jpeg_start_decompress(&d->info) == TRUE && d->info.output_components == 3 && !d->warned;
}

bool ReadRows(JpegRowDecoder* d, unsigned char* rows, int count, int stride)
{
    if (setjmp(d->failed) != 0)
        return false;
    for (int i = 0; i < count;) {
        JSAMPROW row = rows + size_t(i) * size_t(stride);
        const JDIMENSION read = jpeg_read_scanlines(&d->info, &row, 1);
        if (read == 0 || d->warned)
            return false;
        i += int(read);
    }
    return true;
}

void EndDecoding(JpegRowDecoder* d)
{
    if (!d->created)
        return;
    if (setjmp(d->failed) == 0)
        jpeg_destroy_decompress(&d->info);
    d->created = false;
}

} // namespace

JpegRowReader::JpegRowReader(QByteArray jpeg) : m_jpeg(std::move(jpeg)) { m_bOk = Start(); }

JpegRowReader::~JpegRowReader()
{
    if (m_decoder)
        EndDecoding(m_decoder.get());
}

bool JpegRowReader::Start()
{
    if (m_decoder)
        EndDecoding(m_decoder.get());
    m_decoder = std::make_unique<JpegRowDecoder>();
    m_band.clear();
    m_nFirst = m_nNext = 0;
    if (!StartDecoding(m_decoder.get(), reinterpret_cast<const unsigned char*>(m_jpeg.constData()),
                       static_cast<unsigned long>(m_jpeg.size())))
        return false;
    m_size = QSize(int(m_decoder->info.output_width), int(m_decoder->info.output_height));
    // QImage's rows start on four-byte boundaries.
    m_nStride = (m_size.width() * 3 + 3) / 4 * 4;
    return true;
}

bool JpegRowReader::ReadRowsTo(int last)
{
    if (last <= m_nNext)
        return true;
    const size_t kept = m_band.size();
    m_band.resize(kept + size_t(last - m_nNext) * size_t(m_nStride));
    if (!ReadRows(m_decoder.get(), m_band.data() + kept, last - m_nNext, m_nStride))
        return false;
    m_nNext = last;
    return true;
}

QImage JpegRowReader::Rows(int first, int last)
{
    first = std::clamp(first, 0, m_size.height());
    last = std::clamp(last, first, m_size.height());
    if (!m_bOk || first == last)
        return {};
    if (first < m_nFirst) {
        m_bOk = Start();
        if (!m_bOk)
            return {};
    }
    // Rows above the band are let go before more are read.
    if (first > m_nFirst) {
        const int drop = std::min(first, m_nNext) - m_nFirst;
        m_band.erase(m_band.begin(), m_band.begin() + std::ptrdiff_t(drop) * m_nStride);
        m_nFirst += drop;
    }
    // Rows between the band and `first` are read and let go.
    while (m_nNext < first) {
        const int step = std::min(first - m_nNext, 64);
        if (!ReadRowsTo(m_nNext + step))
            return {};
        m_band.clear();
        m_nFirst = m_nNext;
    }
    if (!ReadRowsTo(last))
        return {};
    return QImage(m_band.data() + size_t(first - m_nFirst) * size_t(m_nStride), m_size.width(), last - first,
                  m_nStride, QImage::Format_RGB888);
}

} // namespace vellumo
