// The headless build, `vellumo --make-pdf`, of 50 camera-like photos against
// Debian's img2pdf and against `cat` of the same files plus an fsync: each run
// as a whole process on the same files in page cache, alternating, in one run.
// Then the build's peak memory at 1, 10, 50 and 200 pages.
// Run: build/bench/pdf_bench
// Counters: ratio_img2pdf_to_build (the goal is >= 2), ratio_build_to_cat_fsync;
// peak_rss_mb per page count, held_per_page_over_jpeg (what each further page
// keeps in memory until the file is saved, over its JPEG's size: 1 when the
// library holds every photo, near 0 when photos stream from their files).
#include "bench/child_process.h"
#include "bench/sample_photos.h"
#include "settings/registry_values.h"
#include "tests/support/temp_device.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

using namespace vellumo;

namespace {

constexpr int kPages = 50;
constexpr int kMostPages = 200;

struct Photos {
    test::TempDevice device;
    QString folder;
    QStringList hostPaths;

    Photos() : folder(device.Host(QStringLiteral("\\My Documents")))
    {
        for (const QString& name : bench::WriteCameraPhotos(folder, kMostPages))
            hostPaths << QDir(folder).filePath(name);
    }
    QStringList First(int n) const { return hostPaths.mid(0, n); }
    qint64 Bytes(int n) const
    {
        qint64 total = 0;
        for (const QString& path : First(n))
            total += QFileInfo(path).size();
        return total;
    }
    // The saved pages the build reads: the first n photos, each with a note.
    void SavePages(int n) const
    {
        QString saved;
        for (int i = 0; i < n; ++i)
            saved += QStringLiteral("\\My Documents\\Photo%1.jpg:Seite %2&~%").arg(i).arg(i + 1);
        RegWriteMultiString(QStringLiteral("software\\Vellumo\\GeneralSettings"), QStringLiteral("ScanPages"), saved);
    }
    QString Output(const char* name) const { return device.Root() + u'/' + QLatin1String(name); }
};

Photos& Fixture()
{
    static Photos photos;
    return photos;
}

bench::ChildRun MakePdf(const QString& out)
{
    return bench::RunChild(QStringLiteral(VELLUMO_BINARY),
                           {QStringLiteral("--root"), Fixture().device.Root(), QStringLiteral("--make-pdf"), out});
}

bench::ChildRun Img2pdf(const QStringList& photos, const QString& out)
{
    return bench::RunChild(QStringLiteral("img2pdf"), QStringList(photos) << QStringLiteral("-o") << out);
}

// The floor of any PDF writer that keeps its file: the bytes read, written and
// synced to the disk once.
bench::ChildRun CatAndSync(const QStringList& photos, const QString& out)
{
    QElapsedTimer timer;
    timer.start();
    bench::ChildRun run = bench::RunChild(QStringLiteral("cat"), photos, out);
    const int fd = ::open(QFile::encodeName(out).constData(), O_WRONLY | O_CLOEXEC);
    run.ok = run.ok && fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    return run;
}

int PdfPages(const QString& pdf)
{
    const QString count = Fixture().Output("pages.txt");
    if (!bench::RunChild(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf}, count).ok)
        return -1;
    QFile file(count);
    file.open(QIODevice::ReadOnly);
    return file.readAll().trimmed().toInt();
}

void BM_MakePdf50(benchmark::State& state)
{
    Photos& photos = Fixture();
    const QStringList files = photos.First(kPages);
    photos.SavePages(kPages);
    const QString ours = photos.Output("vellumo.pdf");
    const QString theirs = photos.Output("img2pdf.pdf");
    const QString copy = photos.Output("cat.bin");
    // Into page cache, and a check of what the build writes (qpdf reads it).
    if (!bench::RunChild(QStringLiteral("cat"), files).ok || !MakePdf(ours).ok || PdfPages(ours) != kPages) {
        state.SkipWithError("vellumo --make-pdf did not write the 50 pages");
        return;
    }
    if (!Img2pdf(files, theirs).ok) {
        state.SkipWithError("img2pdf did not run (apt-get install img2pdf)");
        return;
    }
    double build = 0;
    double img2pdf = 0;
    double cat = 0;
    int round = 0;
    for (auto _ : state) {
        // A fresh name each time for every side: replacing a file first frees its blocks.
        for (const QString& out : {ours, theirs, copy})
            QFile::remove(out);
        bench::ChildRun a;
        bench::ChildRun b;
        bench::ChildRun c;
        if (round++ % 2 == 0) {
            a = MakePdf(ours);
            b = Img2pdf(files, theirs);
            c = CatAndSync(files, copy);
        } else {
            c = CatAndSync(files, copy);
            b = Img2pdf(files, theirs);
            a = MakePdf(ours);
        }
        if (!a.ok || !b.ok || !c.ok) {
            state.SkipWithError("a run failed");
            return;
        }
        state.SetIterationTime(a.seconds);
        build += a.seconds;
        img2pdf += b.seconds;
        cat += c.seconds;
    }
    const double rounds = double(state.iterations());
    state.counters["build_s"] = build / rounds;
    state.counters["img2pdf_s"] = img2pdf / rounds;
    state.counters["cat_fsync_s"] = cat / rounds;
    state.counters["ratio_img2pdf_to_build"] = img2pdf / build;
    state.counters["ratio_build_to_cat_fsync"] = build / cat;
    state.counters["jpegs_mb"] = double(photos.Bytes(kPages)) / 1e6;
    state.counters["pdf_bytes_over_jpegs_per_page"] = double(QFileInfo(ours).size() - photos.Bytes(kPages)) / kPages;
    for (const QString& out : {ours, theirs, copy})
        QFile::remove(out);
}
BENCHMARK(BM_MakePdf50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

void BM_MakePdfPeakMemory(benchmark::State& state)
{
    static qint64 onePageKb = 0;
    Photos& photos = Fixture();
    const int pages = int(state.range(0));
    photos.SavePages(pages);
    const QString out = photos.Output("memory.pdf");
    qint64 peakKb = 0;
    for (auto _ : state) {
        QFile::remove(out);
        peakKb = bench::PeakMemoryKb(QStringLiteral(VELLUMO_BINARY),
                                     {QStringLiteral("--root"), photos.device.Root(), QStringLiteral("--make-pdf"), out},
                                     photos.Output("peak.txt"));
        if (peakKb < 0) {
            state.SkipWithError("vellumo --make-pdf failed");
            return;
        }
    }
    QFile::remove(out);
    if (pages == 1)
        onePageKb = peakKb;
    state.counters["peak_rss_mb"] = double(peakKb) * 1024.0 / 1e6;
    state.counters["jpegs_mb"] = double(photos.Bytes(pages)) / 1e6;
    if (pages > 1 && onePageKb > 0)
        state.counters["held_per_page_over_jpeg"] =
            double(peakKb - onePageKb) * 1024.0 / double(photos.Bytes(pages) - photos.Bytes(1));
}
BENCHMARK(BM_MakePdfPeakMemory)->Arg(1)->Arg(10)->Arg(kPages)->Arg(kMostPages)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
