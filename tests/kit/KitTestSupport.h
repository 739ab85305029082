#pragma once
// Shared by the kit tests: a temporary folder and programs built against the
// kit that call its routines with parameters the test stores in memory.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KitBuild.h"
#include "Z80Machine.h"

namespace tavik::z80 {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the test's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "tavik-kit-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(std::filesystem::path(path_) / name, std::ios::binary) << text;
    }

private:
    std::string path_;
};

// Each call_ function passes the words at kParams to one routine:
// src, vram, n (or the ring), value.
constexpr std::uint16_t kParams = 0xFF00;
inline const char* kCallersSource = R"(#include <tavik.h>
#define P ((const unsigned *)0xFF00)
void call_init(void) { tavik_vdp_init(); }
void call_copy(void) { tavik_vram_copy((const unsigned char *)P[0], P[1], P[2]); }
void call_fill(void) { tavik_vram_fill(P[1], (unsigned char)P[3], P[2]); }
void call_unrle(void) { tavik_vram_unrle((const unsigned char *)P[0], P[1]); }
void call_unzx0(void) { tavik_vram_unzx0((const unsigned char *)P[0], P[1]); }
void call_unzx0_window(void) { tavik_vram_unzx0_window((const unsigned char *)P[0], P[1], (unsigned char *)P[2]); }
void main(void) {}
)";

inline void SetParams(Z80Machine& m, std::uint16_t src, std::uint16_t vram, std::uint16_t n = 0, std::uint8_t value = 0) {
    const std::uint16_t words[] = {src, vram, n, value};
    for (int i = 0; i < 4; ++i) {
        m.poke(std::uint16_t(kParams + 2 * i), std::uint8_t(words[i]));
        m.poke(std::uint16_t(kParams + 2 * i + 1), std::uint8_t(words[i] >> 8));
    }
}

}  // namespace tavik::z80
