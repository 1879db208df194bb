/*
 * Exercises the searchable PDF path from end to end. Photos of known text are written, recognised
 * into PageText results stored beside each photo, gathered per page by CollectPageTexts, and
 * written into the PDF by CPdfBuilder. The result is then read back with outside tools for
 * validity, word order and word position. Further tests cover the command that builds a PDF from
 * saved settings, the background CTextRecogniser and its stored results, the checks a stored
 * result must pass to be used, choosing and accepting recognition languages, paper sizes, and
 * photos stored turned.
 */
#include "ocr/ocr_languages.h"
#include "ocr/page_text.h"
#include "ocr/recognise_photo.h"
#include "ocr/text_recogniser.h"
#include "pages/load_jpeg_bitmap.h"
#include "pages/page_list.h"
#include "pdf/page_texts.h"
#include "pdf/make_pdf_command.h"
#include "pdf/pdf_builder.h"
#include "settings/general_settings.h"
#include "settings/pdf_settings.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/pdf_text_reader.h"
#include "tests/support/temp_device.h"
#include "tests/support/text_photo.h"
#include "tests/support/word_match.h"
#include "tests/support/written_pdf.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

// One parameter set for KnownPageTest. The name labels the instance, the language is the
// recogniser's code, and the lines are drawn onto the photo.
struct KnownPage {
    const char* name;
    const char* language;
    QStringList lines;
    // German and Russian come back word for word; a long English page at 98%.
    double wordsFound;
};

const KnownPage kEnglish{"English", "eng",
                         {QStringLiteral("Thank you for your kind letter about the reading room"),
                          QStringLiteral("and for the photographs of the old harbour that you"),
                          QStringLiteral("offered to the library. We would be delighted to keep"),
                          QStringLiteral("them in our local history collection, where visitors"),
                          QStringLiteral("can see them every weekday between nine and five.")},
                         0.98};
const KnownPage kGerman{"German", "deu",
                        {QStringLiteral("Größere Übungen für Mädchen"), QStringLiteral("und Jungen während des Frühlings"),
                         QStringLiteral("Schöne Grüße aus München")},
                        1.0};
const KnownPage kRussian{"Russian", "rus",
                         {QStringLiteral("Съешь же ещё этих мягких"), QStringLiteral("французских булок, да выпей"),
                          QStringLiteral("же чаю. Широкая электрификация")},
                         1.0};

// Returns the share of the photo-space box's area that the PDF box overlaps. For example, a 100x20
// word box of which 80x20 is covered gives 0.8.
double CoveredShare(const Rect& photoBox, const QRectF& pdfBox)
{
    const QRectF photo(photoBox.left, photoBox.top, photoBox.Width(), photoBox.Height());
    const QRectF common = photo.intersected(pdfBox);
    return common.width() * common.height() / (photo.width() * photo.height());
}

class SearchablePdfTest : public ::testing::Test {
protected:
    // Uses ClearPages(false); a later test shows that ClearPages(true) also removes the stored
    // results.
    void TearDown() override { pages.ClearPages(false); }

    QString AddPhotographedPage(const test::TextPhoto& photo)
    {
        // The device path is numbered by how many pages exist already, so each added page gets its
        // own Temp file.
        const QString devicePath = QStringLiteral("\\My Documents\\Temp%1.jpg").arg(pages.GetCount());
        const QString host = device.Host(devicePath);
        EXPECT_TRUE(photo.Write(host));
        const BitmapHandle bitmap = LoadJpegBitmap(devicePath);
        EXPECT_TRUE(bitmap);
        // The host path is returned so callers can find files beside the photo, such as its stored
        // result.
        pages.AddPage(bitmap, devicePath, QString());
        return host;
    }

    QString BuildSearchable(const QString& language, PageTexts* texts)
    {
        *texts = CollectPageTexts(PdfPagesOf(&pages), language, true);
        const QString pdf = device.Host(QStringLiteral("\\My Documents\\searchable.pdf"));
        // With AsPhotographed, PDF coordinates are compared directly with photo pixel boxes below,
        // unlike the A4 test.
        const PdfBuildResult result = CPdfBuilder::BuildToHostFile(&pages, pdf, PaperSize::AsPhotographed, &texts->texts);
        EXPECT_TRUE(result.Ok()) << result.Reason().toStdString();
        return pdf;
    }

    test::TempDevice device;
    CPageList pages;
};

class KnownPageTest : public SearchablePdfTest, public ::testing::WithParamInterface<KnownPage> {};

// The words come back in order from a reader we did not write, each where it is
// on the photo, and the file is valid with the photo in it unchanged.
TEST_P(KnownPageTest, ReaderFindsTheWordsInOrderWhereThePhotoShowsThem)
{
    const KnownPage& page = GetParam();
    test::TextPhoto photo;
    photo.lines = page.lines;
    const QString photoPath = AddPhotographedPage(photo);
    PageTexts texts;
    const QString pdf = BuildSearchable(QString::fromLatin1(page.language), &texts);
    // Every page got text, so no page is listed as without it.
    ASSERT_TRUE(texts.withoutText.isEmpty());

    QString report;
    EXPECT_TRUE(test::QpdfCheck(pdf, &report)) << report.toStdString();

    const test::PdfToText read = test::PdfToText::Run(pdf);
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.errors, QString());
    const QStringList expected = test::WordsOf(page.lines);
    const QStringList got = read.Words();
    const int inOrder = test::WordsInOrder(expected, got);
    // Words may drop out, but those found must keep their order, and the required count is rounded
    // up.
    EXPECT_GE(inOrder, int(std::ceil(page.wordsFound * expected.size())))
        << "got: " << got.join(u' ').toStdString();

    // The reader's words are the stored words, in the same order.
    std::vector<OcrWord> stored;
    // Flattens the first page's lines into one word list in reading order.
    for (const OcrLine& line : texts.texts[0].lines)
        stored.insert(stored.end(), line.words.begin(), line.words.end());
    QString errors;
    const std::vector<test::PdfWordBox> boxes = test::PdfWordBoxes(pdf, &errors);
    EXPECT_EQ(errors, QString());
    // Each stored word must appear as exactly one positioned word in the PDF, in the same order.
    ASSERT_EQ(boxes.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(boxes[i].text, stored[i].text);
        // The 70% overlap allows for small differences in text placement, while a word shifted to
        // another line overlaps far less.
        EXPECT_GE(CoveredShare(stored[i].box, boxes[i].box), 0.7)
            << stored[i].text.toStdString() << " at " << stored[i].box.left << "," << stored[i].box.top;
    }

    QFile jpeg(photoPath);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    const test::WrittenPdf written(pdf);
    ASSERT_EQ(written.pages.size(), 1u);
    // The photo is embedded byte for byte, not re-encoded.
    EXPECT_EQ(written.pages[0].imageData, jpeg.readAll());
}

// Each instance is named after its KnownPage, so results read as English, German or Russian.
INSTANTIATE_TEST_SUITE_P(Languages, KnownPageTest, ::testing::Values(kEnglish, kGerman, kRussian),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

class MakeSearchablePdfTest : public SearchablePdfTest {
protected:
    // Writes the saved page list into the general settings, and the searchable switch and language
    // into the PDF settings. Each object is marked modified, saved and released, which is what
    // MakePdfFromSavedPages then reads.
    void SaveSettings(const QString& scanPages, const QString& language, bool searchable)
    {
        CGeneralSettings* general = GetGeneralSettings();
        general->m_strScanPages = scanPages;
        general->m_bModified = true;
        general->Save();
        ReleaseGeneralSettings();
        CPDFSettings* pdf = GetPDFSettings();
        pdf->m_nSearchablePDF = searchable ? 1 : 0;
        pdf->m_strOcrLanguage = language;
        pdf->m_bModified = true;
        pdf->Save();
        ReleasePDFSettings();
    }
};

// --make-pdf recognises what has no stored text; a page whose recognition
// failed goes in as a photo and is named once; a phrase is found on its page.
TEST_F(MakeSearchablePdfTest, CommandLineRecognisesMissingTextAndNamesPagesWithout)
{
    const QStringList first{QStringLiteral("The harbour ferry leaves at nine"), QStringLiteral("every morning in summer")};
    const QStringList second{QStringLiteral("Please return library books"), QStringLiteral("before the end of March")};
    QString saved;
    // There are three pages, and the second has different text, so each PDF page can be checked
    // for its own words only.
    for (int n = 0; n < 3; ++n) {
        const QString devicePath = QStringLiteral("\\My Documents\\Temp%1.jpg").arg(n);
        test::TextPhoto photo;
        photo.lines = n == 1 ? second : first;
        ASSERT_TRUE(photo.Write(device.Host(devicePath)));
        saved += devicePath + QStringLiteral(":&~%");
    }
    // The third page's recognition failed before.
    QString error;
    // A result in eng marked failed, with no lines, is stored for the third photo before the run,
    // so that page is not read again.
    ASSERT_TRUE(WritePageText(device.Host(QStringLiteral("\\My Documents\\Temp2.jpg")),
                              PageText{QStringLiteral("eng"), true, QStringLiteral("stopped"), 1, {}}, &error));
    SaveSettings(saved, QStringLiteral("eng"), true);

    const QString pdf = device.Root() + QStringLiteral("/out.pdf");
    QString reason, notice;
    ASSERT_TRUE(MakePdfFromSavedPages(pdf, &reason, &notice)) << reason.toStdString();
    // Pages are counted from 1 in the notice, and only the failed page is named.
    EXPECT_EQ(notice, QStringLiteral("The text of page 3 could not be recognised: it is in the PDF as a photo only, "
                                     "not searchable."));
    PageText stored;
    EXPECT_TRUE(ReadPageText(device.Host(QStringLiteral("\\My Documents\\Temp0.jpg")), &stored));
    // Page 1 had no stored result, so the command recognised it and stored a successful one.
    EXPECT_FALSE(stored.failed);

    // Joins one page's words with single spaces, so a phrase can be found across a line break.
    const auto simplified = [&](int page) { return test::PdfToText::Run(pdf, page).Words().join(u' '); };
    EXPECT_TRUE(simplified(1).contains(QStringLiteral("ferry leaves at nine"))) << simplified(1).toStdString();
    EXPECT_FALSE(simplified(1).contains(QStringLiteral("library books")));
    EXPECT_TRUE(simplified(2).contains(QStringLiteral("return library books"))) << simplified(2).toStdString();
    EXPECT_FALSE(simplified(2).contains(QStringLiteral("ferry")));
    // The failed page has no text layer at all.
    EXPECT_EQ(simplified(3), QString());
    QString report;
    EXPECT_TRUE(test::QpdfCheck(pdf, &report)) << report.toStdString();
}

// Without the setting the PDF stays pictures only, and nothing is recognised.
TEST_F(MakeSearchablePdfTest, SwitchedOffWritesNoTextAndRecognisesNothing)
{
    test::TextPhoto photo;
    photo.lines = {QStringLiteral("Nothing to read here")};
    ASSERT_TRUE(photo.Write(device.Host(QStringLiteral("\\My Documents\\Temp0.jpg"))));
    SaveSettings(QStringLiteral("\\My Documents\\Temp0.jpg:&~%"), QString(), false);
    const QString pdf = device.Root() + QStringLiteral("/out.pdf");
    QString reason, notice;
    ASSERT_TRUE(MakePdfFromSavedPages(pdf, &reason, &notice)) << reason.toStdString();
    EXPECT_EQ(notice, QString());
    EXPECT_EQ(test::PdfToText::Run(pdf).Words(), QStringList());
    // No result file is written beside the photo when the switch is off.
    EXPECT_FALSE(QFile::exists(PageTextPath(device.Host(QStringLiteral("\\My Documents\\Temp0.jpg")))));
}

// Searchable, but the stored language names no installed data (an imported
// file may hold anything): nothing reaches the recogniser, the PDF is made as
// photos, and the user is told why it cannot be searched.
TEST_F(MakeSearchablePdfTest, ALanguageThatIsNotInstalledIsRefusedAndTold)
{
    const QString notInstalled = QStringLiteral("The PDF is not searchable: the recognition language \"%1\" is not "
                                                "installed. Choose a language in Settings > PDF.");
    // Paths, a full data path, a list with an empty or path-like part, and an unknown code are all
    // refused with the same notice. Only an empty value has its own notice.
    const struct {
        const char* stored;
        QString notice;
    } cases[] = {
        {"../../../../tmp/x", notInstalled.arg(QStringLiteral("../../../../tmp/x"))},
        {"/usr/share/tesseract-ocr/5/tessdata/eng", notInstalled.arg(QStringLiteral("/usr/share/tesseract-ocr/5/tessdata/eng"))},
        {"eng+../x", notInstalled.arg(QStringLiteral("eng+../x"))},
        {"eng+", notInstalled.arg(QStringLiteral("eng+"))},
        {"xxx", notInstalled.arg(QStringLiteral("xxx"))},
        {"", QStringLiteral("The PDF is not searchable: no recognition language is chosen. Choose a language in "
                            "Settings > PDF.")},
    };
    test::TextPhoto photo;
    photo.lines = {QStringLiteral("Nothing to read here")};
    const QString host = device.Host(QStringLiteral("\\My Documents\\Temp0.jpg"));
    ASSERT_TRUE(photo.Write(host));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case overwrites the settings and out.pdf, reusing the one photo.
        SaveSettings(QStringLiteral("\\My Documents\\Temp0.jpg:&~%"), QString::fromLatin1(c.stored), true);
        const QString pdf = device.Root() + QStringLiteral("/out.pdf");
        QString reason, notice;
        ASSERT_TRUE(MakePdfFromSavedPages(pdf, &reason, &notice)) << reason.toStdString();
        EXPECT_EQ(notice, c.notice);
        EXPECT_EQ(test::PdfToText::Run(pdf).Words(), QStringList());
        EXPECT_FALSE(QFile::exists(PageTextPath(host))) << "nothing was recognised";
    }
}

class RecogniserTest : public SearchablePdfTest {
protected:
    // Releases the recogniser before the base class clears the page list.
    void TearDown() override
    {
        ReleaseTextRecogniser();
        SearchablePdfTest::TearDown();
    }

    // Polls the condition every 5 ms and gives up after 60 seconds, returning whether it came
    // true. Callers assert on it, so a hang fails the test instead of blocking it.
    static bool Eventually(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.hasExpired(60000))
                return false;
            QThread::msleep(5);
        }
        return true;
    }
};

// A page deleted while its photo is being read leaves no result behind, and
// its neighbour's result stays.
TEST_F(RecogniserTest, DeletingAPageBeingRecognisedLeavesNoResult)
{
    test::TextPhoto big;
    // A large photo of twelve long lines, set within four corners, is slow enough to read that the
    // deletion lands while it is in progress.
    big.size = QSize(3200, 2400);
    big.corners = {QPointF(400, 100), QPointF(2800, 150), QPointF(2750, 2300), QPointF(450, 2250)};
    big.lines = QStringList(12, QStringLiteral("A long line of words that keeps the reader busy"));
    const QString deleted = AddPhotographedPage(big);
    test::TextPhoto small;
    small.lines = {QStringLiteral("Kept")};
    const QString kept = AddPhotographedPage(small);

    CTextRecogniser* recogniser = GetTextRecogniser();
    // Queued first so it is the page being read when it is deleted; kept waits behind it.
    recogniser->Queue(deleted, QStringLiteral("eng"));
    recogniser->Queue(kept, QStringLiteral("eng"));
    ASSERT_TRUE(Eventually([&] { return recogniser->IsRecognising(deleted); }));
    PageRecord first;
    // Index 1 is the first page added, the one whose photo is being read.
    ASSERT_TRUE(pages.GetPage(1, first));
    ASSERT_TRUE(pages.DeletePage(first.hBitmap));
    // Waits until neither path is pending, so the deleted page's reading has finished or been
    // dropped before the checks.
    ASSERT_TRUE(Eventually([&] { return recogniser->PendingCount({deleted, kept}) == 0; }));
    EXPECT_FALSE(QFile::exists(PageTextPath(deleted)));
    EXPECT_FALSE(QFile::exists(deleted));
    EXPECT_TRUE(QFile::exists(PageTextPath(kept)));

    // "Remove scanned pages" takes the stored results with the photos.
    pages.ClearPages(true);
    EXPECT_FALSE(QFile::exists(PageTextPath(kept)));
}

// Stored results round-trip, failures included, and a changed language or turn
// counts as no result, so the page is read again.
TEST_F(RecogniserTest, StoredResultsAreKeptPerLanguage)
{
    test::TextPhoto photo;
    photo.lines = {QStringLiteral("Stored beside the photo")};
    const QString path = AddPhotographedPage(photo);
    CTextRecogniser* recogniser = GetTextRecogniser();
    recogniser->Queue(path, QStringLiteral("eng"));
    ASSERT_TRUE(Eventually([&] { return !recogniser->IsPending(path); }));
    PageText english;
    ASSERT_TRUE(ReadPageText(path, &english));
    EXPECT_EQ(english.language, QStringLiteral("eng"));
    // "Stored beside the photo" is four words.
    EXPECT_EQ(english.WordCount(), 4);

    // Already read in English: not queued again.
    recogniser->Queue(path, QStringLiteral("eng"));
    EXPECT_FALSE(recogniser->IsPending(path));
    // A different language counts as no result, so this queues a new reading that replaces the
    // English one.
    recogniser->Queue(path, QStringLiteral("deu"));
    ASSERT_TRUE(Eventually([&] { return !recogniser->IsPending(path); }));
    PageText german;
    ASSERT_TRUE(ReadPageText(path, &german));
    EXPECT_EQ(german.language, QStringLiteral("deu"));

    // The page turned: read again the way it now stands.
    recogniser->Queue(path, QStringLiteral("deu"), 3);
    ASSERT_TRUE(Eventually([&] { return !recogniser->IsPending(path); }));
    PageText turned;
    ASSERT_TRUE(ReadPageText(path, &turned));
    EXPECT_EQ(turned.orientation, 8) << "upright, then a quarter to the left";
    // The same language and turn again finds the stored result matching, so nothing is queued.
    recogniser->Queue(path, QStringLiteral("deu"), 3);
    EXPECT_FALSE(recogniser->IsPending(path));

    // No data for the language: a failed result that says so.
    const PageText none = RecognisePhoto(path, QStringLiteral("xxx"));
    EXPECT_TRUE(none.failed);
    EXPECT_EQ(none.failure, QStringLiteral("no language data for \"xxx\""));
}

// A stored result is read only when every value is one of ours: boxes of whole
// numbers inside the photo as the result turns it, a known orientation, a file
// of a page's size. Anything else counts as not recognised yet.
TEST_F(SearchablePdfTest, AStoredResultThatIsNotWhollyOursCountsAsNotRecognised)
{
    const QString devicePath = QStringLiteral("\\My Documents\\Temp0.jpg");
    const QString host = device.Host(devicePath);
    // The photo is 400 by 300, the bounds every stored box is checked against.
    ASSERT_TRUE(test::WriteJpeg(host, 400, 300));
    pages.AddPage(LoadJpegBitmap(devicePath), devicePath, QString());
    // Builds a stored result with one line and one word, both using the given box, at the given
    // orientation.
    const auto result = [](int orientation, const char* box) {
        return QStringLiteral(R"({"format":1,"language":"eng","orientation":%1,"lines":[{"box":%2,"words":[{"text":"Word","box":%2}]}]})")
            .arg(orientation)
            .arg(QLatin1String(box))
            .toUtf8();
    };
    // Orientation 6 swaps the bounds to 300 by 400, so [0,0,300,400] is read and [0,0,400,300] is
    // not. The empty case has zero width, and the last case pads valid content with 9 MiB of
    // spaces.
    const struct {
        const char* name;
        QByteArray stored;
        bool read;
    } cases[] = {
        {"the whole photo", result(1, "[0,0,400,300]"), true},
        {"turned upright", result(6, "[0,0,300,400]"), true},
        {"the int range", result(1, "[-2147483648,-2147483648,2147483647,2147483647]"), false},
        {"past the photo's edge", result(1, "[0,0,401,300]"), false},
        {"past the turned photo's edge", result(6, "[0,0,400,300]"), false},
        {"negative", result(1, "[-1,0,10,10]"), false},
        {"not whole numbers", result(1, "[0.5,0,10,10]"), false},
        {"too large for a number", result(1, "[0,0,1e300,10]"), false},
        {"text for a number", result(1, R"(["0",0,10,10])"), false},
        {"three sides", result(1, "[0,0,10]"), false},
        {"empty", result(1, "[5,5,5,10]"), false},
        {"an unknown orientation", result(9, "[0,0,10,10]"), false},
        {"far more than a page", result(1, "[0,0,10,10]") + QByteArray(9 * 1024 * 1024, ' '), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same result file beside the photo.
        ASSERT_TRUE(test::WriteFile(PageTextPath(host), c.stored));
        PageText text;
        EXPECT_EQ(ReadPageText(host, &text), c.read);
        // Only a result at orientation 1 fits the untouched page, so the collection check is
        // limited to those.
        if (text.orientation == 1) {
            // The page stands as photographed: a result read is the page's text.
            const PageTexts collected = CollectPageTexts(PdfPagesOf(&pages), QStringLiteral("eng"), false);
            // With recognition off, a result that was not read leaves page 1 listed without text.
            EXPECT_EQ(collected.withoutText, c.read ? QList<int>() : QList<int>{1});
        }
    }
}

TEST(OcrLanguageTest, FollowsTheLocaleWhereItsDataIsInstalled)
{
    // The environment is expected to hold exactly these three, as the last check asserts.
    const QStringList installed{QStringLiteral("deu"), QStringLiteral("eng"), QStringLiteral("rus")};
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", "deu"}, {"de_AT@euro", "deu"}, {"ru_RU.UTF-8", "rus"}, {"en_GB.UTF-8", "eng"},
        {"fr_FR.UTF-8", "eng"}, {"C", "eng"},           {"POSIX", "eng"},      {"", "eng"},
    };
    // The locale's language part picks the data. Locales without installed data, C, POSIX and the
    // empty locale fall back to eng.
    for (const auto& c : cases)
        EXPECT_EQ(OcrLanguageForLocale(QString::fromLatin1(c.locale), installed), QString::fromLatin1(c.language))
            << c.locale;
    // With eng not installed the fallback is missing too, and the answer is empty.
    EXPECT_EQ(OcrLanguageForLocale(QStringLiteral("de_DE.UTF-8"), {QStringLiteral("rus")}), QString());
    EXPECT_EQ(InstalledOcrLanguages(), installed);
}

TEST(OcrLanguageTest, OnlyInstalledNamesAndListsOfThemAreAccepted)
{
    const QStringList installed{QStringLiteral("deu"), QStringLiteral("eng")};
    // Each '+'-joined part must exactly match an installed name. Case and spaces matter, empty
    // parts and paths are refused, and a repeated name is accepted.
    const struct {
        const char* language;
        bool accepted;
    } cases[] = {
        {"eng", true},         {"deu+eng", true},   {"eng+eng", true}, {"", false},
        {"rus", false},        {"eng+", false},     {"+eng", false},   {"eng+rus", false},
        {"../eng", false},     {"/tmp/x", false},   {"eng ", false},   {"ENG", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInstalledOcrLanguage(QString::fromLatin1(c.language), installed), c.accepted) << c.language;
}

} // namespace

namespace {

// On paper the photo is scaled onto the sheet; the words go with it.
TEST_F(SearchablePdfTest, OnPaperTheWordsFollowThePhoto)
{
    test::TextPhoto photo;
    photo.lines = kEnglish.lines;
    AddPhotographedPage(photo);
    // Recognises the page first, then builds on A4, where the photo is scaled onto the sheet.
    const PageTexts texts = CollectPageTexts(PdfPagesOf(&pages), QStringLiteral("eng"), true);
    const QString pdf = device.Host(QStringLiteral("\\My Documents\\a4.pdf"));
    ASSERT_TRUE(CPdfBuilder::BuildToHostFile(&pages, pdf, PaperSize::A4, &texts.texts).Ok());

    QString errors;
    const std::vector<test::PdfWordBox> boxes = test::PdfWordBoxes(pdf, &errors);
    EXPECT_EQ(errors, QString());
    const QStringList expected = test::WordsOf(kEnglish.lines);
    QStringList got;
    for (const test::PdfWordBox& word : boxes) {
        got += word.text;
        // Inside the A4 sheet (595 x 842 points, turned for a landscape photo), not at photo pixels.
        EXPECT_TRUE(QRectF(0, 0, 843, 596).contains(word.box) || QRectF(0, 0, 596, 843).contains(word.box))
            << word.text.toStdString();
    }
    EXPECT_GE(test::WordsInOrder(expected, got), int(std::ceil(0.98 * expected.size()))) << got.join(u' ').toStdString();
}

} // namespace

namespace {

// A phone photo stored turned (EXIF orientations 6 and 3, and mirrored 5), or
// turned upright by the user, is read upright, and its words land where the
// shown page has them.
TEST_F(SearchablePdfTest, TurnedPhotosAreReadUprightAndTheirWordsShowWhereThePageDoes)
{
    test::TextPhoto photo;
    photo.lines = kGerman.lines;
    const QString upright = device.Host(QStringLiteral("\\My Documents\\upright.jpg"));
    ASSERT_TRUE(photo.Write(upright));
    // The upright photo's recognition gives the reference words and boxes that every turned case
    // must match.
    const PageText reference = RecognisePhoto(upright, QStringLiteral("deu"));
    std::vector<OcrWord> expected;
    for (const OcrLine& line : reference.lines)
        expected.insert(expected.end(), line.words.begin(), line.words.end());
    // All words must be found before positions are compared, and the lambda lists the words found
    // if not.
    ASSERT_EQ(int(expected.size()), test::WordsOf(kGerman.lines).size()) << [&] { QStringList w; for (auto& x : expected) w += x.text; return w.join(u' ').toStdString(); }();

    // Stored turned with the tag that says so, or on its side without any tag
    // and turned upright by the user: read as the page then stands, not from
    // the text read before the turn.
    const struct {
        int storedAs;
        bool tagged;
        int turns;
    } cases[] = {{6, true, 0}, {3, true, 0}, {5, true, 0}, {6, false, 1}};
    // storedAs is the orientation the pixels are stored for, tagged says whether the file carries
    // that tag, and turns is how many turns the user applies.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored as " << c.storedAs << (c.tagged ? ", tagged" : ", turned by the user"));
        // Each case writes its own file, named from its orientation and turns.
        const QString devicePath = QStringLiteral("\\My Documents\\Turned%1%2.jpg").arg(c.storedAs).arg(c.turns);
        const QByteArray stored = test::EncodeJpeg(test::StoredForOrientation(photo.Image(), c.storedAs));
        QFile file(device.Host(devicePath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.tagged ? test::WithOrientationTag(stored, c.storedAs) : stored);
        file.close();
        // Only this case's page is in the list when the PDF is built.
        pages.ClearPages(false);
        const BitmapHandle bitmap = LoadJpegBitmap(devicePath);
        pages.AddPage(bitmap, devicePath, QString());
        PageTexts texts;
        // For the user-turned case, a PDF is built before the turn so a result for the sideways
        // page is stored. The build after TurnPage must not reuse that result.
        if (c.turns != 0) {
            BuildSearchable(QStringLiteral("deu"), &texts);
            pages.TurnPage(bitmap, c.turns);
        }
        const QString pdf = BuildSearchable(QStringLiteral("deu"), &texts);
        QString errors;
        const std::vector<test::PdfWordBox> boxes = test::PdfWordBoxes(pdf, &errors);
        // On failure, prints the whole text the reader found.
        ASSERT_EQ(boxes.size(), expected.size()) << test::PdfToText::Run(pdf).text.toStdString();
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].text, expected[i].text);
            // Boxes are compared with the upright reference, so the words must sit where the
            // upright page shows them.
            EXPECT_GE(CoveredShare(expected[i].box, boxes[i].box), 0.7) << expected[i].text.toStdString();
        }
    }
}

} // namespace
