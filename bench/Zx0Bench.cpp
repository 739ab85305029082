// The ZX0 encoder on the tables a game exports: a built-in font's 2 KB
// pattern table, the 2 KB pattern and colour tables of a photograph import,
// 2 KB of random bytes, and 16 KB inputs at the encoder's limit. BM_SetStreams
// gives, as counters, the stream sizes of whole sets, run-length against ZX0.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Photograph.h"
#include "compress/Zx0.h"
#include "export/ExportTables.h"
#include "fonts/BuiltInFonts.h"
#include "model/GraphicsSet.h"
#include "picture/PictureImport.h"

namespace {

using namespace tavik;

GraphicsSet FontSet() {
    GraphicsSet set = NewGraphicsSet();
    LoadBuiltInFont(set, 0);  // builtin:1
    return set;
}

GraphicsSet PhotographSet() {
    GraphicsSet set = NewGraphicsSet();
    picture::ImportPicture(bench::Photograph(), picture::ImportOptions{}, set);
    return set;
}

// 16 KB of a picture-like table: runs and repeated 8-byte cells, some far apart.
std::vector<std::uint8_t> PictureLike16K() {
    std::mt19937 random(11);
    std::vector<std::uint8_t> t, cell(8);
    while (t.size() < 16384) {
        if (random() % 4 == 0)
            for (auto& b : cell) b = std::uint8_t(random());
        t.insert(t.end(), cell.begin(), cell.end());
        if (random() % 8 == 0) t.insert(t.end(), 8 * (random() % 6), std::uint8_t(random() % 3));
    }
    t.resize(16384);
    return t;
}

// 0: font 1's pattern table, 1: the photograph's pattern table, 2: its colour
// table, 3: 2 KB of random bytes, 4: 16 KB picture-like, 5: 16 KB of one value.
std::vector<std::uint8_t> Table(int kind) {
    switch (kind) {
    case 0: return PatternBytes(FontSet());
    case 1: return PatternBytes(PhotographSet());
    case 2: return ColorBytes(PhotographSet());
    case 3: {
        std::mt19937 random(11);
        std::vector<std::uint8_t> t(2048);
        for (auto& b : t) b = std::uint8_t(random());
        return t;
    }
    case 4: return PictureLike16K();
    default: return std::vector<std::uint8_t>(16384, 0);
    }
}

void BM_EncodeZx0(benchmark::State& state) {
    const std::vector<std::uint8_t> table = Table(int(state.range(0)));
    std::size_t size = 0;
    for (auto _ : state) {
        const auto stream = EncodeZx0(table);
        size = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    state.counters["stream"] = double(size);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(table.size()));
}
BENCHMARK(BM_EncodeZx0)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_DecodeZx0(benchmark::State& state) {
    const std::vector<std::uint8_t> table = PictureLike16K();
    const auto stream = EncodeZx0(table);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeZx0(stream, table.size()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(table.size()));
}
BENCHMARK(BM_DecodeZx0)->Unit(benchmark::kMicrosecond);

// Encodes the screen, pattern and colour tables of a set both ways (0: a new
// document, 1: font 1 on the new document's blank screen, 2: the photograph
// import). Counters: each table's run-length and ZX0 stream sizes, and the
// table sizes for reference.
void BM_SetStreams(benchmark::State& state) {
    const int kind = int(state.range(0));
    const GraphicsSet set = kind == 0 ? NewGraphicsSet() : kind == 1 ? FontSet() : PhotographSet();
    const std::vector<std::uint8_t> tables[] = {ScreenBytes(set), PatternBytes(set), ColorBytes(set)};
    const char* names[] = {"name", "pattern", "color"};
    RleBuffers buffers;
    std::size_t rle[3] = {}, zx0[3] = {};
    for (auto _ : state)
        for (int t = 0; t < 3; ++t) {
            rle[t] = EncodedTable(tables[t], TableEncoding::Rle, buffers).size();
            zx0[t] = EncodedTable(tables[t], TableEncoding::Zx0, buffers).size();
        }
    for (int t = 0; t < 3; ++t) {
        state.counters[std::string(names[t]) + "_rle"] = double(rle[t]);
        state.counters[std::string(names[t]) + "_zx0"] = double(zx0[t]);
    }
}
BENCHMARK(BM_SetStreams)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
