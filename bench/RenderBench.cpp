#include <benchmark/benchmark.h>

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

// The floor for RefreshAll: one plain fill of every pixel of the four views,
// one colour per view.
void BM_PlainFillOfViewPixels(benchmark::State& state) {
    Views views;
    Rgb32 color = MakeRgb32(1, 2, 3);
    for (auto _ : state) {
        for (Raster* raster : {&views.ecran.image, &views.pattern.image, &views.caractere.image, &views.sprite.image})
            raster->fill(color);
        color ^= 0x00010101;
        benchmark::DoNotOptimize(views.ecran.image.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFillOfViewPixels);

}  // namespace
