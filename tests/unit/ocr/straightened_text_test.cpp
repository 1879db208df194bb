// Text is read from the straightened page at least as well as from the photo taken.
#include "imaging/exif_orientation.h"
#include "ocr/recognise_photo.h"
#include "pages/straighten_page_photo.h"
#include "tests/support/temp_device.h"
#include "tests/support/text_photo.h"
#include "tests/support/word_match.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

// Runs recognition in English on a host file, records a failed recognition as a test failure
// without stopping, and flattens the words of every line into one list in reading order.
QStringList WordsRead(const QString& hostPhoto)
{
    const PageText text = RecognisePhoto(hostPhoto, QStringLiteral("eng"));
    EXPECT_FALSE(text.failed) << text.failure.toStdString();
    QStringList words;
    for (const OcrLine& line : text.lines)
        for (const OcrWord& word : line.words)
            words << word.text;
    return words;
}

// One test page: a name for the trace, the JPEG bytes to write to the device, and the lines of
// text the page is known to show.
struct Page {
    QString name;
    QByteArray jpeg;
    QStringList lines;
};

// The build's sample photographs, with the lines their manifest says they
// show, and a page leaning hard across a table.
std::vector<Page> Pages()
{
    std::vector<Page> pages;
    QFile manifest(QStringLiteral(VELLUMO_SAMPLES_DIR "/samples.json"));
    EXPECT_TRUE(manifest.open(QIODevice::ReadOnly)) << "no sample photographs: the build's samples target makes them";
    // If the manifest cannot be opened, the parse yields no samples array, so the list then holds
    // only the generated leaning page.
    for (const QJsonValue& sample : QJsonDocument::fromJson(manifest.readAll())[QStringLiteral("samples")].toArray()) {
        QFile photo(QStringLiteral(VELLUMO_SAMPLES_DIR "/") + sample[QStringLiteral("file")].toString());
        EXPECT_TRUE(photo.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QJsonValue& line : sample[QStringLiteral("lines")].toArray())
            lines << line.toString();
        pages.push_back({photo.fileName(), photo.readAll(), lines});
    }
    test::TextPhoto leaning;
    // Corners run clockwise from the top left, and no edge is parallel to a side of the image, so
    // the page must be straightened to read squarely.
    leaning.corners = {QPointF(230, 30), QPointF(1080, 150), QPointF(990, 880), QPointF(120, 780)};
    leaning.lines = QStringList{QStringLiteral("The minutes of the meeting held on"),
                                QStringLiteral("Tuesday were read and approved, and"),
                                QStringLiteral("the treasurer reported a small surplus")};
    // The page is pushed with empty bytes first and filled once the photo has been written,
    // because TextPhoto renders only to a file path.
    pages.push_back({QStringLiteral("leaning page"), {}, leaning.lines});
    const QString path = QDir::temp().filePath(QStringLiteral("vellumo-leaning.jpg"));
    leaning.Write(path);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    pages.back().jpeg = file.readAll();
    // The temporary file is removed once read; the bytes live on in the returned list.
    file.remove();
    return pages;
}

TEST(StraightenedText, ReadsAtLeastAsManyWordsAsThePhotoTaken)
{
    test::TempDevice device;
    // Every page is written to this one device path, so each pass overwrites the photo of the pass
    // before.
    const QString taken = QStringLiteral("\\My Documents\\Temp0.jpg");
    int fromPhotos = 0;
    int fromPages = 0;
    for (const Page& page : Pages()) {
        SCOPED_TRACE(page.name.toStdString());
        QFile file(device.Host(taken));
        // Comparing the written size with the buffer size stops a short write from passing
        // silently.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(page.jpeg) == page.jpeg.size());
        file.close();
        const StraightenedPhoto straight = StraightenPagePhoto(taken, PageLook::Photo);
        // An empty path is how straightening reports failure, with the reason in the error text.
        ASSERT_FALSE(straight.path.isEmpty()) << straight.error.toStdString();

        const QStringList expected = test::WordsOf(page.lines);
        const int photo = test::WordsInOrder(expected, WordsRead(device.Host(taken)));
        const int straightened = test::WordsInOrder(expected, WordsRead(device.Host(straight.path)));
        std::printf("%s: %d of %d words from the photo, %d from the straightened page\n",
                    qPrintable(page.name), photo, int(expected.size()), straightened);
        fromPhotos += photo;
        fromPages += straightened;
        // The straightened file is removed each pass so that no page's result is left on the
        // device.
        QFile::remove(device.Host(straight.path));
    }
    // Only the totals are compared, so one page may read worse if others make up for it: 10 and 5
    // words from the photos against 9 and 7 from the pages gives 16 ≥ 15 and passes.
    EXPECT_GE(fromPages, fromPhotos);
}

} // namespace
