// The PDF of 50 twelve-megapixel photos against Debian's img2pdf on the same files
// and against a plain copy of them, in one run.
// Run: build/bench/pdf_bench  (counters: ratio_img2pdf_to_build >= 2 is the goal;
// ratio_build_to_copy; own_work_ms, the build less the same libharu calls made
// bare, which is almost all the flush to disk that keeps the file whole (compare
// copy_sync_ms); pdf_bytes_over_jpegs_per_page <= 1024; peak_rss_mb).
#include "bench/sample_photos.h"
#include "pages/load_jpeg_bitmap.h"
#include "pages/page_list.h"
#include "pdf/pdf_builder.h"
#include "tests/support/temp_device.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <hpdf.h>
#include <malloc.h>
#include <unistd.h>

using namespace vellumo;

namespace {

constexpr int kPages = 50;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
const QString kPdf = QStringLiteral("\\My Documents\\Bench.pdf");

struct Fixture {
    test::TempDevice device;
    QStringList hostPaths;
    qint64 jpegBytes = 0;

    Fixture()
    {
        const QByteArray jpeg = bench::SampleJpeg(kWidth, kHeight);
        for (int i = 0; i < kPages; ++i) {
            const QString path = QStringLiteral("\\My Documents\\Temp%1.jpg").arg(i);
            QFile file(device.Host(path));
            file.open(QIODevice::WriteOnly);
            file.write(jpeg);
            file.close();
            hostPaths << device.Host(path);
            jpegBytes += jpeg.size();
            GetPageList()->AddPage(LoadJpegBitmap(nullptr, path, false), path, QStringLiteral("Seite %1").arg(i + 1));
        }
    }
};

Fixture& Photos()
{
    static Fixture fixture;
    return fixture;
}

double Seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

struct CopySeconds {
    double total = 0;
    double sync = 0;
};

// The floor: the JPEG bytes read and written once into one file, synced as the
// PDF is (the sync on its own too, as it is a fixed cost of keeping a file whole).
CopySeconds PlainCopySeconds()
{
    const QString out = Photos().device.Host(QStringLiteral("\\My Documents\\copy.bin"));
    QElapsedTimer timer;
    timer.start();
    QFile target(out);
    target.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString& path : Photos().hostPaths) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        target.write(file.readAll());
    }
    target.flush();
    QElapsedTimer sync;
    sync.start();
    ::fsync(target.handle());
    const CopySeconds seconds{Seconds(timer), Seconds(sync)};
    target.close();
    QFile::remove(out);
    return seconds;
}

double Img2pdfSeconds()
{
    const QString out = Photos().device.Host(QStringLiteral("\\My Documents\\img2pdf.pdf"));
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QStringLiteral("img2pdf"), QStringList(Photos().hostPaths) << QStringLiteral("-o") << out);
    const bool ok = process.waitForFinished(600000) && process.exitCode() == 0;
    const double seconds = Seconds(timer);
    QFile::remove(out);
    return ok ? seconds : -1;
}

// The library's own share: the builder's calls on the same files, with no
// checks, notes, temporary file or syncing around them.
double LibharuAloneSeconds()
{
    const QString out = Photos().device.Host(QStringLiteral("\\My Documents\\bare.pdf"));
    QElapsedTimer timer;
    timer.start();
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    HPDF_SetCompressionMode(doc, HPDF_COMP_ALL);
    for (const QString& path : Photos().hostPaths) {
        HPDF_Page page = HPDF_AddPage(doc);
        HPDF_Page_SetWidth(page, kWidth);
        HPDF_Page_SetHeight(page, kHeight);
        HPDF_Image image = HPDF_LoadJpegImageFromFile(doc, QFile::encodeName(path).constData());
        HPDF_Page_DrawImage(page, image, 0, 0, kWidth, kHeight);
    }
    HPDF_SaveToFile(doc, QFile::encodeName(out).constData());
    HPDF_Free(doc);
    const double seconds = Seconds(timer);
    QFile::remove(out);
    return seconds;
}

qint64 StatusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(strlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Forgets the process's peak, so the next peak is the build's own.
void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void BM_Build50(benchmark::State& state)
{
    double build = 0;
    double img2pdf = 0;
    double copy = 0;
    double copySync = 0;
    double bare = 0;
    qint64 peakKb = 0;
    qint64 pdfBytes = 0;
    for (auto _ : state) {
        const CopySeconds copied = PlainCopySeconds();
        copy += copied.total;
        copySync += copied.sync;
        const double external = Img2pdfSeconds();
        if (external < 0) {
            state.SkipWithError("img2pdf did not run (apt-get install img2pdf)");
            return;
        }
        img2pdf += external;
        bare += LibharuAloneSeconds();

        // Freed heap goes back to the system first, or the build would reuse it unseen.
        malloc_trim(0);
        ResetPeakMemory();
        const qint64 before = StatusKb("VmRSS:");
        QElapsedTimer timer;
        timer.start();
        const PdfBuildResult result = CPdfBuilder::Build(kPdf);
        const double seconds = Seconds(timer);
        state.SetIterationTime(seconds);
        build += seconds;
        peakKb = std::max(peakKb, StatusKb("VmHWM:") - before);
        if (!result.Ok()) {
            state.SkipWithError(result.Reason().toStdString().c_str());
            return;
        }
        pdfBytes = QFileInfo(Photos().device.Host(kPdf)).size();
        // A fresh name each time, as the Make PDF screen proposes, and as img2pdf gets:
        // replacing a file first frees the old one's blocks.
        QFile::remove(Photos().device.Host(kPdf));
    }
    state.counters["ratio_img2pdf_to_build"] = img2pdf / build;
    state.counters["ratio_img2pdf_to_libharu"] = img2pdf / bare;
    state.counters["ratio_build_to_copy"] = build / copy;
    state.counters["own_work_ms"] = (build - bare) * 1000 / double(state.iterations());
    state.counters["libharu_s"] = bare / double(state.iterations());
    state.counters["img2pdf_s"] = img2pdf / double(state.iterations());
    state.counters["copy_s"] = copy / double(state.iterations());
    state.counters["copy_sync_ms"] = copySync * 1000 / double(state.iterations());
    state.counters["jpegs_mb"] = double(Photos().jpegBytes) / 1048576.0;
    state.counters["pdf_bytes_over_jpegs_per_page"] = double(pdfBytes - Photos().jpegBytes) / kPages;
    state.counters["peak_rss_mb"] = double(peakKb) / 1024.0;
}
BENCHMARK(BM_Build50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Photos();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleasePageList();
    return 0;
}
