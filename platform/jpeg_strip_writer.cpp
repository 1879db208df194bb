/*
 * JpegStripWriter codes a JPEG into memory through libjpeg without holding the whole image.
 * JpegStripCompressor holds the libjpeg state, the jump buffer its errors return to, and the
 * output buffer libjpeg grows. Each helper below arms its own setjmp before calling libjpeg, so an
 * error turns into a false return instead of leaving the function. The calls must come in order:
 * the constructor starts coding, Write feeds rows from the top, Finish completes the file once
 * every row is in, and the destructor releases the state and the buffer.
 */
#include "platform/jpeg_strip_writer.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace vellumo {

// libjpeg reports errors by jumping out of its own calls; the jumps stay
// inside the few functions below, whose frames hold no C++ object.
struct JpegStripCompressor {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    bool created = false;
};

namespace {

void ErrorExit(j_common_ptr info)
{
    std::longjmp(static_cast<JpegStripCompressor*>(info->client_data)->failed, 1);
}

// Setting `created` only after jpeg_create_compress lets EndCoding tell whether there is anything
// to destroy.
bool StartCoding(JpegStripCompressor* c, int width, int height, int quality)
{
    if (setjmp(c->failed) != 0)
        return false;
    c->info.err = jpeg_std_error(&c->errors);
    c->errors.error_exit = ErrorExit;
    c->info.client_data = c;
    jpeg_create_compress(&c->info);
    c->created = true;
    jpeg_mem_dest(&c->info, &c->out, &c->outSize);
    c->info.image_width = JDIMENSION(width);
    c->info.image_height = JDIMENSION(height);
    c->info.input_components = 3;
    c->info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c->info);
    jpeg_set_quality(&c->info, quality, TRUE);
    // As EncodeJpeg codes: accurate DCT, colour at half resolution each way.
    c->info.dct_method = JDCT_ISLOW;
    // The first component, brightness, sampled two by two against each colour component: 4:2:0, as
    // the header promises.
    c->info.comp_info[0].h_samp_factor = 2;
    c->info.comp_info[0].v_samp_factor = 2;
    jpeg_start_compress(&c->info, TRUE);
    return true;
}

bool CodeRows(JpegStripCompressor* c, const unsigned char* rows, int count, int stride)
{
    if (setjmp(c->failed) != 0)
        return false;
    // One scanline per call, stepping by `stride` so the padding at the end of each QImage row is
    // never coded.
    for (int i = 0; i < count; ++i) {
        JSAMPROW row = const_cast<unsigned char*>(rows + size_t(i) * size_t(stride));
        if (jpeg_write_scanlines(&c->info, &row, 1) != 1)
            return false;
    }
    return true;
}

bool FinishCoding(JpegStripCompressor* c)
{
    if (setjmp(c->failed) != 0)
        return false;
    jpeg_finish_compress(&c->info);
    return true;
}

void EndCoding(JpegStripCompressor* c)
{
    // The output buffer is freed even when creation failed, since it belongs to the caller once
    // jpeg_mem_dest has set it.
    if (c->created && setjmp(c->failed) == 0)
        jpeg_destroy_compress(&c->info);
    c->created = false;
    std::free(c->out);
    c->out = nullptr;
}

} // namespace

JpegStripWriter::JpegStripWriter(QSize size, int quality)
    : m_compressor(std::make_unique<JpegStripCompressor>()), m_size(size)
{
    m_bOk = !size.isEmpty() && StartCoding(m_compressor.get(), size.width(), size.height(), quality);
}

JpegStripWriter::~JpegStripWriter() { EndCoding(m_compressor.get()); }

bool JpegStripWriter::Write(const QImage& strip)
{
    // Once false, m_bOk stays false and later strips code nothing. A strip that would run past the
    // bottom is refused: with a height of 100 and 96 rows written, an 8-row strip makes 104 and
    // fails.
    m_bOk = m_bOk && strip.format() == QImage::Format_RGB888 && strip.width() == m_size.width()
            && m_nWritten + strip.height() <= m_size.height()
            && CodeRows(m_compressor.get(), strip.constBits(), strip.height(), int(strip.bytesPerLine()));
    m_nWritten += strip.height();
    return m_bOk;
}

QByteArray JpegStripWriter::Finish()
{
    // A short image gives nothing: 96 of 100 rows written returns an empty array.
    if (!m_bOk || m_nWritten != m_size.height() || !FinishCoding(m_compressor.get()))
        return {};
    // After one result, a second Finish or a further Write returns empty or false.
    m_bOk = false;
    return QByteArray(reinterpret_cast<const char*>(m_compressor->out), qsizetype(m_compressor->outSize));
}

} // namespace vellumo
