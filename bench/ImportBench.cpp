// The picture importer on the photograph-like picture of Photograph.h: 768 cells
// into 256 characters. The counters give its mean CIEDE2000 error per pixel
// beside the floor, the best per-row choice with no limit on characters.
#include <benchmark/benchmark.h>

#include "Photograph.h"
#include "model/GraphicsSet.h"
#include "picture/PictureImport.h"

using namespace tavik;
using namespace tavik::picture;

namespace {

using tavik::bench::Photograph;

void BM_ImportPhotograph(benchmark::State& state) {
    const RgbaImage image = Photograph();
    ImportOptions options;
    options.dither = Dither(state.range(0));
    ImportReport report;
    for (auto _ : state) {
        GraphicsSet set{};
        report = ImportPicture(image, options, set);
        benchmark::DoNotOptimize(set);
    }
    state.counters["distinct"] = report.distinctCells;
    state.counters["merged"] = report.mergedCells;
    state.counters["meanDE00"] = report.meanError;
    state.counters["floorDE00"] = report.floorError;
}
BENCHMARK(BM_ImportPhotograph)->Arg(int(Dither::None))->Arg(int(Dither::Ordered))->Arg(int(Dither::Diffusion))->Unit(benchmark::kMillisecond);

}  // namespace
