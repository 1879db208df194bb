// The main screen's first paint, from its construction (which restores the saved
// pages) to the first page drawn (which decodes it), with 500 saved camera-like
// photos against 1, alternating; painting a fitted 12-megapixel page against a
// fitted 1-megapixel page; and paging through 50 such pages within the bitmap
// memory budget, in one run.
// Run: build/bench/paint_bench  (counters: first_paint_500_over_1, the goal is
// <= 1.5; ratio_to_1mp).
#include "app/main_scan_dlg.h"
#include "bench/alternating_runs.h"
#include "bench/sample_photos.h"
#include "pages/page_list.h"
#include "settings/general_settings.h"
#include "settings/registry_values.h"
#include "tests/support/temp_device.h"
#include "tests/support/main_screen_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace vellumo;
using test::Seen;

namespace {

struct Screen {
    test::TempDevice device;
    std::unique_ptr<CMainScanDlg> dlg;

    Screen(int width, int height, int pages)
    {
        const QByteArray jpeg = bench::SampleJpeg(width, height);
        QString saved;
        for (int i = 0; i < pages; ++i) {
            const QString path = QStringLiteral("\\My Documents\\Temp%1.jpg").arg(i);
            QFile file(device.Host(path));
            file.open(QIODevice::WriteOnly);
            file.write(jpeg);
            saved += path + QStringLiteral(":&~%");
        }
        RegWriteMultiString(QStringLiteral("software\\Vellumo\\GeneralSettings"), QStringLiteral("ScanPages"), saved);
        dlg = std::make_unique<CMainScanDlg>();
        dlg->Create(nullptr);
        dlg->ResizeClient(QSize(480, 640));
        QCoreApplication::processEvents();
    }
    ~Screen()
    {
        dlg->DestroyWindow();
        dlg.reset();
        ReleasePageList();
        ReleaseGeneralSettings();
    }
    // Paints the whole screen once, off screen.
    double PaintSeconds()
    {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(dlg->grab());
        return timer.nsecsElapsed() / 1e9;
    }
};

double MeanPaint(Screen& screen, int rounds)
{
    screen.PaintSeconds();  // the first paint decodes at display scale
    double total = 0;
    for (int i = 0; i < rounds; ++i)
        total += screen.PaintSeconds();
    return total / rounds;
}

// One screen at a time: the page list and the device are process-wide.
double MeanPaintOf(int width, int height)
{
    Screen screen(width, height, 1);
    return MeanPaint(screen, 20);
}

void BM_PaintFitted(benchmark::State& state)
{
    double ratio = 0;
    for (auto _ : state) {
        const double small = MeanPaintOf(1155, 866);
        const double large = MeanPaintOf(4000, 3000);
        state.SetIterationTime(large);
        ratio = large / small;
    }
    state.counters["ratio_to_1mp"] = ratio;
}
BENCHMARK(BM_PaintFitted)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

void BM_PageThrough50(benchmark::State& state)
{
    Screen screen(4000, 3000, 50);
    qsizetype peak = 0;
    for (auto _ : state) {
        PageRecord rec;
        for (int n = 1; Seen(screen.dlg).Session().Pages()->GetPage(n, rec); ++n) {
            Seen(screen.dlg).m_hShownBitmap() = rec.hBitmap;
            screen.PaintSeconds();
            peak = std::max(peak, BitmapTable::Instance().TotalDecodedBytes());
        }
    }
    state.counters["peak_decoded_bytes"] = double(peak);
}
BENCHMARK(BM_PageThrough50)->Unit(benchmark::kMillisecond)->Iterations(1);

// Camera-like photos, each a file of its own, for the first paint.
struct CameraPages {
    static constexpr int kMany = 500;
    test::TempDevice device;
    QStringList names;

    CameraPages() : names(bench::WriteCameraPhotos(device.Host(QStringLiteral("\\My Documents")), kMany)) {}
    void Save(int n) const
    {
        QString saved;
        for (int i = 0; i < n; ++i)
            saved += QStringLiteral("\\My Documents\\") + names[i] + QStringLiteral(":&~%");
        RegWriteMultiString(QStringLiteral("software\\Vellumo\\GeneralSettings"), QStringLiteral("ScanPages"), saved);
    }
};

// From the screen's construction to its first paint; -1 when the pages were not
// all restored or the first one was not drawn.
double FirstPaintSeconds(const CameraPages& pages, int n)
{
    pages.Save(n);
    QElapsedTimer timer;
    timer.start();
    double seconds = -1;
    {
        CMainScanDlg dlg;
        dlg.Create(nullptr);
        dlg.ResizeClient(QSize(480, 640));
        benchmark::DoNotOptimize(dlg.grab());
        seconds = double(timer.nsecsElapsed()) / 1e9;
        if (Seen(dlg).Session().Count() != n || BitmapTable::Instance().DecodedBytes(Seen(dlg).m_hShownBitmap()) == 0)
            seconds = -1;
        dlg.DestroyWindow();
    }
    ReleasePageList();
    ReleaseGeneralSettings();
    return seconds;
}

void BM_FirstPaint500Against1(benchmark::State& state)
{
    const CameraPages pages;
    FirstPaintSeconds(pages, 1);  // the first screen of a process loads what later ones share
    bench::AlternatingTotals seconds;
    if (!bench::RunAlternating(
            state, [&] { return FirstPaintSeconds(pages, 1); }, [&] { return FirstPaintSeconds(pages, CameraPages::kMany); },
            "the pages were not all restored, or the first was not drawn", &seconds))
        return;
    state.counters["first_paint_1_s"] = seconds.a / double(state.iterations());
    state.counters["first_paint_500_s"] = seconds.b / double(state.iterations());
    state.counters["first_paint_500_over_1"] = seconds.b / seconds.a;
}
BENCHMARK(BM_FirstPaint500Against1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
