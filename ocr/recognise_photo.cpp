/*
 * Reads the words of one JPEG photo with Tesseract. The file's bytes are decoded, turned to grey,
 * and turned upright by their EXIF orientation plus the page's quarter turns. The result iterator
 * is then walked into lines of words, in that turned photo's pixels. Each failure, from an
 * unreadable file to a stop request, comes back as a PageText marked failed with a reason, never
 * as an exception. ReadCurrentPageText lets callers skip work when the stored result still matches
 * the language and the page's present orientation.
 */
#include "ocr/recognise_photo.h"

#include "imaging/exif_orientation.h"
#include "ocr/ocr_languages.h"
#include "platform/jpeg_decoder.h"

#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <memory>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

Q_LOGGING_CATEGORY(lcOcr, "vellumo.ocr", QtInfoMsg)

namespace vellumo {

namespace {

// The failed result keeps the language asked for, the default orientation and no lines.
PageText Failed(const QString& language, const QString& why)
{
    qCDebug(lcOcr).noquote() << "recognition failed:" << why;
    PageText text;
    text.language = language;
    text.failed = true;
    text.failure = why;
    return text;
}

// An empty Rect when Tesseract has no box at this level; Collect drops words and lines with empty
// boxes.
Rect BoxOf(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!it.BoundingBox(level, &left, &top, &right, &bottom))
        return {};
    return Rect{left, top, right, bottom};
}

// GetUTF8Text hands over a new[] buffer that unique_ptr<char[]> frees; a null buffer gives an
// empty string.
QString TextOf(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level)
{
    const std::unique_ptr<char[]> utf8(it.GetUTF8Text(level));
    return utf8 ? QString::fromUtf8(utf8.get()).trimmed() : QString();
}

// Walks word by word, opening a new line at each line start. A word with empty text or box is
// skipped, as is any word before the first line.
void Collect(tesseract::ResultIterator& it, PageText* text)
{
    using tesseract::RIL_TEXTLINE;
    using tesseract::RIL_WORD;
    // With no words at all the do-loop would read from an iterator that has nothing to give.
    if (it.Empty(RIL_WORD))
        return;
    do {
        if (it.IsAtBeginningOf(RIL_TEXTLINE))
            text->lines.push_back(OcrLine{BoxOf(it, RIL_TEXTLINE), {}});
        OcrWord word{TextOf(it, RIL_WORD), BoxOf(it, RIL_WORD)};
        if (!word.text.isEmpty() && !word.box.IsEmpty() && !text->lines.empty())
            text->lines.back().words.push_back(std::move(word));
    } while (it.Next(RIL_WORD));
    // A line whose words were all skipped, or that has no box, is removed, so every stored line
    // has at least one word.
    std::erase_if(text->lines, [](const OcrLine& line) { return line.words.empty() || line.box.IsEmpty(); });
}

} // namespace

// A result read before the user turned the page has a different tag, so it does not count as
// current.
bool ReadCurrentPageText(const QString& hostPhotoPath, const QString& language, int quarterTurns, PageText* text)
{
    return ReadPageText(hostPhotoPath, text) && text->language == language
           && text->orientation == ExifOrientation::OfFile(hostPhotoPath).Turned(quarterTurns).Tag();
}

PageText RecognisePhoto(const QString& hostPhotoPath, const QString& language, int quarterTurns,
                        const std::atomic_bool* cancel)
{
    QFile file(hostPhotoPath);
    if (!file.open(QIODevice::ReadOnly))
        return Failed(language, file.errorString());
    // The whole file is kept because the decoder and the EXIF reader both read these bytes.
    const QByteArray jpeg = file.readAll();
    const QImage decoded = JpegDecoder::Decode(jpeg);
    if (decoded.isNull())
        return Failed(language, QStringLiteral("the photo does not decode"));
    // Read as the page shows it: upright as the camera meant it, then turned as
    // the user turned the page; the words keep that orientation's pixels.
    // Tesseract binarises grey pixels itself.
    const ExifOrientation orientation = ExifOrientation::OfJpeg(jpeg).Turned(quarterTurns);
    const QImage grey = orientation.Upright(decoded.convertToFormat(QImage::Format_Grayscale8));

    tesseract::TessBaseAPI api;
    const QByteArray dataPath = QFile::encodeName(TessdataFolder());
    // The language is checked against the installed list first; Init returning non-zero is also
    // taken as missing data.
    if (!IsInstalledOcrLanguage(language, InstalledOcrLanguages()) || api.Init(dataPath.constData(), language.toUtf8().constData(), tesseract::OEM_LSTM_ONLY) != 0)
        return Failed(language, QStringLiteral("no language data for \"%1\"").arg(language));
    api.SetPageSegMode(tesseract::PSM_AUTO);
    // The photo's own pixel grid is the PDF's point grid; 300 only tells
    // Tesseract the letters are of a printed page's size.
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    api.SetSourceResolution(300);

    // Tesseract polls cancel, handing back cancel_this; the flag is only ever loaded, never
    // written, through it.
    tesseract::ETEXT_DESC monitor;
    if (cancel) {
        monitor.cancel_this = const_cast<std::atomic_bool*>(cancel);
        monitor.cancel = [](void* flag, int) { return static_cast<std::atomic_bool*>(flag)->load(); };
    }
    // A stop that Tesseract does not report as an error still gives a failed result, so a
    // cancelled run never looks complete.
    if (api.Recognize(&monitor) != 0 || (cancel && cancel->load()))
        return Failed(language, QStringLiteral("recognition stopped"));

    PageText text;
    text.language = language;
    // Stored so ReadCurrentPageText can compare it with the page's orientation later.
    text.orientation = orientation.Tag();
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    // Without an iterator the result is not failed but has no lines.
    if (it)
        Collect(*it, &text);
    return text;
}

} // namespace vellumo
