#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>

#include "editor/EditorSession.h"

namespace {

using namespace tavik;

void BM_RefreshAll(benchmark::State& state) {
    EditorSession session;
    for (auto& rows : session.set.PatternTable) rows = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    for (auto _ : state) {
        session.RefreshAll();
        benchmark::DoNotOptimize(session.views.ecran.image.data());
    }
}
BENCHMARK(BM_RefreshAll);

// The floor for RefreshAll: every pixel of the four views written with one
// colour per view, as fast as plain stores go: the first pixel row filled,
// then copied to the others (libc's vector copy; a std::fill of the whole
// raster runs one scalar store per pixel at -O2 and takes twice as long).
void FillRaster(Raster& raster, Rgb32 color) {
    const std::size_t width = std::size_t(raster.width());
    std::fill_n(raster.row(0), width, color);
    for (int y = 1; y < raster.height(); ++y) std::memcpy(raster.row(y), raster.row(0), width * sizeof(Rgb32));
}

void BM_PlainFillOfViewPixels(benchmark::State& state) {
    Views views;
    Rgb32 color = MakeRgb32(1, 2, 3);
    for (auto _ : state) {
        for (Raster* raster : {&views.ecran.image, &views.pattern.image, &views.caractere.image, &views.sprite.image})
            FillRaster(*raster, color);
        color ^= 0x00010101;
        benchmark::DoNotOptimize(views.ecran.image.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFillOfViewPixels);

}  // namespace
