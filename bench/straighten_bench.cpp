// Finding and squaring the page of a 12-megapixel photo against a full
// TurboJPEG decode of it, alternating in one run: the page is looked for in a
// reduced decode and cut from bands of the photo's rows, decoded as they are
// needed (the decode side decodes the whole photo once).
// Run: build/bench/straighten_bench  (counters: detect_warp_over_decode, the
// goal is <= 1.5; with_clean_up_over_decode and encode_over_decode for the
// document look and the JPEG written).
#include "bench/alternating_runs.h"
#include "bench/sample_photos.h"
#include "pages/straighten_page_photo.h"
#include "platform/jpeg_decoder.h"
#include "platform/jpeg_encoder.h"
#include "platform/jpeg_row_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace vellumo;

namespace {

struct Photo {
    QByteArray jpeg = bench::SampleJpeg(bench::kCameraWidth, bench::kCameraHeight);
    QImage full = JpegDecoder::Decode(jpeg);
};

const Photo& CameraPhoto()
{
    static const Photo photo;
    return photo;
}

double Seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

double DecodeSeconds()
{
    QElapsedTimer timer;
    timer.start();
    const QImage image = JpegDecoder::Decode(CameraPhoto().jpeg);
    benchmark::DoNotOptimize(image.constBits());
    return image.isNull() ? -1 : Seconds(timer);
}

// The page found as the program finds it (in a reduced decode) and cut out of
// the photo as the program cuts it, a band of decoded rows at a time; negative
// when no page was found.
double StraightenSeconds(bool cleanUp, QImage* page = nullptr)
{
    const Photo& photo = CameraPhoto();
    QElapsedTimer timer;
    timer.start();
    const std::optional<PageInPhoto> found = FindPageInJpeg(photo.jpeg);
    if (!found || !found->corners.found || found->upright != photo.full.size())
        return -1;
    JpegRowReader reader(photo.jpeg);
    QImage straight = StraightenPageFromRows(reader.Size(), found->orientation, found->corners,
                                             [&reader](int first, int last) { return reader.Rows(first, last); });
    if (cleanUp)
        straight = CleanUpDocument(straight);
    benchmark::DoNotOptimize(straight.constBits());
    const double seconds = Seconds(timer);
    if (page)
        *page = straight;
    return straight.isNull() ? -1 : seconds;
}

void BM_DetectAndWarp12MP(benchmark::State& state)
{
    bench::AlternatingTotals seconds;
    if (!bench::RunAlternating(state, DecodeSeconds, [] { return StraightenSeconds(false); },
                               "no page was found in the sample photograph", &seconds))
        return;
    state.counters["decode_ms"] = seconds.a * 1000 / double(state.iterations());
    state.counters["detect_warp_ms"] = seconds.b * 1000 / double(state.iterations());
    state.counters["detect_warp_over_decode"] = seconds.b / seconds.a;
}
BENCHMARK(BM_DetectAndWarp12MP)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DocumentLookAndJpeg12MP(benchmark::State& state)
{
    QImage page;
    bench::AlternatingTotals seconds;
    if (!bench::RunAlternating(state, DecodeSeconds, [&] { return StraightenSeconds(true, &page); },
                               "no page was found in the sample photograph", &seconds))
        return;
    QElapsedTimer timer;
    timer.start();
    const QByteArray jpeg = EncodeJpeg(page, 90);
    const double encode = Seconds(timer);
    if (jpeg.isEmpty()) {
        state.SkipWithError("the page could not be coded as a JPEG");
        return;
    }
    state.counters["with_clean_up_over_decode"] = seconds.b / seconds.a;
    state.counters["encode_over_decode"] = encode / (seconds.a / double(state.iterations()));
}
BENCHMARK(BM_DocumentLookAndJpeg12MP)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
