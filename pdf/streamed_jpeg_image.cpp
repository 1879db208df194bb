/*
 * Presents a JPEG file to libharu as an image XObject whose stream is a callback reader. Create
 * builds the dictionary and swaps in that reader, and during the save libharu's reads, seeks,
 * tells and size queries land in StreamedJpegCallbacks. Read opens the file on first use and
 * checks that its length still matches the header. It then serves bytes from a read-ahead buffer
 * filled with pread. After the last byte the descriptor is closed, and any failure leaves an errno
 * in m_nError and reports a libharu error.
 */
#include "pdf/streamed_jpeg_image.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_streams.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {

struct StreamedJpegCallbacks {
    // The reader's attr is the pointer Create passed, so each callback reaches the image it was
    // made for.
    static StreamedJpegImage* Of(HPDF_Stream stream) { return static_cast<StreamedJpegImage*>(stream->attr); }

    static HPDF_STATUS Read(HPDF_Stream stream, HPDF_BYTE* data, HPDF_UINT* size)
    {
        StreamedJpegImage* image = Of(stream);
        // Opened runs at most once, before the first byte. std::exchange empties m_opened before
        // calling it, so a reread from position 0 does not run it again.
        if (image->m_nFd < 0 && image->m_nPosition == 0 && image->m_opened)
            std::exchange(image->m_opened, {})();
        // A closed descriptor, whether after the end or after a failure, is opened and checked
        // again here.
        if (image->m_nFd < 0 && !image->OpenUnchanged())
            return HPDF_SetError(stream->error, HPDF_FILE_OPEN_ERROR, HPDF_STATUS(image->m_nError));
        // Never more than remains: at position 10 of a 100-byte file, with *size 4096, wanted is
        // 90.
        const qint64 wanted = qMin<qint64>(*size, image->m_header.fileBytes - image->m_nPosition);
        qint64 done = 0;
        while (done < wanted) {
            const qint64 at = image->m_nPosition + done;
            const qint64 offset = at - image->m_nReadAheadAt;
            // A position outside the buffered window refills the buffer from that position, and
            // the loop then copies from the fresh buffer.
            if (offset < 0 || offset >= image->m_readAhead.size()) {
                if (!image->ReadAhead(at))
                    return HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, HPDF_STATUS(image->m_nError));
                continue;
            }
            const qint64 n = qMin(wanted - done, image->m_readAhead.size() - offset);
            std::memcpy(data + done, image->m_readAhead.constData() + offset, size_t(n));
            done += n;
        }
        // The position advances by what was copied, and *size tells libharu how many bytes
        // arrived.
        image->m_nPosition += done;
        *size = HPDF_UINT(done);
        if (image->m_nPosition < image->m_header.fileBytes)
            return HPDF_OK;
        // Read whole: the descriptor goes now, so a long list never holds many.
        image->Close();
        // The last bytes come back together with HPDF_STREAM_EOF, which tells libharu the data is
        // done.
        return HPDF_STREAM_EOF;
    }

    static HPDF_STATUS Seek(HPDF_Stream stream, HPDF_INT position, HPDF_WhenceMode mode)
    {
        StreamedJpegImage* image = Of(stream);
        const qint64 base = mode == HPDF_SEEK_CUR ? image->m_nPosition
                            : mode == HPDF_SEEK_END ? image->m_header.fileBytes
                                                    : 0;
        const qint64 target = base + position;
        // A target equal to the size is allowed; the next Read then copies nothing, closes the
        // file and reports end of stream.
        if (target < 0 || target > image->m_header.fileBytes)
            return HPDF_SetError(stream->error, HPDF_STREAM_EOF, 0);
        image->m_nPosition = target;
        return HPDF_OK;
    }

    static HPDF_INT32 Tell(HPDF_Stream stream) { return HPDF_INT32(Of(stream)->m_nPosition); }

    static HPDF_UINT32 Size(HPDF_Stream stream) { return HPDF_UINT32(Of(stream)->m_header.fileBytes); }
};

StreamedJpegImage::StreamedJpegImage(const QString& hostPath, const JpegHeader& header, Opened opened)
    : m_hostPath(QFile::encodeName(hostPath)), m_header(header), m_opened(std::move(opened))
{
}

StreamedJpegImage::~StreamedJpegImage() { Close(); }

void* StreamedJpegImage::Create(void* document)
{
    auto doc = static_cast<HPDF_Doc>(document);
    // The stream takes the place of the memory stream a dictionary stream starts with.
    HPDF_Stream data = HPDF_CallbackReader_New(doc->mmgr, &StreamedJpegCallbacks::Read, &StreamedJpegCallbacks::Seek,
                                               &StreamedJpegCallbacks::Tell, &StreamedJpegCallbacks::Size, this);
    if (!data) {
        HPDF_CheckError(&doc->error);
        return nullptr;
    }
    HPDF_Dict image = HPDF_DictStream_New(doc->mmgr, doc->xref);
    if (!image) {
        HPDF_Stream_Free(data);
        HPDF_CheckError(&doc->error);
        return nullptr;
    }
    // The dictionary's own memory stream is freed and replaced, so what the save writes is what
    // the callbacks read.
    HPDF_Stream_Free(image->stream);
    image->stream = data;
    image->header.obj_class |= HPDF_OSUBCLASS_XOBJECT;
    // The file's bytes go into the PDF as they are, marked DCTDecode so a reader decodes them as
    // JPEG.
    image->filter = HPDF_STREAM_FILTER_DCT_DECODE;

    // As libharu's loader: it takes four components for Adobe's inverted CMYK.
    const char* colorSpace = m_header.components == 1 ? "DeviceGray"
                             : m_header.components == 4 ? "DeviceCMYK"
                                                        : "DeviceRGB";
    // The statuses are OR-ed together, so any failed call leaves a nonzero status and the single
    // check below catches it.
    HPDF_STATUS status = HPDF_Dict_AddName(image, "Type", "XObject");
    status |= HPDF_Dict_AddName(image, "Subtype", "Image");
    status |= HPDF_Dict_AddNumber(image, "Width", m_header.size.width());
    status |= HPDF_Dict_AddNumber(image, "Height", m_header.size.height());
    status |= HPDF_Dict_AddName(image, "ColorSpace", colorSpace);
    status |= HPDF_Dict_AddNumber(image, "BitsPerComponent", 8);
    if (m_header.components == 4) {
        HPDF_Array decode = HPDF_Array_New(doc->mmgr);
        status |= decode ? HPDF_Dict_Add(image, "Decode", decode) : HPDF_FAILD_TO_ALLOC_MEM;
        // The loop builds Decode [1 0 1 0 1 0 1 0], which inverts each of the four components.
        for (int i = 0; decode && i < 8; ++i)
            status |= HPDF_Array_AddNumber(decode, i % 2 == 0 ? 1 : 0);
    }
    if (status != HPDF_OK) {
        HPDF_CheckError(&doc->error);
        return nullptr;
    }
    return image;
}

bool StreamedJpegImage::ReadAhead(qint64 at)
{
    constexpr qint64 kReadAhead = 256 * 1024;
    // The buffer holds at most 256 KiB and never runs past the file's end: at offset 1,000,000 of
    // a 1,100,000-byte file it holds 100,000 bytes.
    m_readAhead.resize(qMin(kReadAhead, m_header.fileBytes - at));
    qint64 done = 0;
    while (done < m_readAhead.size()) {
        const ssize_t n = ::pread(m_nFd, m_readAhead.data() + done, size_t(m_readAhead.size() - done), off_t(at + done));
        // An interrupted read is retried at the same offset.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_nError = n < 0 ? errno : EIO;  // shorter than when the page was added
            Close();
            return false;
        }
        done += n;
    }
    m_nReadAheadAt = at;
    return true;
}

bool StreamedJpegImage::OpenUnchanged()
{
    // O_CLOEXEC keeps the descriptor out of any child process started while it is open.
    m_nFd = ::open(m_hostPath.constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (m_nFd < 0 || ::fstat(m_nFd, &info) != 0) {
        m_nError = errno;
        Close();
        return false;
    }
    // Another length is another photo than the one whose header made the page.
    if (info.st_size != m_header.fileBytes) {
        m_nError = ESTALE;
        Close();
        return false;
    }
    ::posix_fadvise(m_nFd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

void StreamedJpegImage::Close()
{
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_nFd = -1;
    // Dropping the buffer frees up to 256 KiB per image between reads.
    m_readAhead = QByteArray();
}

} // namespace vellumo
