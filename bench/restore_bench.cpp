// Restoring 10,000 saved pages against restoring 100, alternating, in one run:
// the main screen's start-up is linear in its pages and proves each photo
// without decoding it.
// Run: build/bench/restore_bench  (counters: restore_10000_s, the goal is < 1;
// ratio_10000_to_100, about 100 when linear).
#include "app/main_scan_dlg.h"
#include "bench/alternating_runs.h"
#include "pages/page_list.h"
#include "settings/general_settings.h"
#include "settings/registry_values.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/temp_device.h"
#include "tests/support/main_screen_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace vellumo;
using test::Seen;

namespace {

constexpr int kFew = 100;
constexpr int kMany = 10000;

// Small photos, each a file of its own, as a long session of thumbnails leaves.
struct Pages {
    test::TempDevice device;
    QStringList paths;

    Pages()
    {
        const QByteArray jpeg = test::MakeJpeg(160, 120);
        for (int i = 0; i < kMany; ++i) {
            const QString path = QStringLiteral("\\My Documents\\Temp%1.jpg").arg(i);
            if (!test::WriteFile(device.Host(path), jpeg)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(device.Host(path)));
                std::exit(1);
            }
            paths << path;
        }
    }
    void Save(int n) const
    {
        QString saved;
        for (int i = 0; i < n; ++i)
            saved += paths[i] + QStringLiteral(":Seite %1&~%").arg(i + 1);
        RegWriteMultiString(QStringLiteral("software\\Vellumo\\GeneralSettings"), QStringLiteral("ScanPages"), saved);
    }
};

Pages& Fixture()
{
    static Pages pages;
    return pages;
}

// The main screen's construction, which restores the saved pages; -1 when
// not every page came back.
double RestoreSeconds(int n)
{
    Fixture().Save(n);
    QElapsedTimer timer;
    timer.start();
    double seconds = 0;
    {
        CMainScanDlg dlg;
        seconds = double(timer.nsecsElapsed()) / 1e9;
        if (Seen(dlg).Session().Count() != n)
            seconds = -1;
    }
    ReleasePageList();
    ReleaseGeneralSettings();
    return seconds;
}

void BM_Restore10000Against100(benchmark::State& state)
{
    RestoreSeconds(kFew);  // the first screen of a process loads what later ones share
    bench::AlternatingTotals seconds;
    if (!bench::RunAlternating(
            state, [] { return RestoreSeconds(kFew); }, [] { return RestoreSeconds(kMany); },
            "not every page was restored", &seconds))
        return;
    state.counters["restore_100_s"] = seconds.a / double(state.iterations());
    state.counters["restore_10000_s"] = seconds.b / double(state.iterations());
    state.counters["ratio_10000_to_100"] = seconds.b / seconds.a;
}
BENCHMARK(BM_Restore10000Against100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
