// Restoring saved pages against decoding the same JPEGs at full size, in one run.
// Run: build/bench/restore_bench  (the ratio is the counter "ratio_to_full_decode").
#include "app/main_scan_dlg.h"
#include "bench/sample_photos.h"
#include "pages/page_list.h"
#include "platform/jpeg_decoder.h"
#include "settings/general_settings.h"
#include "settings/registry_values.h"
#include "tests/support/temp_device.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace vellumo;

namespace {

constexpr int kPages = 50;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

struct Fixture {
    test::TempDevice device;
    QStringList paths;
    QString savedText;

    Fixture()
    {
        const QByteArray jpeg = bench::SampleJpeg(kWidth, kHeight);
        for (int i = 0; i < kPages; ++i) {
            const QString path = QStringLiteral("\\My Documents\\Temp%1.jpg").arg(i);
            QFile file(device.Host(path));
            file.open(QIODevice::WriteOnly);
            file.write(jpeg);
            paths << path;
            savedText += path + QStringLiteral(":&~%");
        }
    }
};

Fixture& Pages()
{
    static Fixture fixture;
    return fixture;
}

double FullDecodeSeconds()
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : Pages().paths) {
        QFile file(Pages().device.Host(path));
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(JpegDecoder::Decode(file.readAll()));
    }
    return timer.nsecsElapsed() / 1e9;
}

void BM_FullDecode50(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(FullDecodeSeconds());
}
BENCHMARK(BM_FullDecode50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Restore50(benchmark::State& state)
{
    const double baseline = FullDecodeSeconds();
    double restore = 0;
    qsizetype idleMax = 0;
    int iterations = 0;
    for (auto _ : state) {
        RegWriteMultiString(QStringLiteral("software\\Vellumo\\GeneralSettings"), QStringLiteral("ScanPages"), Pages().savedText);
        QElapsedTimer timer;
        timer.start();
        {
            CMainScanDlg dlg;
            const double seconds = timer.nsecsElapsed() / 1e9;
            state.SetIterationTime(seconds);
            restore += seconds;
            ++iterations;
            if (dlg.m_nPageCount != kPages)
                state.SkipWithError("not every page was restored");
            PageRecord rec;
            for (int n = 2; dlg.m_pPageList->GetPage(n, rec); ++n)
                idleMax = std::max(idleMax, BitmapTable::Instance().DecodedBytes(rec.hBitmap));
        }
        ReleasePageList();
        ReleaseGeneralSettings();
    }
    state.counters["ratio_to_full_decode"] = restore / iterations / baseline;
    state.counters["idle_page_decoded_bytes_max"] = double(idleMax);
}
BENCHMARK(BM_Restore50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Pages();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
