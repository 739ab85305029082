// The picture importer on a 256 x 192 photograph-like picture generated here
// (smooth shading, soft shapes and grain, every cell distinct): 768 cells
// into 256 characters. The counters give its mean CIEDE2000 error per pixel
// beside the floor, the best per-row choice with no limit on characters.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "model/GraphicsSet.h"
#include "picture/PictureImport.h"

using namespace tavik;
using namespace tavik::picture;

namespace {

RgbaImage Photograph() {
    RgbaImage image(kScreenWidth, kScreenHeight);
    std::mt19937 random(2024);
    std::normal_distribution<double> grain(0, 18);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const double sky = y / 191.0, sun = std::exp(-(std::pow(x - 180, 2) + std::pow(y - 50, 2)) / 900.0);
            const double hill = y > 120 + 20 * std::sin(x / 30.0) ? 1 : 0;
            double r = 70 + 120 * sky + 150 * sun, g = 110 + 60 * sky + 120 * sun, b = 200 - 80 * sky + 30 * sun;
            if (hill) r = 40 + 30 * std::sin(x / 7.0 + y / 9.0), g = 110 + 40 * std::cos(x / 11.0), b = 40;
            auto c = [&](double v) { return int(std::clamp(v + grain(random), 0.0, 255.0)); };
            image.set(x, y, c(r), c(g), c(b));
        }
    return image;
}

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
