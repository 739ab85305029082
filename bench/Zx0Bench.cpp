#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "compress/Zx0.h"

namespace {

using namespace tavik;

// 0: a 2 KB font-like pattern table (glyph rows over a few row shapes, blank
// cells), 1: 2 KB of random bytes, 2: 16 KB of a picture-like table (runs and
// repeated 8-byte cells, some far apart), 3: 16 KB of one value.
std::vector<std::uint8_t> Table(int kind) {
    std::mt19937 random(11);
    std::vector<std::uint8_t> t;
    if (kind == 0) {
        const std::uint8_t rows[] = {0x00, 0x18, 0x3C, 0x66, 0x7E, 0x60, 0x06, 0xC3, 0xFF, 0x24};
        for (int c = 0; c < 256; ++c)
            for (int r = 0; r < 8; ++r) t.push_back(c < 32 || r == 7 ? 0 : rows[random() % 10]);
    } else if (kind == 1) {
        for (int i = 0; i < 2048; ++i) t.push_back(std::uint8_t(random()));
    } else if (kind == 2) {
        std::vector<std::uint8_t> cell(8);
        while (t.size() < 16384) {
            if (random() % 4 == 0)
                for (auto& b : cell) b = std::uint8_t(random());
            t.insert(t.end(), cell.begin(), cell.end());
            if (random() % 8 == 0) t.insert(t.end(), 8 * (random() % 6), std::uint8_t(random() % 3));
        }
        t.resize(16384);
    } else {
        t.assign(16384, 0);
    }
    return t;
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
BENCHMARK(BM_EncodeZx0)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_DecodeZx0(benchmark::State& state) {
    const std::vector<std::uint8_t> table = Table(2);
    const auto stream = EncodeZx0(table);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeZx0(stream, table.size()));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(table.size()));
}
BENCHMARK(BM_DecodeZx0)->Unit(benchmark::kMicrosecond);

}  // namespace
