#pragma once
// Shared by the kit tests: a temporary folder and programs built against the
// kit that call its routines with parameters the test stores in memory.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "KitBuild.h"
#include "Z80Machine.h"

namespace tavik::z80 {

using Bytes = std::vector<std::uint8_t>;

// n bytes from the seed, each below values.
inline Bytes Random(std::size_t n, unsigned seed, int values = 256) {
    std::mt19937 rng(seed);
    Bytes bytes(n);
    for (auto& b : bytes) b = std::uint8_t(rng() % unsigned(values));
    return bytes;
}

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

// The callers a routine is tested from: C built with sdcc's default
// convention and with --sdcccall 0, and the MSX build.
struct Caller {
    const char* label;
    Machine machine;
    const char* flags;
};
inline const Caller kCallers[] = {
    {"ColecoSdcccall1", Machine::ColecoVision, ""},
    {"ColecoSdcccall0", Machine::ColecoVision, "--sdcccall 0"},
    {"MsxSdcccall1", Machine::Msx, ""},
};
inline void PrintTo(const Caller& caller, std::ostream* out) { *out << caller.label; }

// A program of callers (its C source) built for the caller, once for each.
inline const KitImage& CallerImage(const Caller& caller, const char* source) {
    static TempFolder folder;
    static std::map<std::pair<const char*, std::string>, KitImage> images;
    const auto key = std::make_pair(source, std::string(caller.label));
    auto it = images.find(key);
    if (it == images.end()) {
        const std::string name = caller.label + std::to_string(images.size());
        folder.write(name + ".c", source);
        it = images.emplace(key, BuildWithKit(folder.path(), caller.machine, {name + ".c"}, caller.flags, name)).first;
    }
    return it->second;
}

// A machine with a callers program loaded.
class CallerRun {
public:
    CallerRun(const KitImage& image, Machine machine) : image_(image), machine_(machine) {
        ok_ = image_.ok && machine_.loadIntelHex(image_.ihx);
    }
    bool ok() const { return ok_; }
    const std::string& log() const { return image_.log; }
    Z80Machine& machine() { return machine_; }
    // The symbol's address, 0 when the program has none.
    std::uint16_t symbol(const std::string& name) const {
        const auto it = image_.symbols.find(name);
        return it == image_.symbols.end() ? 0 : it->second;
    }

protected:
    const KitImage& image_;
    Z80Machine machine_;
    bool ok_ = false;
};

// Calls the routine at address as a caller that keeps values in IX and IY
// (and AF', when the routine keeps it) does: they and SP must come back, ROM
// stay unwritten, and no video RAM access come sooner than 29 T-states after
// the one before. False when it did not return within the budget.
inline bool CallKeepingRegisters(Z80Machine& m, std::uint16_t address, bool keepsAfAlt,
                                 std::uint64_t budget = 100'000'000) {
    constexpr std::uint16_t kIx = 0x1357, kIy = 0x2468, kAfAlt = 0x9ABC;
    m.setReg(Reg::IX, kIx);
    m.setReg(Reg::IY, kIy);
    m.setReg(Reg::AFAlt, kAfAlt);
    const std::uint16_t sp = m.reg(Reg::SP);
    if (!m.call(address, budget)) return false;
    EXPECT_EQ(m.reg(Reg::IX), kIx);
    EXPECT_EQ(m.reg(Reg::IY), kIy);
    if (keepsAfAlt) {
        EXPECT_EQ(m.reg(Reg::AFAlt), kAfAlt);
    }
    EXPECT_EQ(m.reg(Reg::SP), sp);
    EXPECT_EQ(m.romWrites(), 0);
    const std::optional<std::uint64_t> gap = m.vdp().shortestAccessGap();
    if (gap) {
        EXPECT_GE(*gap, 29u) << "video RAM accessed too soon after the previous access";
    }
    return true;
}

inline void SetParams(Z80Machine& m, std::uint16_t src, std::uint16_t vram, std::uint16_t n = 0, std::uint8_t value = 0) {
    const std::uint16_t words[] = {src, vram, n, value};
    for (int i = 0; i < 4; ++i) {
        m.poke(std::uint16_t(kParams + 2 * i), std::uint8_t(words[i]));
        m.poke(std::uint16_t(kParams + 2 * i + 1), std::uint8_t(words[i] >> 8));
    }
}

}  // namespace tavik::z80
