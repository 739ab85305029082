// The ZX0 encoder over the kinds of input a game exports, each at 2 KB (a
// table) and 16 KB (the encoder's limit): one value, short repeated patterns
// (period 2, 3 and 8), seeded noise, English text, the built-in fonts'
// pattern tables, the pattern and colour tables of imported pictures, and a
// picture-like table of repeated cells. BM_SetStreams gives, as counters, the
// stream sizes of whole sets, run-length against ZX0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Photograph.h"
#include "compress/Zx0.h"
#include "export/ExportTables.h"
#include "fonts/BuiltInFonts.h"
#include "model/GraphicsSet.h"
#include "picture/PictureImport.h"

namespace {

using namespace tavik;
using Bytes = std::vector<std::uint8_t>;

GraphicsSet FontSet(int font = 0) {
    GraphicsSet set = NewGraphicsSet();
    LoadBuiltInFont(set, font);
    return set;
}

GraphicsSet PhotographSet() {
    GraphicsSet set = NewGraphicsSet();
    picture::ImportPicture(bench::Photograph(), picture::ImportOptions{}, set);
    return set;
}

// Eight different imports: the photograph as it is and mirrored across
// either axis or both, each without dithering and with error diffusion.
const std::vector<GraphicsSet>& PictureSets() {
    static const std::vector<GraphicsSet> sets = [] {
        std::vector<GraphicsSet> out;
        const picture::RgbaImage photo = bench::Photograph();
        for (int mirror = 0; mirror < 4; ++mirror) {
            picture::RgbaImage image(photo.width, photo.height);
            for (int y = 0; y < photo.height; ++y)
                for (int x = 0; x < photo.width; ++x) {
                    const int sx = mirror & 1 ? photo.width - 1 - x : x, sy = mirror & 2 ? photo.height - 1 - y : y;
                    const std::uint8_t* p = photo.at(sx, sy);
                    image.set(x, y, p[0], p[1], p[2]);
                }
            for (const picture::Dither dither : {picture::Dither::None, picture::Dither::Diffusion}) {
                picture::ImportOptions options;
                options.dither = dither;
                GraphicsSet set = NewGraphicsSet();
                picture::ImportPicture(image, options, set);
                out.push_back(std::move(set));
            }
        }
        return out;
    }();
    return sets;
}

// Tables of one kind from successive sources, one after another, cut to size.
template <typename Source>
Bytes Concatenated(std::size_t size, Source source) {
    Bytes out;
    for (int k = 0; out.size() < size; ++k) {
        const Bytes part = source(k);
        out.insert(out.end(), part.begin(), part.end());
    }
    out.resize(size);
    return out;
}

Bytes Periodic(std::size_t size, const Bytes& period) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = period[i % period.size()];
    return out;
}

// Sentences of common words chosen at random, the same on every run.
Bytes EnglishText(std::size_t size) {
    static const char* const words[] = {"the", "of", "and", "a", "to", "in", "is", "you", "that", "it", "he", "was", "for",
                                        "on", "are", "as", "with", "his", "they", "at", "be", "this", "have", "from", "or",
                                        "one", "had", "by", "word", "but", "not", "what", "all", "were", "we", "when",
                                        "your", "can", "said", "there", "use", "an", "each", "which", "she", "do", "how",
                                        "their", "if", "will", "up", "other", "about", "out", "many", "then", "them",
                                        "these", "so", "some", "her", "would", "make", "like", "him", "into", "time",
                                        "has", "look", "two", "more", "write", "go", "see", "number", "no", "way",
                                        "could", "people", "my", "than", "first", "water", "been", "call", "who", "oil",
                                        "its", "now", "find", "long", "down", "day", "did", "get", "come", "made", "may",
                                        "part", "castle", "dragon", "knight", "treasure", "level", "score", "player"};
    std::mt19937 random(7);
    std::string text;
    bool start = true;
    while (text.size() < size) {
        std::string word = words[random() % std::size(words)];
        if (start) word[0] = char(word[0] - 'a' + 'A');
        text += word;
        start = random() % 9 == 0;
        text += start ? ". " : random() % 7 == 0 ? ", " : " ";
    }
    return Bytes(text.begin(), text.begin() + std::ptrdiff_t(size));
}

// Runs and repeated 8-byte cells, some far apart.
Bytes PictureLike(std::size_t size) {
    std::mt19937 random(11);
    Bytes t, cell(8);
    while (t.size() < size) {
        if (random() % 4 == 0)
            for (auto& b : cell) b = std::uint8_t(random());
        t.insert(t.end(), cell.begin(), cell.end());
        if (random() % 8 == 0) t.insert(t.end(), 8 * (random() % 6), std::uint8_t(random() % 3));
    }
    t.resize(size);
    return t;
}

struct Input {
    const char* name;
    Bytes (*make)(std::size_t size);
};

const Input kInputs[] = {
    {"zeros", [](std::size_t size) { return Bytes(size, 0); }},
    {"period2", [](std::size_t size) { return Periodic(size, {0xAA, 0x55}); }},
    {"period3", [](std::size_t size) { return Periodic(size, {0x18, 0x3C, 0x7E}); }},
    {"period8", [](std::size_t size) { return Periodic(size, {0x3C, 0x66, 0x6E, 0x76, 0x66, 0x66, 0x3C, 0x00}); }},
    {"noise",
     [](std::size_t size) {
         std::mt19937 random(11);
         Bytes t(size);
         for (auto& b : t) b = std::uint8_t(random());
         return t;
     }},
    {"text", EnglishText},
    // The fonts' pattern tables: font 1 alone at 2 KB, then the others.
    {"fonts", [](std::size_t size) { return Concatenated(size, [](int k) { return PatternBytes(FontSet(k % kBuiltInFonts)); }); }},
    // The photograph's pattern (colour) table at 2 KB, then the other imports'.
    {"picture_patterns", [](std::size_t size) { return Concatenated(size, [](int k) { return PatternBytes(PictureSets()[std::size_t(k) % 8]); }); }},
    {"picture_colors", [](std::size_t size) { return Concatenated(size, [](int k) { return ColorBytes(PictureSets()[std::size_t(k) % 8]); }); }},
    {"picture_like", PictureLike},
};

void EncodeZx0Bench(benchmark::State& state, const Input& input, std::size_t size) {
    const Bytes table = input.make(size);
    std::size_t stream = 0;
    for (auto _ : state) {
        const auto encoded = EncodeZx0(table);
        stream = encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.counters["stream"] = double(stream);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(table.size()));
}

// BM_EncodeZx0/INPUT/SIZE
[[maybe_unused]] const bool kRegistered = [] {
    for (const std::size_t size : {std::size_t(2048), kZx0MaxInput})
        for (const Input& input : kInputs)
            benchmark::RegisterBenchmark(("BM_EncodeZx0/" + std::string(input.name) + "/" + std::to_string(size)).c_str(),
                                         [&input, size](benchmark::State& state) { EncodeZx0Bench(state, input, size); })
                ->Unit(benchmark::kMillisecond);
    return true;
}();

void BM_DecodeZx0(benchmark::State& state) {
    const Bytes table = PictureLike(kZx0MaxInput);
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
