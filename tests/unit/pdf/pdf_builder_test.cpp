/*
 * Tests CPdfBuilder by putting JPEG photos on a temporary device through the shared page list,
 * building a PDF and reading it back, through the WrittenPdf parser and, for rendering, document
 * info and syntax, through pdftoppm, pdfinfo and qpdf. The fixture holds a TempDevice, whose
 * Host() maps backslash device paths to host files, and a ScopedLocale that puts every test under
 * German UTF-8 unless the test sets its own. TearDown calls ReleasePageList after each test.
 * Failure tests check the result's kind, page, photo and reason, and that an earlier PDF of the
 * same name stays as it was with no ".tmp" file beside it.
 */
#include "pages/load_jpeg_bitmap.h"
#include "pages/page_list.h"
#include "pdf/pdf_builder.h"
#include "platform/bitmap_table.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/temp_device.h"
#include "tests/support/written_pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace vellumo;
using Failure = PdfBuildResult::Failure;

namespace {

// The POSIX locale the system language is read from, for one test.
class ScopedLocale {
public:
    // Each variable is saved at the same index as its name in kNames, so the destructor can
    // restore by position. Clearing LC_MESSAGES and LANG and setting LC_ALL makes the given locale
    // decide the language, whatever the environment held before.
    explicit ScopedLocale(const char* locale)
    {
        // qgetenv gives a null array for an unset variable and an empty, non-null one for a
        // variable set to "", so the destructor can tell the two apart.
        for (const char* name : kNames)
            m_saved.push_back(qgetenv(name));
        qunsetenv("LC_MESSAGES");
        qunsetenv("LANG");
        qputenv("LC_ALL", locale);
    }
    // Restores in kNames order: a variable that was unset is unset again, not set to empty. A
    // test's own ScopedLocale is destroyed before the fixture's, so the German values come back
    // first and the fixture then restores the original environment.
    ~ScopedLocale()
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (m_saved[i].isNull())
                qunsetenv(kNames[i]);
            else
                qputenv(kNames[i], m_saved[i]);
        }
    }

private:
    // LC_ALL outranks LC_MESSAGES, which outranks LANG, in POSIX locale lookup.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<QByteArray> m_saved;
};

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected non-empty bytes instead of stopping the test.
QByteArray FileBytes(const QString& hostPath)
{
    QFile file(hostPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits at most 30 seconds and joins stdout and stderr into one string. A tool that is absent or
// hangs yields whatever it printed, perhaps nothing, so the checks on the string fail rather than
// crash.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
}

class PdfBuilderTest : public ::testing::Test {
protected:
    // TearDown runs before the members are destroyed, so the page list is released while the
    // temporary device still exists.
    void TearDown() override { ReleasePageList(); }

    // A photo in \My Documents (or the given device folder) appended as a page.
    QString AddPhoto(const QString& name, int width, int height, const QString& note = {},
                     const QString& folder = QStringLiteral("\\My Documents"))
    {
        // Hosts the photo on the device, loads it through LoadJpegBitmap as the program does, and
        // appends the bitmap, the device path and the note. EXPECT rather than ASSERT is used
        // because the helper returns a value; a failure is recorded and the test goes on.
        const QString path = folder + u'\\' + name;
        EXPECT_TRUE(test::WriteJpeg(device.Host(path), width, height));
        const BitmapHandle bitmap = LoadJpegBitmap(path);
        EXPECT_TRUE(bitmap) << path.toStdString();
        GetPageList()->AddPage(bitmap, path, note);
        return path;
    }

    // A photo of given bytes in \My Documents appended as a page; its device path.
    QString AddPhotoBytes(const QString& name, const QByteArray& jpeg)
    {
        // Same as AddPhoto, but the file holds the given bytes, for fixture JPEGs with a chosen
        // colour model or orientation tag.
        const QString path = QStringLiteral("\\My Documents\\") + name;
        EXPECT_TRUE(test::WriteFile(device.Host(path), jpeg));
        const BitmapHandle bitmap = LoadJpegBitmap(path);
        EXPECT_TRUE(bitmap) << path.toStdString();
        GetPageList()->AddPage(bitmap, path, {});
        return path;
    }

    // The pages of a written PDF as a reader we did not write draws them, at 72 dpi.
    std::vector<QImage> RenderedPages(const QString& pdfPath)
    {
        // pdftoppm writes prefix-1.png, prefix-2.png and so on. The loop stops at the first
        // missing number, so a failed run gives an empty list. At 72 dpi one point is one pixel,
        // so a page whose media box is the photo's pixel size renders at that size.
        const QString prefix = device.Host(QStringLiteral("\\My Documents\\rendered"));
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), device.Host(pdfPath), prefix});
        std::vector<QImage> pages;
        for (int n = 1; QFileInfo::exists(prefix + QStringLiteral("-%1.png").arg(n)); ++n)
            pages.emplace_back(prefix + QStringLiteral("-%1.png").arg(n));
        return pages;
    }

    // Names in a folder other than "." and "..", hidden ones too.
    QStringList FolderEntries(const QString& devicePath) const
    {
        // QDir sorts by name by default, which the exact list in the first test relies on. Hidden
        // entries are included so that dot-files left by a failed build show up.
        return QDir(device.Host(devicePath)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Every device path in these tests resolves into this temporary folder.
    test::TempDevice device;
    // Declared after device, so it is constructed after it and destroyed before it.
    ScopedLocale locale{"de_DE.UTF-8"};
};

TEST_F(PdfBuilderTest, WritesOnePagePerPhotoInOrderWithTheJpegAsItIsAndTheNoteInTheCorner)
{
    const QString first = AddPhoto(QStringLiteral("Temp0.jpg"), 640, 480);
    const QString second = AddPhoto(QStringLiteral("Temp1.jpg"), 300, 500, QStringLiteral("Seite zwei"));
    const QString third = AddPhoto(QStringLiteral("Temp2.jpg"), 1000, 20);
    const QString pdfPath = QStringLiteral("\\My Documents\\Scan.pdf");
    // An earlier file of the same name is replaced.
    ASSERT_TRUE(test::WriteFile(device.Host(pdfPath), "an older scan"));

    // Build takes a device path and reads the shared page list that AddPhoto filled.
    const PdfBuildResult result = CPdfBuilder::Build(pdfPath);

    ASSERT_TRUE(result.Ok()) << result.Reason().toStdString();
    // outputPath carries the device path in its shown form, not the host path.
    EXPECT_EQ(result.outputPath, Device().ShownPath(pdfPath));
    EXPECT_TRUE(result.Reason().isEmpty());
    const test::WrittenPdf pdf(device.Host(pdfPath));
    ASSERT_EQ(pdf.pages.size(), 3u);
    const struct {
        QString photo;
        int width;
        int height;
    } expected[] = {{first, 640, 480}, {second, 300, 500}, {third, 1000, 20}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        const test::WrittenPdf::Page& page = pdf.pages[i];
        const int w = expected[i].width;
        const int h = expected[i].height;
        // Each media box is the photo's pixel size in points; for example, the 1000 x 20 photo
        // gets [0 0 1000 20].
        EXPECT_EQ(page.mediaBox[0], 0);
        EXPECT_EQ(page.mediaBox[1], 0);
        EXPECT_EQ(page.mediaBox[2], w);
        EXPECT_EQ(page.mediaBox[3], h);
        ASSERT_EQ(page.imageCount, 1);
        EXPECT_EQ(page.imageFilter, QStringLiteral("/DCTDecode"));
        EXPECT_EQ(page.imageWidth, w);
        EXPECT_EQ(page.imageHeight, h);
        // The embedded stream equals the file byte for byte, so the JPEG goes in without being
        // decoded or re-encoded.
        EXPECT_TRUE(page.imageData == FileBytes(device.Host(expected[i].photo)));
        // Drawn from the origin at the page's own size: it covers the page.
        EXPECT_TRUE(page.content.contains(QStringLiteral("%1 0 0 %2 0 0 cm").arg(w).arg(h).toLatin1()))
            << page.content.toStdString();
    }
    // Only the page that was given a note gets an annotation.
    EXPECT_TRUE(pdf.pages[0].notes.empty());
    EXPECT_TRUE(pdf.pages[2].notes.empty());
    ASSERT_EQ(pdf.pages[1].notes.size(), 1u);
    const test::WrittenPdf::Note& note = pdf.pages[1].notes[0];
    EXPECT_EQ(note.subtype, QStringLiteral("/Text"));
    EXPECT_EQ(note.icon, QStringLiteral("/Comment"));
    EXPECT_EQ(note.contents, QStringLiteral("Seite zwei"));
    // For the 300 x 500 page the note is a 10-point square in the top-left corner: left 0, right
    // 10, top at the page height 500, bottom at 500 - 10 = 490.
    EXPECT_EQ(note.rect[0], 0);
    EXPECT_EQ(note.rect[1], 490);
    EXPECT_EQ(note.rect[2], 10);
    EXPECT_EQ(note.rect[3], 500);
    // Nothing is left beside the PDF but the photos.
    EXPECT_EQ(FolderEntries(QStringLiteral("\\My Documents")),
              QStringList({QStringLiteral("Scan.pdf"), QStringLiteral("Temp0.jpg"), QStringLiteral("Temp1.jpg"),
                           QStringLiteral("Temp2.jpg")}));
}

// BuildToHostFile takes a host path and an explicit page list. Both an empty list and nullptr must
// give a valid PDF with no pages. Removing the file on each pass makes each check see a freshly
// written file.
TEST_F(PdfBuilderTest, EmptyOrMissingPageListWritesAPdfWithoutPages)
{
    const QString pdfPath = device.Host(QStringLiteral("\\My Documents\\Empty.pdf"));
    // The casts give the initializer list a single element type.
    for (const CPageList* pages : {static_cast<const CPageList*>(GetPageList()), static_cast<const CPageList*>(nullptr)}) {
        QFile::remove(pdfPath);
        const PdfBuildResult result = CPdfBuilder::BuildToHostFile(pages, pdfPath);
        ASSERT_TRUE(result.Ok()) << result.Reason().toStdString();
        EXPECT_TRUE(test::WrittenPdf(pdfPath).pages.empty());
    }
}

// Paths reach the library as the host's bytes, whole: non-ASCII names and paths
// far longer than 260 bytes, for the photos and for the PDF.
TEST_F(PdfBuilderTest, LongNonAsciiPathsAreUsedWhole)
{
    // Six nested folders with non-ASCII names of about sixty characters each; mkpath creates each
    // level in turn.
    QString folder = QStringLiteral("\\My Documents");
    for (int level = 0; level < 6; ++level) {
        folder += QStringLiteral("\\Größe 日本語 Ordner mit einem recht langen Namen %1").arg(level);
        ASSERT_TRUE(QDir().mkpath(device.Host(folder)));
    }
    // The host-encoded path is over 300 bytes before the photo's name is even added.
    ASSERT_GT(QFile::encodeName(device.Host(folder)).size(), 300);
    const QString photo = AddPhoto(QStringLiteral("Foto ä €.jpg"), 64, 48, {}, folder);
    const QString pdfPath = folder + QStringLiteral("\\Rechnung März ✓.pdf");

    const PdfBuildResult result = CPdfBuilder::Build(pdfPath);

    ASSERT_TRUE(result.Ok()) << result.Reason().toStdString();
    const test::WrittenPdf pdf(device.Host(pdfPath));
    ASSERT_EQ(pdf.pages.size(), 1u);
    EXPECT_TRUE(pdf.pages[0].imageData == FileBytes(device.Host(photo)));
}

// A locale for ScopedLocale and the note to attach under it.
struct NoteCase {
    const char* locale;
    QString note;
};

// gtest prints the parameter this way in failure messages instead of dumping raw bytes.
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.locale << " \"" << c.note.toStdString() << '"'; }

class PdfNoteTest : public PdfBuilderTest, public ::testing::WithParamInterface<NoteCase> {};

// Every note reads back as typed: in the character set of the encoder the
// language picks where that holds the whole note, else as Unicode.
TEST_P(PdfNoteTest, NoteReadsBackAsTyped)
{
    // This ScopedLocale replaces the fixture's German one for the test and restores it when it
    // goes out of scope.
    const NoteCase& c = GetParam();
    ScopedLocale locale(c.locale);
    AddPhoto(QStringLiteral("Temp0.jpg"), 40, 30, c.note);
    const QString pdfPath = QStringLiteral("\\My Documents\\Note.pdf");

    const PdfBuildResult result = CPdfBuilder::Build(pdfPath);

    ASSERT_TRUE(result.Ok()) << result.Reason().toStdString();
    const test::WrittenPdf pdf(device.Host(pdfPath));
    ASSERT_EQ(pdf.pages.size(), 1u);
    ASSERT_EQ(pdf.pages[0].notes.size(), 1u);
    EXPECT_EQ(pdf.pages[0].notes[0].contents, c.note);
    EXPECT_EQ(pdf.pages[0].notes[0].icon, QStringLiteral("/Comment"));
    // On the 40 x 30 page the note's corner square runs from 20 to 30, the same 10-point box as in
    // the first test.
    EXPECT_EQ(pdf.pages[0].notes[0].rect[1], 20);
    EXPECT_EQ(pdf.pages[0].notes[0].rect[3], 30);
}

// Forty copies of an 18-character phrase, 720 characters in all, every one of them in ISO 8859-15.
const QString kLongGerman = QStringLiteral("Übertrag € 12,50; ").repeated(40);

// Each locale gets notes that fit its own character set and notes mixing in scripts or emoji
// outside it, which must come back through the Unicode path.
INSTANTIATE_TEST_SUITE_P(
    Locales, PdfNoteTest,
    ::testing::Values(
        // ISO 8859-15: the euro sign, Š and Œ are where code page 1252 differs.
        NoteCase{"de_DE.UTF-8", QStringLiteral("Rechnung: 5 € (Größe Š Œ)\nZeile 2\tEnde\r\n")},
        NoteCase{"de_DE.UTF-8", kLongGerman},
        NoteCase{"de_DE.UTF-8", QStringLiteral("Termin 会議 – ok")},
        NoteCase{"de_DE.UTF-8", QStringLiteral("Łódź — źródło, مرحبا بالعالم")},
        NoteCase{"de_DE.UTF-8", QStringLiteral("Erledigt 👍 \U0001F4C4 ok")},
        NoteCase{"ru_RU.UTF-8", QStringLiteral("Привет мир")},
        NoteCase{"ru_RU.UTF-8", QStringLiteral("Γειά σου κόσμε — αβγ")},
        NoteCase{"ja_JP.UTF-8", QStringLiteral("会議の資料 ｶﾀｶﾅ abc\nです")},
        NoteCase{"ja_JP.UTF-8", QStringLiteral("Привет 日本 😀")},
        NoteCase{"zh_CN.UTF-8", QStringLiteral("中文注释：发票 abc")},
        // GBK puts the euro sign where the PDF encoder's own table has no euro.
        NoteCase{"zh_CN.UTF-8", QStringLiteral("发票 €5")},
        NoteCase{"zh_CN.UTF-8", QStringLiteral("混合 Latin 日本語 ł")},
        NoteCase{"zh_TW.UTF-8", QStringLiteral("中文註釋：發票 abc")},
        NoteCase{"ko_KR.UTF-8", QStringLiteral("한국어 메모 abc")}),
    [](const ::testing::TestParamInfo<NoteCase>& info) {
        // Names are the locale before its dot plus the case index; for example, "zh_CN_10" is the
        // "发票 €5" case.
        return QString::fromLatin1(info.param.locale).section(u'.', 0, 0).toStdString() + "_" +
               std::to_string(info.index);
    });

// One second photo that fails: name becomes the test name suffix, stdoutLine is the first line the
// library's error handler prints, and reasonPart is text that Reason() must contain.
struct FailureCase {
    const char* name;
    int width;            // of the second of two photos
    int height;
    bool deletePhoto;     // its JPEG deleted after capture
    Failure failure;
    const char* stdoutLine;
    const char* reasonPart;
};

// Failure messages print the case by its name.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class PdfFailureTest : public PdfBuilderTest, public ::testing::WithParamInterface<FailureCase> {};

// The first library error ends the build: the handler prints its line, nothing
// is written, an earlier file of the same name stays as it was, and the reason
// names the photo.
TEST_P(PdfFailureTest, FailedBuildKeepsTheEarlierFileAndNamesThePhoto)
{
    // The first page succeeds and carries a note, so the failure comes after a whole page with an
    // annotation is already in the document.
    const FailureCase& c = GetParam();
    AddPhoto(QStringLiteral("Temp0.jpg"), 64, 48, QStringLiteral("erste Seite"));
    const QString photo = AddPhoto(QStringLiteral("Temp1.jpg"), c.width, c.height);
    // Deleting after AddPhoto leaves a loaded bitmap in the page list but no file for the builder
    // to read.
    if (c.deletePhoto) {
        ASSERT_TRUE(Device().DeleteFile(photo));
    }
    const QString pdfPath = QStringLiteral("\\My Documents\\Scan.pdf");
    ASSERT_TRUE(test::WriteFile(device.Host(pdfPath), "an older scan"));

    ::testing::internal::CaptureStdout();
    const PdfBuildResult result = CPdfBuilder::Build(pdfPath);
    // Only the first line of captured output is compared. If no newline was printed, find returns
    // npos and npos + 1 wraps to 0, giving an empty string that fails the check.
    const std::string out = ::testing::internal::GetCapturedStdout();

    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.failure, c.failure);
    // Pages count from 1, so the second photo is page 2.
    EXPECT_EQ(result.page, 2);
    EXPECT_EQ(result.photoPath, photo);
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), c.stdoutLine);
    const QString reason = result.Reason();
    // The reason names the page and the photo in its shown form, for example "page 2
    // (...Temp1.jpg)".
    EXPECT_TRUE(reason.contains(QStringLiteral("page 2 (%1)").arg(Device().ShownPath(photo)))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QLatin1String(c.reasonPart))) << reason.toStdString();
    // The earlier file's bytes are untouched and no temporary file is left in the folder.
    EXPECT_EQ(FileBytes(device.Host(pdfPath)), QByteArray("an older scan"));
    EXPECT_FALSE(FolderEntries(QStringLiteral("\\My Documents")).join(u' ').contains(QStringLiteral(".tmp")));
}

// Two sizes the builder rejects as PageSize, and a photo gone by build time, which fails as Photo
// with the system's reason.
INSTANTIATE_TEST_SUITE_P(
    Photos, PdfFailureTest,
    ::testing::Values(
        FailureCase{"TwoPixelsWide", 2, 100, false, Failure::PageSize, "ERROR: error_no=1054, detail_no=0\n",
                    "2 x 100 pixels"},
        FailureCase{"TallerThan14400", 3, 14401, false, Failure::PageSize, "ERROR: error_no=1054, detail_no=0\n",
                    "3 x 14401 pixels"},
        FailureCase{"DeletedAfterCapture", 64, 48, true, Failure::Photo, "ERROR: error_no=1017, detail_no=2\n",
                    "No such file or directory"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A missing folder fails as OutputFile with ENOENT and is not created. An empty host path fails
// the same way.
TEST_F(PdfBuilderTest, MissingFolderFailsWithTheFileNamed)
{
    AddPhoto(QStringLiteral("Temp0.jpg"), 64, 48);
    const QString pdfPath = QStringLiteral("\\My Documents\\No such folder\\Scan.pdf");

    const PdfBuildResult result = CPdfBuilder::Build(pdfPath);

    EXPECT_EQ(result.failure, Failure::OutputFile);
    EXPECT_EQ(result.systemError, ENOENT);
    EXPECT_TRUE(result.Reason().startsWith(QStringLiteral("The file %1 could not be written").arg(Device().ShownPath(pdfPath))))
        << result.Reason().toStdString();
    EXPECT_FALSE(QFileInfo::exists(device.Host(QStringLiteral("\\My Documents\\No such folder"))));

    const PdfBuildResult unnamed = CPdfBuilder::BuildToHostFile(GetPageList(), QString());
    EXPECT_EQ(unnamed.failure, Failure::OutputFile);
    EXPECT_EQ(unnamed.systemError, ENOENT);
}

// A folder nobody may write in; root needs the immutable flag for that.
class UnwritableFolder {
public:
    // chmod 0555 removes write access for everyone. Root ignores permission bits, so if access
    // still reports the folder writable, the immutable flag is set instead.
    explicit UnwritableFolder(const QString& hostPath) : m_path(QFile::encodeName(hostPath))
    {
        ::chmod(m_path.constData(), 0555);
        if (::access(m_path.constData(), W_OK) == 0)
            SetImmutable(true);
    }
    // The flag is cleared before chmod because the kernel refuses mode changes on an immutable
    // inode; restoring 0755 lets the temporary device remove the folder.
    ~UnwritableFolder()
    {
        if (m_immutable)
            SetImmutable(false);
        ::chmod(m_path.constData(), 0755);
    }
    // True when the permission bits deny writing or the immutable flag took hold.
    bool Holds() const { return ::access(m_path.constData(), W_OK) != 0 || m_immutable; }

private:
    // Reads the current flags and changes only FS_IMMUTABLE_FL. m_immutable is updated only when
    // the set succeeds, so the destructor clears only a flag this object set. Without the needed
    // capability or file system support, nothing changes.
    void SetImmutable(bool on)
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0)
                m_immutable = on;
        }
        ::close(fd);
    }

    QByteArray m_path;
    bool m_immutable = false;
};

// Skipped when neither the mode bits nor the flag stop writes.
TEST_F(PdfBuilderTest, UnwritableFolderFailsAndKeepsTheEarlierFile)
{
    AddPhoto(QStringLiteral("Temp0.jpg"), 64, 48);
    const QString folder = QStringLiteral("\\My Documents\\Locked");
    ASSERT_TRUE(Device().CreateFolder(folder));
    const QString pdfPath = folder + QStringLiteral("\\Scan.pdf");
    ASSERT_TRUE(test::WriteFile(device.Host(pdfPath), "an older scan"));
    UnwritableFolder locked(device.Host(folder));
    if (!locked.Holds())
        GTEST_SKIP() << "this file system lets us write anywhere";

    const PdfBuildResult result = CPdfBuilder::Build(pdfPath);

    EXPECT_EQ(result.failure, Failure::OutputFile);
    // EACCES comes from the permission bits and EPERM from the immutable flag, depending on which
    // one made the folder unwritable.
    EXPECT_TRUE(result.systemError == EACCES || result.systemError == EPERM) << result.systemError;
    EXPECT_TRUE(result.Reason().contains(Device().ShownPath(pdfPath))) << result.Reason().toStdString();
    EXPECT_EQ(FileBytes(device.Host(pdfPath)), QByteArray("an older scan"));
    // Only the earlier PDF is in the folder; no temporary file was created beside it.
    EXPECT_EQ(FolderEntries(folder), QStringList(QStringLiteral("Scan.pdf")));
}

} // namespace

namespace {

// The last pieces of the PDF do not fit: the build fails with the system's own
// reason, and neither the earlier file nor a cut-off one is left behind.
TEST_F(PdfBuilderTest, PdfCutOffByTheDiskFailsWithTheSystemReasonAndKeepsTheEarlierFile)
{
    // A first, unlimited build of the same two pages gives the full size that the limits below are
    // measured against.
    AddPhoto(QStringLiteral("Temp0.jpg"), 640, 480, QStringLiteral("a note"));
    AddPhoto(QStringLiteral("Temp1.jpg"), 640, 480);
    const QString whole = QStringLiteral("\\My Documents\\Whole.pdf");
    ASSERT_TRUE(CPdfBuilder::Build(whole).Ok());
    const qint64 wholeSize = QFileInfo(device.Host(whole)).size();
    const QString pdfPath = QStringLiteral("\\My Documents\\Scan.pdf");
    ASSERT_TRUE(test::WriteFile(device.Host(pdfPath), "an older scan"));

    // Two limits: 10 bytes short cuts off only the last pieces of the PDF, and half the size cuts
    // it off mid-way.
    for (const qint64 room : {wholeSize - 10, wholeSize / 2}) {
        PdfBuildResult result;
        {
            // The limit is held only inside this block, so the checks after it read files without
            // it.
            test::FileSizeLimit limit{rlim_t(room)};
            result = CPdfBuilder::Build(pdfPath);
        }
        EXPECT_EQ(result.failure, Failure::OutputFile) << room;
        EXPECT_EQ(result.systemError, EFBIG) << room;
        // qt_error_string(EFBIG) is the system's text for that error, which the reason must carry.
        EXPECT_TRUE(result.Reason().contains(qt_error_string(EFBIG))) << result.Reason().toStdString();
        EXPECT_EQ(FileBytes(device.Host(pdfPath)), QByteArray("an older scan"));
        EXPECT_FALSE(FolderEntries(QStringLiteral("\\My Documents")).join(u' ').contains(QStringLiteral(".tmp")));
    }
}

} // namespace

namespace {

} // namespace

namespace {

// A PDF says what it is: its name as title, the program and version that made
// it, and when, in local time with the offset; a reader we did not write agrees,
// and qpdf finds nothing wrong with it.
TEST_F(PdfBuilderTest, DocumentInformationNamesTheFileTheProgramAndTheTime)
{
    // pdfinfo with -isodates prints dates as ISO 8601, which the date pattern below matches.
    AddPhoto(QStringLiteral("Temp0.jpg"), 64, 48, QStringLiteral("Привет 😀"));
    const QString pdfPath = QStringLiteral("\\My Documents\\Rechnung März.pdf");
    ASSERT_TRUE(CPdfBuilder::Build(pdfPath).Ok());

    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), device.Host(pdfPath)});
    // The title is the file name without ".pdf", with its non-ASCII character intact.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Title: +Rechnung März$"),
                                                 QRegularExpression::MultilineOption))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Creator: +Vellumo 1\\.0\\.226$"),
                                                 QRegularExpression::MultilineOption))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Producer: +Haru"), QRegularExpression::MultilineOption)))
        << info.toStdString();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (const char* field : {"CreationDate", "ModDate"})
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^%1: +%2T\\d\\d:\\d\\d:\\d\\d([+-]\\d\\d:\\d\\d|Z)$")
                                                         .arg(QLatin1String(field), today),
                                                     QRegularExpression::MultilineOption)))
            << info.toStdString();
    // qpdf --check prints this sentence only when it finds no structural errors.
    EXPECT_TRUE(RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), device.Host(pdfPath)})
                    .contains(QStringLiteral("No syntax or stream encoding errors found")));
}

} // namespace

namespace {

// CMYK and greyscale photos go in as they are and look right in a reader we did
// not write.
TEST_F(PdfBuilderTest, CmykAndGreyscalePhotosGoInAsTheyAreAndRenderRight)
{
    // int(model) goes into each file name, so the two photos do not overwrite each other.
    const test::Model models[] = {test::Model::Cmyk, test::Model::Gray};
    QStringList photos;
    for (const test::Model model : models)
        photos << AddPhotoBytes(QStringLiteral("halves%1.jpg").arg(int(model)), test::MakeHalvesJpeg(model, 64, 32));
    const QString pdfPath = QStringLiteral("\\My Documents\\Colours.pdf");
    ASSERT_TRUE(CPdfBuilder::Build(pdfPath).Ok());

    const test::WrittenPdf pdf(device.Host(pdfPath));
    ASSERT_EQ(pdf.pages.size(), 2u);
    // At 72 dpi the 64 x 32 page renders as a 64 x 32 image.
    const std::vector<QImage> rendered = RenderedPages(pdfPath);
    ASSERT_EQ(rendered.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const test::Model model = models[i];
        EXPECT_TRUE(pdf.pages[i].imageData == FileBytes(device.Host(photos[i])));
        ASSERT_EQ(rendered[i].size(), QSize(64, 32)) << int(model);
        for (const bool left : {true, false}) {
            // Readers turn ink into light by their own rules: the hue must hold.
            const QColor got = rendered[i].pixelColor(left ? 8 : 56, 16);
            const QColor want(test::HalvesColour(model, left));
            if (model == test::Model::Cmyk) {
                // Distance around the hue circle: 350 against 5 gives 345, and min(345, 15) = 15.
                const int turn = std::abs(got.hue() - want.hue());
                EXPECT_LT(std::min(turn, 360 - turn), 20) << "left " << left;
                // A saturation above 150 on the 0 to 255 scale shows the colour has not faded
                // towards grey.
                EXPECT_GT(got.saturation(), 150) << "left " << left;
            } else {
                // A grey pixel keeps its level within 12 and has equal red and blue.
                EXPECT_NEAR(got.red(), want.red(), 12) << "left " << left;
                EXPECT_EQ(got.red(), got.blue()) << "left " << left;
            }
        }
    }
}

} // namespace

namespace {

// Four blocks of colour, so that every turn and mirror shows.
QImage Quadrants(int width, int height)
{
    // Index = right half + 2 × bottom half: red at top left, green at top right, blue at bottom
    // left, near-white at bottom right. All eight orientations give different layouts, so any
    // wrong turn or mirror moves a colour.
    QImage image(width, height, QImage::Format_RGB32);
    const QRgb colours[4] = {qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220), qRgb(240, 240, 240)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[(x >= width / 2) + 2 * (y >= height / 2)]);
    return image;
}

// Photos under each EXIF orientation come out upright in a reader we did not
// write, with the JPEG in the file byte for byte.
TEST_F(PdfBuilderTest, EveryExifOrientationRendersUpright)
{
    // For each tag, the stored pixels are laid out so that the tag turns them upright, and the tag
    // is written into the JPEG.
    const QImage upright = Quadrants(80, 60);
    QStringList photos;
    for (int tag = 1; tag <= 8; ++tag) {
        photos << AddPhotoBytes(QStringLiteral("tag%1.jpg").arg(tag),
                                test::WithOrientationTag(test::EncodeJpeg(test::StoredForOrientation(upright, tag)), tag));
        PageRecord page;
        // Pages count from 1, so page tag is the photo just added. Its bitmap is already 80 x 60
        // even for tags 5 to 8, where the stored JPEG is 60 x 80.
        ASSERT_TRUE(GetPageList()->GetPage(tag, page));
        EXPECT_EQ(BitmapTable::Instance().Size(page.hBitmap), upright.size()) << tag;
    }
    const QString pdfPath = QStringLiteral("\\My Documents\\Turned.pdf");
    ASSERT_TRUE(CPdfBuilder::Build(pdfPath).Ok());

    const test::WrittenPdf pdf(device.Host(pdfPath));
    ASSERT_EQ(pdf.pages.size(), 8u);
    const std::vector<QImage> pages = RenderedPages(pdfPath);
    ASSERT_EQ(pages.size(), 8u);
    for (int tag = 1; tag <= 8; ++tag) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(pdf.pages[tag - 1].imageData == FileBytes(device.Host(photos[tag - 1])));
        const QImage& rendered = pages[tag - 1];
        ASSERT_EQ(rendered.size(), upright.size());
        // One point in each quadrant of the 80 x 60 image, away from the boundaries at x = 40 and
        // y = 30.
        for (const QPoint at : {QPoint(15, 12), QPoint(65, 12), QPoint(15, 48), QPoint(65, 48)}) {
            const QColor got = rendered.pixelColor(at);
            const QColor want = upright.pixelColor(at);
            // A tolerance of 40 allows for JPEG loss and the reader's scaling.
            EXPECT_NEAR(got.red(), want.red(), 40) << at.x() << "," << at.y();
            EXPECT_NEAR(got.green(), want.green(), 40) << at.x() << "," << at.y();
            EXPECT_NEAR(got.blue(), want.blue(), 40) << at.x() << "," << at.y();
        }
    }
}

// On paper the page has the paper's size in the orientation that fits the
// upright photo, and the photo sits in its middle, as large as it fits.
TEST_F(PdfBuilderTest, PaperSizesFitThePhotoCentred)
{
    // The 400 x 300 photo is wider than it is tall, so both papers are used in landscape. A4:
    // 841.89 / 400 = 2.105 and 595.276 / 300 = 1.984; the smaller scale gives 793.7 x 595.276, and
    // the left edge is (841.89 - 793.7) / 2 = 24.1. Letter: 792 / 400 = 1.98 against 2.04, which
    // gives 792 x 594 and a bottom edge of (612 - 594) / 2 = 9.
    AddPhoto(QStringLiteral("Wide.jpg"), 400, 300, QStringLiteral("note"));
    struct Case {
        PaperSize paper;
        double media[2];
        double image[4];  // left, bottom, width, height of the drawn photo
    } const cases[] = {
        {PaperSize::A4, {841.89, 595.276}, {24.1, 0, 793.7, 595.276}},
        {PaperSize::Letter, {792, 612}, {0, 9, 792, 594}},
    };
    for (const Case& c : cases) {
        const QString pdfPath = QStringLiteral("\\My Documents\\Paper.pdf");
        ASSERT_TRUE(CPdfBuilder::Build(pdfPath, c.paper).Ok());
        const test::WrittenPdf pdf(device.Host(pdfPath));
        ASSERT_EQ(pdf.pages.size(), 1u);
        EXPECT_NEAR(pdf.pages[0].mediaBox[2], c.media[0], 0.01);
        EXPECT_NEAR(pdf.pages[0].mediaBox[3], c.media[1], 0.01);
        // Width, 0, 0, height, left and bottom of the cm operator, each with one decimal.
        const QString expected = QStringLiteral("%1 0.0 0.0 %2 %3 %4 cm")
                                     .arg(c.image[2], 0, 'f', 1).arg(c.image[3], 0, 'f', 1)
                                     .arg(c.image[0], 0, 'f', 1).arg(c.image[1], 0, 'f', 1);
        const QString content = QString::fromLatin1(pdf.pages[0].content);
        QString rounded;
        // Every number in the content is reprinted with one decimal, so the comparison does not
        // depend on how many digits the builder writes; "0" becomes "0.0" and 24.0945 becomes
        // 24.1.
        for (const QString& word : content.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            bool number = false;
            const double value = word.toDouble(&number);
            rounded += (number ? QString::number(value, 'f', 1) : word) + u' ';
        }
        EXPECT_TRUE(rounded.contains(expected)) << content.toStdString() << " wanted " << expected.toStdString();
        ASSERT_EQ(pdf.pages[0].notes.size(), 1u);
        // The note stays in the paper's top-left corner: left at 0 and top at the media box
        // height.
        EXPECT_NEAR(pdf.pages[0].notes[0].rect[0], 0, 0.01);
        EXPECT_NEAR(pdf.pages[0].notes[0].rect[3], c.media[1], 0.01);
    }
}

} // namespace
