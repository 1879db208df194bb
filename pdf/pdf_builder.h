#pragma once

#include "imaging/page_placement.h"
#include "pdf/pdf_build_result.h"

#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vellumo {

class CPageList;
class ReplacingFile;
class CTextLayer;
class StreamedJpegImage;
class TextCodec;
struct PageText;

// What the builder takes of a page. Read from the page list and its bitmaps on
// the thread that owns them, so that the build itself can run on a worker.
struct PdfPage {
    QString path;                 // device path of the photo
    QString note;
    int turns = 0;                // the user's quarter turns to the right
    QSize stored;                 // the photo's stored size; empty when its bitmap is gone
    ExifOrientation orientation;  // as the page shows: its EXIF tag, then the turns
};
std::vector<PdfPage> PdfPagesOf(const CPageList* pages);

// The build's progress: page `page` of `pages` is being written.
using PdfProgress = std::function<void(int page, int pages)>;

// Writes a page list as one PDF through libharu: one page per photo, as many
// points as the photo has pixels, the JPEG embedded as it is, each note a text
// annotation with the comment icon in the top-left corner, kept as typed. Each
// photo is read from its file while the PDF is written, so memory stays flat at
// any length.
//
// The first library error ends the build; the PDF is written under a temporary
// name in its folder and renamed into place only when whole, so a failed build
// leaves any earlier file of that name as it was.
//
// With `texts`, page n's recognised words, texts[n - 1], are laid invisibly
// over its photo, so that readers can search and select them.
class CPdfBuilder {
public:
    // The process-wide page list into the PDF at a device path.
    static PdfBuildResult Build(const QString& devicePdfPath, PaperSize paper = PaperSize::AsPhotographed,
                                const std::vector<PageText>* texts = nullptr);
    // `pages` may be null: the PDF then has no pages, as for an empty list.
    static PdfBuildResult BuildToHostFile(const CPageList* pages, const QString& hostPdfPath,
                                          PaperSize paper = PaperSize::AsPhotographed,
                                          const std::vector<PageText>* texts = nullptr);
    // Pages taken before into the PDF at a device path, on any thread; `progress`
    // hears of each page as its photo is written.
    static PdfBuildResult BuildPages(const std::vector<PdfPage>& pages, const QString& devicePdfPath, PaperSize paper,
                                     const std::vector<PageText>* texts, const PdfProgress& progress);
private:
    CPdfBuilder(std::vector<PdfPage> pages, const QString& hostPdfPath, const QString& shownPath, PaperSize paper,
                const std::vector<PageText>* texts, PdfProgress progress);
    ~CPdfBuilder();
    CPdfBuilder(const CPdfBuilder&) = delete;
    CPdfBuilder& operator=(const CPdfBuilder&) = delete;

    struct LibraryError {
        unsigned long errorNo = 0;
        unsigned long detailNo = 0;
    };

    bool Run();
    bool ChooseEncoder();
    bool AddPage(int n);
    bool DrawPhoto(void* page, void* image, const PagePlacement& placement);
    bool AddNote(void* page, const QRectF& rect, const QString& note);
    // Sets a text entry of a library dictionary to any text, as UTF-16.
    bool SetTextString(void* dict, const char* key, const QString& text);
    // Title (the file's name), Creator and the dates, beside the library's Producer.
    bool SetDocumentInformation();
    bool OpenTemporaryFile();
    bool SaveInPlace();
    bool Succeeded(unsigned long status) const;
    bool NoLibraryError() const { return m_error.errorNo == 0; }
    bool Fail(PdfBuildResult::Failure failure);
    bool FailFile(int error);
    bool NamePhotoThatFailedToRead();

    static void PdfErrorHandler(unsigned long errorNo, unsigned long detailNo, void* userData);

    std::vector<PdfPage> m_pages;
    const std::vector<PageText>* m_pTexts;
    PdfProgress m_progress;
    QString m_strHostPath;
    PaperSize m_paper;
    PdfBuildResult m_result;
    LibraryError m_error;
    void* m_hDoc = nullptr;      // HPDF_Doc
    void* m_hEncoder = nullptr;  // HPDF_Encoder
    std::unique_ptr<TextCodec> m_pCodec;  // the encoder's character set
    std::unique_ptr<CTextLayer> m_pTextLayer;
    std::unique_ptr<ReplacingFile> m_pFile;

    struct Photo {
        int page;
        QString path;
        std::unique_ptr<StreamedJpegImage> image;
    };
    std::vector<Photo> m_photos;  // read by the document's save, so freed after it
};

} // namespace vellumo
