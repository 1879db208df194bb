// Text recognition against the decode it starts with, and Make PDF with the
// text layer against without.
// Run: build/bench/ocr_bench  (counters: recognise_to_decode, a 12 MP photo's
// recognition over a full TurboJPEG decode of it; text_to_plain <= 1.3 is the
// goal for 20 recognised pages; text_kb_per_page, what the text layer adds).
#include "bench/sample_photos.h"
#include "ocr/recognise_photo.h"
#include "pages/load_jpeg_bitmap.h"
#include "pages/page_list.h"
#include "pdf/pdf_builder.h"
#include "platform/jpeg_decoder.h"
#include "tests/support/temp_device.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace vellumo;

namespace {

// A 12 MP photo, written out as 20 pages for the PDF runs.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kPages = 20;

// Writes the same JPEG to kPages device paths and adds each one to the page list; the destructor
// clears the list again.
struct Fixture {
    test::TempDevice device;
    QByteArray jpeg = bench::SampleJpeg(kWidth, kHeight);
    QString firstPhoto;
    CPageList pages;

    Fixture()
    {
        for (int i = 0; i < kPages; ++i) {
            const QString path = QStringLiteral("\\My Documents\\Temp%1.jpg").arg(i);
            QFile file(device.Host(path));
            file.open(QIODevice::WriteOnly);
            file.write(jpeg);
            file.close();
            pages.AddPage(LoadJpegBitmap(path), path, QString());
        }
        // The host path of the first copy is what recognition reads in both benchmarks.
        firstPhoto = device.Host(QStringLiteral("\\My Documents\\Temp0.jpg"));
    }
    ~Fixture() { pages.ClearPages(false); }
};

// A function-local static, so the files are written once and both benchmarks share them.
Fixture& Photos()
{
    static Fixture fixture;
    return fixture;
}

double Seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

void BM_Recognise12MP(benchmark::State& state)
{
    double recognise = 0;
    double decode = 0;
    int words = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The decode is timed separately as the yardstick for the ratio, and DoNotOptimize keeps
        // the decoded pixels from being dropped.
        const QImage image = JpegDecoder::Decode(Photos().jpeg);
        decode += Seconds(timer);
        benchmark::DoNotOptimize(image.constBits());
        timer.restart();
        const PageText text = RecognisePhoto(Photos().firstPhoto, QStringLiteral("eng"));
        const double seconds = Seconds(timer);
        recognise += seconds;
        // The iteration's manual time is recognition alone, with the decode excluded.
        state.SetIterationTime(seconds);
        // A failed recognition skips the benchmark with its failure message and leaves the
        // counters unset.
        if (text.failed) {
            state.SkipWithError(text.failure.toStdString().c_str());
            return;
        }
        words = text.WordCount();
    }
    // Sums over iterations give the same ratio as means; for example, 12 s of recognition over 0.8
    // s of decode gives 15.
    state.counters["recognise_to_decode"] = recognise / decode;
    state.counters["decode_ms"] = decode * 1000 / double(state.iterations());
    state.counters["words"] = words;
}
// With UseManualTime, the values passed to SetIterationTime are what gets reported; two iterations
// keep the slow recognition runs few.
BENCHMARK(BM_Recognise12MP)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MakePdf20(benchmark::State& state)
{
    // Every page shows the same photo: its text is read once.
    const PageText text = RecognisePhoto(Photos().firstPhoto, QStringLiteral("eng"));
    // The single recognition result is copied for all 20 pages.
    const std::vector<PageText> texts(kPages, text);
    const QString pdf = Photos().device.Host(QStringLiteral("\\My Documents\\Bench.pdf"));
    double withText = 0;
    double plain = 0;
    qint64 plainBytes = 0;
    qint64 textBytes = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The plain build runs first and the text build second, and the PDF is removed after each
        // so that every build starts without one.
        const PdfBuildResult without = CPdfBuilder::BuildToHostFile(&Photos().pages, pdf);
        plain += Seconds(timer);
        plainBytes = QFileInfo(pdf).size();
        QFile::remove(pdf);
        timer.restart();
        const PdfBuildResult with = CPdfBuilder::BuildToHostFile(&Photos().pages, pdf, PaperSize::AsPhotographed, &texts);
        const double seconds = Seconds(timer);
        withText += seconds;
        // Only the text build's time counts as the iteration's time.
        state.SetIterationTime(seconds);
        textBytes = QFileInfo(pdf).size();
        QFile::remove(pdf);
        // Either failure skips the run with both reasons joined; this check comes after the file
        // sizes are read.
        if (!without.Ok() || !with.Ok()) {
            state.SkipWithError((without.Reason() + with.Reason()).toStdString().c_str());
            return;
        }
    }
    state.counters["text_to_plain"] = withText / plain;
    state.counters["plain_s"] = plain / double(state.iterations());
    state.counters["words_per_page"] = text.WordCount();
    // The size difference from the last iteration, spread over the pages; for example, 200 KiB
    // more for 20 pages gives 10.
    state.counters["text_kb_per_page"] = double(textBytes - plainBytes) / 1024.0 / kPages;
}
BENCHMARK(BM_MakePdf20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Building the fixture here keeps the writing and loading of the 20 pages out of every
    // benchmark's timing.
    Photos();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
