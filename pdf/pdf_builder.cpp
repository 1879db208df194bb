#include "pdf/pdf_builder.h"

#include "pdf/text_layer.h"
#include "pages/page_list.h"
#include "pdf/annotation_encoder.h"
#include "pdf/pdf_file_check.h"
#include "pdf/streamed_jpeg_image.h"
#include "platform/bitmap_table.h"
#include "platform/device_file_system.h"
#include "platform/replacing_file.h"
#include "platform/text_codec.h"
#include "vellumo_version.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_encoder.h>
#include <hpdf_streams.h>
#include <unistd.h>

// Off by default: the result carries the reason to whoever tells the user.
Q_LOGGING_CATEGORY(lcPdf, "vellumo.pdf", QtInfoMsg)

namespace vellumo {

namespace {

constexpr HPDF_UINT kCompressionMode = HPDF_COMP_ALL;  // 15: text, image and metadata streams
constexpr int kNoteCorner = 10;                        // the note's square, in points

HPDF_Doc Doc(void* doc) { return static_cast<HPDF_Doc>(doc); }
HPDF_Encoder Encoder(void* encoder) { return static_cast<HPDF_Encoder>(encoder); }

HPDF_STATUS RegisterFamily(HPDF_Doc doc, AnnotationEncoder::Family family)
{
    using Family = AnnotationEncoder::Family;
    switch (family) {
    case Family::ChineseSimplified:
        return HPDF_UseCNSEncodings(doc);
    case Family::ChineseTraditional:
        return HPDF_UseCNTEncodings(doc);
    case Family::Japanese:
        return HPDF_UseJPEncodings(doc);
    case Family::Korean:
        return HPDF_UseKREncodings(doc);
    case Family::None:
        break;
    }
    return HPDF_OK;
}

// libharu's single-byte tables leave the control characters out, so a note's line
// breaks would read back as NUL characters; ISO 8859-15 has them where Unicode has.
void MapLineBreaks(HPDF_Encoder encoder)
{
    if (HPDF_Encoder_GetType(encoder) != HPDF_ENCODER_TYPE_SINGLE_BYTE || !encoder->attr)
        return;
    auto* attr = static_cast<HPDF_BasicEncoderAttr>(encoder->attr);
    for (const HPDF_UNICODE c : {HPDF_UNICODE(u'\t'), HPDF_UNICODE(u'\n'), HPDF_UNICODE(u'\r')}) {
        if (attr->unicode_map[c] == 0)
            attr->unicode_map[c] = c;
    }
}

// The PDF stores a note as the Unicode that the encoder's own table gives for
// each code, so a character only survives when that table leads back to it.
bool ReadsBack(HPDF_Encoder encoder, const QByteArray& code, char32_t c)
{
    if (c == 0 || c > 0xFFFF)
        return false;
    const HPDF_ByteType first = HPDF_Encoder_GetByteType(encoder, code.constData(), 0);
    if (code.size() == 1)
        return first == HPDF_BYTE_TYPE_SINGLE && HPDF_Encoder_GetUnicode(encoder, HPDF_UINT16(uchar(code[0]))) == c;
    if (code.size() == 2)
        return first == HPDF_BYTE_TYPE_LEAD &&
               HPDF_Encoder_GetUnicode(encoder, HPDF_UINT16(uchar(code[0]) << 8 | uchar(code[1]))) == c;
    return false;
}

// The note in the encoder's character set; false when the set cannot hold all of it.
bool EncodeWhole(const QString& note, HPDF_Encoder encoder, TextCodec& codec, QByteArray* text)
{
    text->clear();
    text->reserve(note.size() * 2);
    for (const char32_t c : note.toUcs4()) {
        const QByteArray code = codec.Encode(c);
        if (code.isEmpty() || !ReadsBack(encoder, code, c))
            return false;
        *text += code;
    }
    return true;
}

// A PDF text string in UTF-16BE with its byte-order mark: every character,
// those beyond the Basic Multilingual Plane as surrogate pairs.
QByteArray Utf16TextString(const QString& text)
{
    QByteArray bytes("\xfe\xff", 2);
    bytes.reserve(2 + text.size() * 2);
    for (const QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xff);
    }
    return bytes;
}

// The library's own file writer buffers through stdio and never learns that the
// last write failed when it closes the file; this one writes to our file in
// large pieces and keeps the first system error.
struct FileSink {
    static constexpr qsizetype kChunk = 256 * 1024;

    ReplacingFile* file = nullptr;
    std::vector<char> buffer;  // keeps its capacity when cleared
    qint64 written = 0;
    int error = 0;

    bool Flush()
    {
        if (error == 0 && !file->WriteAll(buffer.data(), qsizetype(buffer.size())))
            error = file->Error();
        if (error == 0)
            written += qint64(buffer.size());
        buffer.clear();
        return error == 0;
    }

    static HPDF_STATUS Write(HPDF_Stream stream, const HPDF_BYTE* data, HPDF_UINT size)
    {
        auto* sink = static_cast<FileSink*>(stream->attr);
        if (sink->error != 0)
            return HPDF_FILE_IO_ERROR;
        sink->buffer.insert(sink->buffer.end(), data, data + size);
        if (qsizetype(sink->buffer.size()) >= kChunk && !sink->Flush())
            return HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, HPDF_STATUS(sink->error));
        return HPDF_OK;
    }
};

} // namespace

std::vector<PdfPage> PdfPagesOf(const CPageList* pages)
{
    std::vector<PdfPage> taken;
    const BitmapTable& bitmaps = BitmapTable::Instance();
    for (int n = 1; pages && n <= pages->GetCount(); ++n) {
        PageRecord rec;
        pages->GetPage(n, rec);
        const bool there = bitmaps.Contains(rec.hBitmap);
        taken.push_back({rec.strPath, rec.strNote, rec.nTurns, there ? bitmaps.StoredSize(rec.hBitmap) : QSize(),
                         there ? bitmaps.Orientation(rec.hBitmap) : ExifOrientation()});
    }
    return taken;
}

PdfBuildResult CPdfBuilder::Build(const QString& devicePdfPath, PaperSize paper, const std::vector<PageText>* texts)
{
    return BuildPages(PdfPagesOf(GetPageList()), devicePdfPath, paper, texts, {});
}

PdfBuildResult CPdfBuilder::BuildToHostFile(const CPageList* pages, const QString& hostPdfPath, PaperSize paper,
                                             const std::vector<PageText>* texts)
{
    CPdfBuilder builder(PdfPagesOf(pages), hostPdfPath, hostPdfPath, paper, texts, {});
    builder.Run();
    return builder.m_result;
}

PdfBuildResult CPdfBuilder::BuildPages(const std::vector<PdfPage>& pages, const QString& devicePdfPath, PaperSize paper,
                                       const std::vector<PageText>* texts, const PdfProgress& progress)
{
    CPdfBuilder builder(pages, Device().HostPath(devicePdfPath), Device().ShownPath(devicePdfPath), paper, texts, progress);
    builder.Run();
    return builder.m_result;
}

CPdfBuilder::CPdfBuilder(std::vector<PdfPage> pages, const QString& hostPdfPath, const QString& shownPath,
                         PaperSize paper, const std::vector<PageText>* texts, PdfProgress progress)
    : m_pages(std::move(pages)), m_pTexts(texts), m_progress(std::move(progress)),
      m_strHostPath(QFileInfo(hostPdfPath).absoluteFilePath()), m_paper(paper)
{
    m_result.outputPath = shownPath;
}

CPdfBuilder::~CPdfBuilder()
{
    if (m_hDoc)
        HPDF_Free(Doc(m_hDoc));
}

void CPdfBuilder::PdfErrorHandler(unsigned long errorNo, unsigned long detailNo, void* userData)
{
    std::printf("ERROR: error_no=%04X, detail_no=%d\n", unsigned(errorNo), int(detailNo));
    std::fflush(stdout);
    // Later errors follow from the first one; the first says what went wrong.
    auto* error = static_cast<LibraryError*>(userData);
    if (error->errorNo == 0)
        *error = {errorNo, detailNo};
}

bool CPdfBuilder::Succeeded(unsigned long status) const
{
    return status == HPDF_OK && NoLibraryError();
}

bool CPdfBuilder::Fail(PdfBuildResult::Failure failure)
{
    m_result.failure = failure;
    m_result.libraryError = m_error.errorNo;
    m_result.libraryDetail = m_error.detailNo;
    qCDebug(lcPdf).noquote() << m_result.Reason();
    return false;
}

bool CPdfBuilder::FailFile(int error)
{
    m_result.systemError = error;
    return Fail(PdfBuildResult::Failure::OutputFile);
}

// Whether a photo could not be read while the document was saved; the result
// then names its page.
bool CPdfBuilder::NamePhotoThatFailedToRead()
{
    for (const Photo& photo : m_photos) {
        if (photo.image->ReadError() != 0) {
            m_result.page = photo.page;
            m_result.photoPath = photo.path;
            return true;
        }
    }
    return false;
}

bool CPdfBuilder::Run()
{
    // An empty name would put the temporary file in the root folder.
    if (m_result.outputPath.isEmpty())
        return FailFile(ENOENT);
    m_hDoc = HPDF_New(PdfErrorHandler, &m_error);
    if (!m_hDoc)
        return Fail(PdfBuildResult::Failure::NoDocument);
    // An unwritable folder fails here, before any photo is read.
    if (!OpenTemporaryFile())
        return false;
    if (!Succeeded(HPDF_SetCompressionMode(Doc(m_hDoc), kCompressionMode)) || !SetDocumentInformation())
        return Fail(PdfBuildResult::Failure::Library);

    const int count = int(m_pages.size());
    if (count > 0 && !ChooseEncoder())
        return false;
    for (int n = 1; n <= count; ++n) {
        if (!AddPage(n))
            return false;
    }
    return SaveInPlace();
}

bool CPdfBuilder::ChooseEncoder()
{
    const AnnotationEncoder choice = ChooseAnnotationEncoder(SystemDefaultLangId(), SystemDefaultLocaleId());
    if (!Succeeded(RegisterFamily(Doc(m_hDoc), choice.family)))
        return Fail(PdfBuildResult::Failure::Library);
    HPDF_Encoder encoder = HPDF_GetEncoder(Doc(m_hDoc), choice.name);
    if (!encoder || !NoLibraryError())
        return Fail(PdfBuildResult::Failure::Library);
    MapLineBreaks(encoder);
    m_hEncoder = encoder;
    m_pCodec = std::make_unique<TextCodec>(choice.codePage);
    if (!m_pCodec->IsValid())
        return Fail(PdfBuildResult::Failure::Library);
    return true;
}

bool CPdfBuilder::AddPage(int n)
{
    using Failure = PdfBuildResult::Failure;
    const PdfPage& rec = m_pages[size_t(n - 1)];
    m_result.page = n;
    m_result.photoPath = rec.path;
    const QSize size = rec.stored;
    m_result.photoSize = size;
    if (size.isEmpty())
        return Fail(Failure::PageImage);
    const PagePlacement placement = PlacePage(size, rec.orientation, m_paper, kNoteCorner);

    HPDF_Doc doc = Doc(m_hDoc);
    HPDF_Page page = HPDF_AddPage(doc);
    if (!page || !NoLibraryError())
        return Fail(Failure::Library);
    if (!Succeeded(HPDF_Page_SetWidth(page, HPDF_REAL(placement.mediaWidth))) ||
        !Succeeded(HPDF_Page_SetHeight(page, HPDF_REAL(placement.mediaHeight))))
        return Fail(Failure::PageSize);
    if (placement.rotate != 0 && !Succeeded(HPDF_Page_SetRotate(page, HPDF_UINT16(placement.rotate))))
        return Fail(Failure::Library);

    // The photo is proven again here, as its file may have gone since it was
    // taken; its data is read only when the document is saved.
    const QString hostPhoto = Device().HostPath(rec.path);
    int systemError = 0;
    const JpegHeader header = JpegDecoder::ProveFile(hostPhoto, &systemError);
    if (!header) {
        HPDF_RaiseError(&doc->error, systemError != 0 ? HPDF_FILE_OPEN_ERROR : HPDF_INVALID_JPEG_DATA,
                        HPDF_STATUS(systemError));
        return Fail(Failure::Photo);
    }
    // Each photo is read when the document is saved: that is when it is written.
    StreamedJpegImage::Opened opened;
    if (m_progress)
        opened = [this, n] { m_progress(n, int(m_pages.size())); };
    m_photos.push_back({n, rec.path, std::make_unique<StreamedJpegImage>(hostPhoto, header, std::move(opened))});
    auto image = static_cast<HPDF_Image>(m_photos.back().image->Create(doc));
    if (!image || !NoLibraryError())
        return Fail(Failure::Photo);
    if (!DrawPhoto(page, image, placement))
        return Fail(Failure::Library);
    if (m_pTexts && n <= int(m_pTexts->size())) {
        if (!m_pTextLayer)
            m_pTextLayer = std::make_unique<CTextLayer>(doc);
        if (!m_pTextLayer->AddToPage(page, (*m_pTexts)[n - 1], size, placement.image) || !NoLibraryError()) {
            m_result.detail = m_pTextLayer->Error();
            return Fail(Failure::TextLayer);
        }
    }
    if (!rec.note.isEmpty() && !AddNote(page, placement.note, rec.note))
        return Fail(Failure::Note);
    m_result.page = 0;
    m_result.photoPath.clear();
    m_result.photoSize = {};
    return true;
}

bool CPdfBuilder::DrawPhoto(void* pdfPage, void* pdfImage, const PagePlacement& placement)
{
    HPDF_Page page = static_cast<HPDF_Page>(pdfPage);
    HPDF_Image image = static_cast<HPDF_Image>(pdfImage);
    // The JPEG as stored, whatever the placement: only the matrix differs.
    if (placement.Plain())
        return Succeeded(HPDF_Page_DrawImage(page, image, 0, 0, HPDF_REAL(placement.mediaWidth),
                                             HPDF_REAL(placement.mediaHeight)));
    const auto& m = placement.image;
    return Succeeded(HPDF_Page_GSave(page))
           && Succeeded(HPDF_Page_Concat(page, HPDF_REAL(m[0]), HPDF_REAL(m[1]), HPDF_REAL(m[2]), HPDF_REAL(m[3]),
                                         HPDF_REAL(m[4]), HPDF_REAL(m[5])))
           && Succeeded(HPDF_Page_ExecuteXObject(page, image)) && Succeeded(HPDF_Page_GRestore(page));
}

bool CPdfBuilder::AddNote(void* pdfPage, const QRectF& square, const QString& note)
{
    HPDF_Page page = static_cast<HPDF_Page>(pdfPage);
    const HPDF_Rect rect{HPDF_REAL(square.left()), HPDF_REAL(square.top()), HPDF_REAL(square.right()),
                         HPDF_REAL(square.bottom())};
    QByteArray text;
    // The language's own character set where it holds the whole note; else the
    // note goes in as Unicode, so that no character is ever changed.
    const bool encoded = EncodeWhole(note, Encoder(m_hEncoder), *m_pCodec, &text);
    HPDF_Annotation annotation =
        HPDF_Page_CreateTextAnnot(page, rect, encoded ? text.constData() : "", encoded ? Encoder(m_hEncoder) : nullptr);
    if (!annotation || !NoLibraryError())
        return false;
    if (!encoded && !SetTextString(annotation, "Contents", note))
        return false;
    return Succeeded(HPDF_TextAnnot_SetIcon(annotation, HPDF_ANNOT_ICON_COMMENT));
}

bool CPdfBuilder::SetTextString(void* dict, const char* key, const QString& text)
{
    const QByteArray bytes = Utf16TextString(text);
    HPDF_Binary value = HPDF_Binary_New(Doc(m_hDoc)->mmgr, reinterpret_cast<HPDF_BYTE*>(const_cast<char*>(bytes.constData())),
                                        HPDF_UINT(bytes.size()));
    return value && NoLibraryError() && Succeeded(HPDF_Dict_Add(static_cast<HPDF_Dict>(dict), key, value));
}

bool CPdfBuilder::SetDocumentInformation()
{
    HPDF_Doc doc = Doc(m_hDoc);
    const QDateTime now = QDateTime::currentDateTime();
    const QDate day = now.date();
    const QTime time = now.time();
    const int offset = now.offsetFromUtc() / 60;
    const HPDF_Date date{day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second(),
                         offset == 0 ? 'Z' : (offset > 0 ? '+' : '-'), std::abs(offset) / 60, std::abs(offset) % 60};
    const QByteArray creator = QByteArray("Vellumo ") + kVersion;
    return Succeeded(HPDF_SetInfoAttr(doc, HPDF_INFO_CREATOR, creator.constData()))
           && Succeeded(HPDF_SetInfoDateAttr(doc, HPDF_INFO_CREATION_DATE, date))
           && Succeeded(HPDF_SetInfoDateAttr(doc, HPDF_INFO_MOD_DATE, date))
           && SetTextString(doc->info, "Title", QFileInfo(m_strHostPath).completeBaseName());
}

bool CPdfBuilder::OpenTemporaryFile()
{
    m_pFile = std::make_unique<ReplacingFile>(m_strHostPath);
    return m_pFile->Open() || FailFile(m_pFile->Error());
}

bool CPdfBuilder::SaveInPlace()
{
    // The document's save stream is ours, so every write goes to our descriptor.
    HPDF_Doc doc = Doc(m_hDoc);
    FileSink sink;
    sink.file = m_pFile.get();
    sink.buffer.reserve(2 * FileSink::kChunk);
    doc->stream = HPDF_CallbackWriter_New(doc->mmgr, &FileSink::Write, &sink);
    if (!doc->stream)
        return Fail(PdfBuildResult::Failure::Library);
    const HPDF_STATUS saved = HPDF_SaveToStream(doc);
    HPDF_Stream_Free(doc->stream);
    doc->stream = nullptr;
    if (sink.error == 0)
        sink.Flush();
    if (sink.error != 0)
        return FailFile(sink.error);
    if (!Succeeded(saved))
        return Fail(NamePhotoThatFailedToRead() ? PdfBuildResult::Failure::Photo : PdfBuildResult::Failure::OutputFile);
    HPDF_Free(doc);
    m_hDoc = nullptr;

    if (!m_pFile->Sync())
        return FailFile(m_pFile->Error());
    // Only a file that is whole on the disk may replace an earlier one.
    struct stat written {};
    if (::fstat(m_pFile->Fd(), &written) != 0)
        return FailFile(errno);
    if (written.st_size != sink.written || !IsWholePdfFile(m_pFile->Fd(), sink.written))
        return Fail(PdfBuildResult::Failure::Incomplete);
    return m_pFile->Replace() || FailFile(m_pFile->Error());
}

} // namespace vellumo
