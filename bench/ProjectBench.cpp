// Opening and saving a large project: 64 screens and a 1024 x 1024 map of
// 2 x 2 metatiles (256 of them), as bytes in memory and through a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/ProjectFile.h"
#include "project/Project.h"

namespace {

using namespace tavik;

// The contents are computed from fixed formulas and a fixed seed, so each run encodes and reads
// the same project and timings can be compared.
Project LargeProject() {
    Project project = ProjectOfSet(NewGraphicsSet());
    // Numbering starts at 1 and adds 63 screens, screen1 to screen63, behind what ProjectOfSet
    // made of the set.
    for (int s = 1; s < 64; ++s) {
        ProjectScreen screen{"screen" + std::to_string(s), {}, {}};
        // The cast wraps modulo 256. As 7 is odd, 256 cells in a row take every byte value once; s
        // shifts the sequence, so that screen1 starts 1, 8, 15.
        for (int i = 0; i < kScreenCells; ++i) screen.cells[std::size_t(i)] = Byte(i * 7 + s);
        project.screens.push_back(screen);
    }
    // The corners wrap as bytes: metatile 255 is 255, 0, 1, 2.
    for (int t = 0; t < kMaxMetatiles; ++t)
        project.metatiles.tiles.push_back({Byte(t), Byte(t + 1), Byte(t + 2), Byte(t + 3)});
    TileMap map{"world", kMaxMapSide, kMaxMapSide, {}};
    map.cells.resize(std::size_t(kMaxMapSide) * kMaxMapSide);
    std::uint32_t seed = 1;
    for (Byte& cell : map.cells) {
        // A linear congruential step, wrapping modulo 2^32. The cell takes the top byte because
        // the low bits of such a generator repeat after short periods; the first cell is
        // 1015568748 >> 24 = 60.
        seed = seed * 1664525u + 1013904223u;
        cell = Byte(seed >> 24);
    }
    project.maps.push_back(std::move(map));
    return project;
}

void BM_ProjectFileBytes(benchmark::State& state) {
    const Project project = LargeProject();
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes = ProjectFileBytes(project);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["MiB"] = double(size) / (1 << 20);
}
BENCHMARK(BM_ProjectFileBytes)->Unit(benchmark::kMillisecond);

void BM_ReadProjectBytes(benchmark::State& state) {
    // Encoded once, outside the timed loop, so that only the reading is measured.
    const std::string bytes = ProjectFileBytes(LargeProject());
    for (auto _ : state) {
        Project project;
        const ProjectLoad load = ReadProjectBytes("large.tavik", bytes, project);
        if (!load.loaded) state.SkipWithError(load.refusal.c_str());
        benchmark::DoNotOptimize(project.maps.data());
    }
}
BENCHMARK(BM_ReadProjectBytes)->Unit(benchmark::kMillisecond);

// Save and open through the file system: the crash-safe writer's sync
// included.
void BM_SaveAndOpenProjectFile(benchmark::State& state) {
    const Project project = LargeProject();
    // The process id in the name keeps two benchmark runs at the same time off each other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tavik-bench-" + std::to_string(getpid()) + ".tavik")).string();
    for (auto _ : state) {
        std::string error;
        if (!WriteProjectFile(path, project, &error)) state.SkipWithError(error.c_str());
        Project read;
        if (!ReadProjectFile(path, read).loaded) state.SkipWithError("read");
        benchmark::DoNotOptimize(read.maps.data());
    }
    // Removed only after the loop, so from the second iteration on each save replaces an existing
    // file.
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveAndOpenProjectFile)->Unit(benchmark::kMillisecond);

}  // namespace
