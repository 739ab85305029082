// The preview cartridges of `rom` run from their start address on the
// emulated Z80 (no console ROM or BIOS): video RAM ends equal to the tables
// as the preview lays them out, the registers as tavik.h gives them, no video
// RAM access closer than 29 T-states to the last, and nothing written to ROM.
// Every machine, compression and sprite choice; the MSX image also runs in
// openMSX (tests/cli/RomOpenMsxTest.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PreviewVram.h"
#include "VramDifferences.h"
#include "Z80Machine.h"
#include "cartridge/Cartridge.h"

using namespace tavik;
using test_support::ExpectedPreviewVram;
using test_support::PreviewTestSet;

namespace {

constexpr std::array<std::uint8_t, 8> kRegisters = {0x02, 0xC2, 0x06, 0x9F, 0x00, 0x36, 0x07, 0x01};

void RunAndCheck(const GraphicsSet& set, const CartridgeOptions& options, const std::string& name) {
    const CartridgeImage image = BuildCartridge(set, options);
    ASSERT_TRUE(image.refusal.empty()) << name << ": " << image.refusal;
    const bool msx = options.machine == CartridgeMachine::Msx;
    z80::Z80Machine machine(msx ? z80::Machine::Msx : z80::Machine::ColecoVision);
    machine.loadCartridge(image.bytes);
    // Noise in video RAM, as at power-on: the preview must clear what the
    // tables leave.
    for (std::size_t i = 0; i < machine.vdp().vram.size(); ++i) machine.vdp().vram[i] = std::uint8_t(i * 7 + 3);
    ASSERT_EQ(machine.runCartridge(50'000'000), z80::Z80Machine::Stop::Looping) << name;

    const std::vector<std::uint8_t> expected = ExpectedPreviewVram(set, options.sprites);
    EXPECT_EQ(test_support::VramDifferences(machine.vdp().vram, expected), "") << name;
    for (int r = 0; r < 8; ++r) {
        EXPECT_TRUE(machine.vdp().registerWritten[std::size_t(r)]) << name << " R" << r;
        EXPECT_EQ(machine.vdp().registers[std::size_t(r)], kRegisters[std::size_t(r)]) << name << " R" << r;
    }
    const auto gap = machine.vdp().shortestAccessGap();
    ASSERT_TRUE(gap) << name;
    EXPECT_GE(*gap, 29u) << name;
    EXPECT_EQ(machine.romWrites(), 0) << name;
}

// Catches a directory the program misreads (a wrong entry size, source or
// method), a table left out or loaded at the wrong address, video RAM not
// cleared, a stream the kit's unpackers read differently from the encoders,
// and sprites laid out against the rules.
TEST(CartridgeZ80, EveryMachineCompressionAndSpriteChoiceShowsTheTables) {
    const GraphicsSet set = PreviewTestSet(18, 9);
    for (const auto machine : {CartridgeMachine::Coleco, CartridgeMachine::Msx})
        for (const auto compression : {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0})
            for (const bool sprites : {false, true}) {
                const std::string name = std::string(CartridgeMachineName(machine)) + "/" +
                                         CartridgeCompressionName(compression) + (sprites ? " --sprites" : "");
                RunAndCheck(set, {machine, compression, sprites}, name);
            }
}

// Hand-made edges: all zero, all 0xFF, 32 sprites and more (no end mark).
TEST(CartridgeZ80, EdgeTablesShowOnTheColecoVision) {
    GraphicsSet full = PreviewTestSet(2, kSprites - 1);
    for (auto& rows : full.PatternTable) rows.fill(0xFF);
    for (auto& rows : full.ColorTable) rows.fill(0xFF);
    for (auto& column : full.NameTable) column.fill(0xFF);
    for (const auto compression : {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0}) {
        const std::string label = CartridgeCompressionName(compression);
        RunAndCheck(GraphicsSet{}, {CartridgeMachine::Coleco, compression, true}, "zero " + label);
        RunAndCheck(full, {CartridgeMachine::Coleco, compression, true}, "0xFF " + label);
    }
}

// The edges of the sprite count on the emulated Z80: only sprite 0 used (its
// pattern loaded), 32 used (no end mark), and a last used sprite of 32 (left
// out with a warning, the 32 planes shown).
TEST(CartridgeZ80, SpriteCountEdgesShowOnEveryMachine) {
    for (const int last : {0, 31, 32}) {
        const GraphicsSet set = PreviewTestSet(unsigned(60 + last), last);
        for (const auto machine : {CartridgeMachine::Coleco, CartridgeMachine::Msx})
            for (const auto compression : {TableEncoding::Plain, TableEncoding::Zx0}) {
                const std::string name = "last sprite " + std::to_string(last) + " " +
                                         CartridgeMachineName(machine) + "/" + CartridgeCompressionName(compression);
                EXPECT_EQ(BuildCartridge(set, {machine, compression, true}).warnings.size(), last == 32 ? 1u : 0u)
                    << name;
                RunAndCheck(set, {machine, compression, true}, name);
            }
    }
}

}  // namespace
