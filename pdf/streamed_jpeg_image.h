#pragma once

#include "platform/jpeg_decoder.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace vellumo {

// A JPEG file as a PDF image whose data libharu reads from the file only while
// it saves the document, straight into the PDF: no copy of the photo is held in
// memory, so a build's memory does not grow with its pages.
//
// The image object is what libharu's own JPEG loader makes of the same header
// (size, colour space, 8 bits, DCTDecode); only where its data comes from
// differs. This object must outlive the document's save.
class StreamedJpegImage {
public:
    // Called when the save first reads the file.
    using Opened = std::function<void()>;

    StreamedJpegImage(const QString& hostPath, const JpegHeader& header, Opened opened = {});
    ~StreamedJpegImage();
    StreamedJpegImage(const StreamedJpegImage&) = delete;
    StreamedJpegImage& operator=(const StreamedJpegImage&) = delete;

    // The image object (HPDF_Image) in the document (HPDF_Doc); null after a
    // library error, which the document's error handler has then been told.
    void* Create(void* doc);

    // The system error that stopped reading the file during the save, 0 if none.
    int ReadError() const { return m_nError; }

private:
    friend struct StreamedJpegCallbacks;

    bool OpenUnchanged();
    bool ReadAhead(qint64 at);
    void Close();

    QByteArray m_hostPath;
    JpegHeader m_header;
    qint64 m_nPosition = 0;
    // libharu asks for 4 KiB at a time; the file is read in larger pieces.
    QByteArray m_readAhead;
    qint64 m_nReadAheadAt = 0;
    int m_nFd = -1;
    int m_nError = 0;
    Opened m_opened;
};

} // namespace vellumo
