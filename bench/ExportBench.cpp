#include <benchmark/benchmark.h>

#include <random>

#include "export/AsmSource.h"
#include "export/CSource.h"
#include "export/Rle.h"
#include "model/GraphicsSet.h"

namespace {

using namespace tavik;

// 2048 values: 0 no two equal neighbours (all literals), 1 one value (all
// repeats), 2 random runs of 1..8 over four values (the mix the scan meets
// in real pattern tables).
void BM_EncodeRle(benchmark::State& state) {
    RleBuffers buffers;
    std::mt19937 random(7);
    for (int i = 0; i < kRleMaxInput;) {
        const int run = state.range(0) == 2 ? int(random() % 8) + 1 : 1;
        const std::uint16_t value = state.range(0) == 0 ? std::uint16_t(i & 0xFF) : state.range(0) == 1 ? 0 : std::uint16_t(random() % 4);
        for (int k = 0; k < run && i < kRleMaxInput; ++k) buffers.RleInputBuffer[std::size_t(i++)] = value;
    }
    for (auto _ : state) benchmark::DoNotOptimize(EncodeRle(buffers, kRleMaxInput));
    state.SetItemsProcessed(state.iterations() * kRleMaxInput);
}
BENCHMARK(BM_EncodeRle)->Arg(0)->Arg(1)->Arg(2);

GraphicsSet BusySet() {
    GraphicsSet set;
    std::mt19937 random(11);
    for (auto& column : set.NameTable)
        for (Byte& cell : column) cell = Byte(random());
    for (auto& rows : set.PatternTable)
        for (Byte& row : rows) row = Byte(random() % 3 == 0 ? 0 : random());
    for (auto& rows : set.ColorTable) rows.fill(Byte(random()));
    for (auto& sprite : set.SpritePatternTable)
        for (Byte& b : sprite) b = Byte(random());
    set.SpriteColorTable.fill(15);
    return set;
}

// The whole C file of a set with every sprite used, plain (0) or encoded (1).
void BM_CExport(benchmark::State& state) {
    const GraphicsSet set = BusySet();
    RleBuffers buffers;
    const CExportOptions options{.encoding = state.range(0) == 1 ? TableEncoding::Rle : TableEncoding::Plain, .startLine = 0, .endLine = kScreenRows - 1};
    for (auto _ : state) benchmark::DoNotOptimize(CSourceText(set, options, buffers));
}
BENCHMARK(BM_CExport)->Arg(0)->Arg(1);

void BM_AsmExport(benchmark::State& state) {
    const GraphicsSet set = BusySet();
    for (auto _ : state) benchmark::DoNotOptimize(AsmSourceText(set));
}
BENCHMARK(BM_AsmExport);

}  // namespace
