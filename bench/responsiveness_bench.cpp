// The window's thread and long work: while the user keeps pressing keys, the
// longest gap between two turns of the event loop during a scan of a 12 MP
// camera photo with straightening on, against the same scan with it off; the
// same gap during a change of page look with 20 straightened pages and during
// Make PDF of 200 pages, against that scan without straightening; the time from
// Scan to the page shown, on against off; and the peak memory of a whole scan,
// each side in a program of its own. Recognition is off on every side.
// Run: build/bench/responsiveness_bench  (counters: scan_gap_on_over_off,
// new_look_gap_over_scan_off and make_pdf_gap_over_scan_off, goal <= 1.3;
// make_pdf_bar_moves, goal >= 5; page_shown_on_over_off and
// scan_memory_on_over_off, goal <= 1.5).
#include "app/main_scan_dlg.h"
#include "bench/alternating_runs.h"
#include "bench/child_process.h"
#include "bench/sample_photos.h"
#include "pages/page_list.h"
#include "pdf/dlg_wait_process.h"
#include "res/resource_ids.h"
#include "settings/general_settings.h"
#include "settings/main_setting_dlg.h"
#include "settings/pdf_settings.h"
#include "settings/registry_values.h"
#include "tests/support/fake_camera.h"
#include "tests/support/main_screen_probe.h"
#include "tests/support/temp_device.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstring>
#include <functional>

using namespace vellumo;
using test::Seen;

namespace {

const QString kGeneral = QStringLiteral("software\\Vellumo\\GeneralSettings");
const QString kPdf = QStringLiteral("software\\Vellumo\\PDFSettings");

const QByteArray& CameraPage()
{
    static const QByteArray jpeg = bench::SampleJpeg(bench::kCameraWidth, bench::kCameraHeight);
    return jpeg;
}

// A fresh device whose options every side sets alike: no camera tip, no
// recognition, straightening as asked, and `pages` saved camera pages.
struct Device {
    test::TempDevice device;

    Device(bool straighten, int pages)
    {
        RegWriteBool(kGeneral, QStringLiteral("OpenCameraTip"), 0);
        RegWriteBool(kGeneral, QStringLiteral("AutoStraighten"), straighten ? 1 : 0);
        RegWriteDword(kPdf, QStringLiteral("SearchablePDF"), 0);
        RegWriteDword(kPdf, QStringLiteral("PageLook"), 0);
        QString saved;
        for (int i = 0; i < pages; ++i) {
            const QString path = QStringLiteral("\\My Documents\\Saved%1.jpg").arg(i);
            QFile file(device.Host(path));
            if (!file.open(QIODevice::WriteOnly) || file.write(CameraPage()) != CameraPage().size())
                qFatal("cannot write the saved pages");
            saved += path + QStringLiteral(":&~%");
        }
        RegWriteMultiString(kGeneral, QStringLiteral("ScanPages"), saved);
    }
    ~Device()
    {
        ReleasePageList();
        ReleaseGeneralSettings();
        ReleasePDFSettings();
    }
};

// The user's keys, every 10 ms, paging back and forth, and the longest time
// between two of them, in seconds.
class KeysAndGaps {
public:
    explicit KeysAndGaps(QWidget* target) : m_target(target)
    {
        m_keys.setInterval(10);
        QObject::connect(&m_keys, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
            if (!m_target)
                return;
            QKeyEvent key(QEvent::KeyPress, (m_count++ % 2) ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(m_target, &key);
        });
        m_clock.start();
        m_keys.start();
    }
    double LongestSeconds() const { return double(m_longest) / 1e9; }

private:
    QWidget* m_target;
    QTimer m_keys;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    int m_count = 0;
};

// Runs the event loop until `done`, at most `seconds`.
bool RunUntil(const std::function<bool()>& done, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.hasExpired(qint64(seconds * 1000)))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Screen {
    std::unique_ptr<CMainScanDlg> dlg = std::make_unique<CMainScanDlg>();

    Screen()
    {
        dlg->Create(nullptr);
        dlg->ResizeClient(QSize(480, 640));
        benchmark::DoNotOptimize(dlg->grab());
    }
    ~Screen()
    {
        dlg->DestroyWindow();
        dlg.reset();
    }
    bool Idle() const { return Seen(*dlg).Jobs().Pending() == 0; }
};

// The longest gap while one camera page is scanned beside a saved one, until
// its straightening (if any) is done and shown; -1 when the scan added no page.
double ScanGap(bool straighten)
{
    Device device(straighten, 1);
    test::FakeCamera* camera = test::FakeCamera::Install();
    camera->script = {{test::FakeCamera::Shot::File, {}, 1, CameraPage()}};
    double gap = -1;
    {
        Screen screen;
        KeysAndGaps keys(screen.dlg.get());
        QTimer::singleShot(0, screen.dlg.get(), [&] { screen.dlg->OnScanPage(); });
        const bool scanned = RunUntil([&] { return Seen(*screen.dlg).Session().Count() == 2 && screen.Idle(); }, 30);
        RunUntil([] { return false; }, 0.2);  // the answer's page and outline drawn
        if (scanned)
            gap = keys.LongestSeconds();
    }
    test::FakeCamera::Uninstall();
    return gap;
}

// From Scan to the new page drawn; -1 when no page came.
double PageShownSeconds(bool straighten)
{
    Device device(straighten, 0);
    test::FakeCamera* camera = test::FakeCamera::Install();
    camera->script = {{test::FakeCamera::Shot::File, {}, 1, CameraPage()}};
    double seconds = -1;
    {
        Screen screen;
        QElapsedTimer clock;
        clock.start();
        screen.dlg->OnScanPage();
        benchmark::DoNotOptimize(screen.dlg->grab());
        if (Seen(*screen.dlg).Session().Count() == 1)
            seconds = double(clock.nsecsElapsed()) / 1e9;
        RunUntil([&] { return screen.Idle(); }, 30);
    }
    test::FakeCamera::Uninstall();
    return seconds;
}

// The longest gap while 20 straightened pages are cut again for the other look.
double NewLookGap()
{
    Device device(true, 0);
    test::FakeCamera* camera = test::FakeCamera::Install();
    constexpr int kPages = 20;
    for (int i = 0; i < kPages; ++i)
        camera->script.push_back({test::FakeCamera::Shot::File, {}, 1, CameraPage()});
    double gap = -1;
    {
        Screen screen;
        for (int i = 0; i < kPages; ++i)
            screen.dlg->OnScanPage();
        RunUntil([&] { return screen.Idle(); }, 120);
        // The settings screen answered as a user would: the Document look, then OK.
        QTimer::singleShot(0, [] {
            auto* settings = qobject_cast<CMainSettingDlg*>(QApplication::activeModalWidget());
            if (!settings)
                return;
            settings->m_pagePdf.m_comboPageLook->setCurrentIndex(1);
            emit settings->m_pagePdf.m_comboPageLook->activated(1);
            settings->SendCommand(ID_SETTING_OK);
        });
        screen.dlg->SendCommand(ID_MENU_SETTINGS);
        KeysAndGaps keys(screen.dlg.get());
        const bool recut = Seen(*screen.dlg).Jobs().Pending() == kPages && RunUntil([&] { return screen.Idle(); }, 120);
        if (recut)
            gap = keys.LongestSeconds();
    }
    test::FakeCamera::Uninstall();
    return gap;
}

// The longest gap while 200 pages become a PDF, and how often the bar moved.
double MakePdfGap(int* barMoves)
{
    constexpr int kPages = 200;
    Device device(false, kPages);
    double gap = -1;
    {
        Screen screen;
        CDlgWaitProcess progress(QStringLiteral("\\My Documents\\Scan.pdf"), *GetPageList());
        QObject::connect(progress.m_progress, &QProgressBar::valueChanged, [barMoves](int) { ++*barMoves; });
        KeysAndGaps keys(nullptr);
        if (progress.DoModal() == IDOK && QFile::exists(device.device.Host(QStringLiteral("\\My Documents\\Scan.pdf"))))
            gap = keys.LongestSeconds();
    }
    return gap;
}

void BM_ScanGapOnAgainstOff(benchmark::State& state)
{
    ScanGap(false);  // the first screen of a process loads what later ones share
    bench::AlternatingTotals gaps;
    if (!bench::RunAlternating(state, [] { return ScanGap(false); }, [] { return ScanGap(true); },
                               "a scan added no page", &gaps))
        return;
    state.counters["scan_gap_off_ms"] = 1000 * gaps.a / double(state.iterations());
    state.counters["scan_gap_on_ms"] = 1000 * gaps.b / double(state.iterations());
    state.counters["scan_gap_on_over_off"] = gaps.b / gaps.a;
}
BENCHMARK(BM_ScanGapOnAgainstOff)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PageShownOnAgainstOff(benchmark::State& state)
{
    bench::AlternatingTotals seconds;
    if (!bench::RunAlternating(state, [] { return PageShownSeconds(false); }, [] { return PageShownSeconds(true); },
                               "a scan added no page", &seconds))
        return;
    state.counters["page_shown_off_ms"] = 1000 * seconds.a / double(state.iterations());
    state.counters["page_shown_on_ms"] = 1000 * seconds.b / double(state.iterations());
    state.counters["page_shown_on_over_off"] = seconds.b / seconds.a;
}
BENCHMARK(BM_PageShownOnAgainstOff)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_LongWorkGapsAgainstScanOff(benchmark::State& state)
{
    double baseline = 0, newLook = 0, makePdf = 0;
    int barMoves = 0;
    for (auto _ : state) {
        baseline = ScanGap(false);
        newLook = NewLookGap();
        barMoves = 0;
        makePdf = MakePdfGap(&barMoves);
        if (baseline < 0 || newLook < 0 || makePdf < 0) {
            state.SkipWithError("a look change or a PDF did not finish");
            return;
        }
        state.SetIterationTime(newLook + makePdf);
    }
    state.counters["new_look_gap_over_scan_off"] = newLook / baseline;
    state.counters["make_pdf_gap_over_scan_off"] = makePdf / baseline;
    state.counters["make_pdf_bar_moves"] = barMoves;
}
BENCHMARK(BM_LongWorkGapsAgainstScanOff)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// One scan in a program of its own, for its peak memory (--scan-once on|off).
int ScanOnce(bool straighten)
{
    const double gap = ScanGap(straighten);
    return gap < 0 ? 1 : 0;
}

void BM_ScanMemoryOnAgainstOff(benchmark::State& state)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString scratch = QDir::temp().filePath(QStringLiteral("vellumo-scan-memory.txt"));
    double off = 0, on = 0;
    for (auto _ : state) {
        off = double(bench::PeakMemoryKb(self, {QStringLiteral("--scan-once"), QStringLiteral("off")}, scratch));
        on = double(bench::PeakMemoryKb(self, {QStringLiteral("--scan-once"), QStringLiteral("on")}, scratch));
        if (off <= 0 || on <= 0) {
            state.SkipWithError("a scan in a program of its own failed");
            return;
        }
        state.SetIterationTime(1);
    }
    state.counters["scan_memory_off_kb"] = off;
    state.counters["scan_memory_on_kb"] = on;
    state.counters["scan_memory_on_over_off"] = on / off;
}
BENCHMARK(BM_ScanMemoryOnAgainstOff)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--scan-once") == 0)
        return ScanOnce(std::strcmp(argv[2], "on") == 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
