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
#include "project/ProjectOps.h"

using namespace tavik;
using test_support::ExpectedPreviewVram;
using test_support::PreviewTestSet;

namespace {

constexpr std::array<std::uint8_t, 8> kRegisters = {0x02, 0xC2, 0x06, 0x9F, 0x00, 0x36, 0x07, 0x01};

// Runs image and checks that video RAM ends as the preview of shown (a set
// whose name table is what the screen shows) lays it out.
void RunImageAndCheck(const CartridgeImage& image, const GraphicsSet& shown, const CartridgeOptions& options,
                      const std::string& name) {
    ASSERT_TRUE(image.refusal.empty()) << name << ": " << image.refusal;
    const bool msx = options.machine == CartridgeMachine::Msx;
    z80::Z80Machine machine(msx ? z80::Machine::Msx : z80::Machine::ColecoVision);
    machine.loadCartridge(image.bytes);
    // Noise in video RAM, as at power-on: the preview must clear what the
    // tables leave.
    for (std::size_t i = 0; i < machine.vdp().vram.size(); ++i) machine.vdp().vram[i] = std::uint8_t(i * 7 + 3);
    ASSERT_EQ(machine.runCartridge(50'000'000), z80::Z80Machine::Stop::Looping) << name;

    const std::vector<std::uint8_t> expected = ExpectedPreviewVram(shown, options.sprites);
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

void RunAndCheck(const GraphicsSet& set, const CartridgeOptions& options, const std::string& name) {
    RunImageAndCheck(BuildCartridge(set, options), set, options, name);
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
                const CartridgeOptions options{machine, compression, true};
                const CartridgeImage image = BuildCartridge(set, options);
                EXPECT_EQ(image.warnings.size(), last == 32 ? 1u : 0u) << name;
                RunImageAndCheck(image, set, options, name);
            }
    }
}

// A project over PreviewTestSet's tables with two screens, metatiles of
// width x height characters (distinct, no character 0 in them, so a window
// cell past the map's edge is told from one inside it) and one map "world"
// of mapWidth x mapHeight map cells.
Project MapProject(int width, int height, int mapWidth, int mapHeight) {
    Project project = ProjectOfSet(PreviewTestSet(31, 5));
    ProjectScreen second = project.screens[0];
    second.name = "second";
    for (int i = 0; i < kScreenCells; ++i) second.cells[std::size_t(i)] = Byte(i * 5 + 1);
    project.screens.push_back(second);
    project.metatiles.width = width;
    project.metatiles.height = height;
    const int tiles = 37;
    for (int t = 0; t < tiles; ++t) {
        std::vector<Byte> tile;
        for (int i = 0; i < width * height; ++i) tile.push_back(Byte(1 + (t * 16 + i) % 255));
        project.metatiles.tiles.push_back(tile);
    }
    TileMap map{"world", mapWidth, mapHeight, {}};
    for (int i = 0; i < mapWidth * mapHeight; ++i) map.cells.push_back(Byte((i * 11 + i / mapWidth) % tiles));
    project.maps.push_back(map);
    return project;
}

// Catches a screen other than the one named (or the first by default), and
// the project's characters or sprites not loaded with it.
TEST(CartridgeZ80, ProjectScreenShowsOverTheProjectsCharacters) {
    const Project project = MapProject(2, 2, 4, 4);
    for (const auto machine : {CartridgeMachine::Coleco, CartridgeMachine::Msx})
        for (const std::string screen : {"", "screen0", "second"}) {
            const CartridgeOptions options{machine, TableEncoding::Rle, true};
            GraphicsSet shown = project.set;
            SetNameTable(shown, project.screens[screen == "second" ? 1 : 0].cells);
            RunImageAndCheck(BuildProjectCartridge(project, {false, screen, 0, 0}, options), shown, options,
                             std::string(CartridgeMachineName(machine)) + " screen '" + screen + "'");
        }
}

// Catches a map step the program misreads (x and y swapped or lost, a wrong
// tavik_map layout or address), the window drawn from the wrong place, and
// the edges: character 0 past the map's right and bottom edge, for metatiles
// that are not 2 x 2 and maps smaller than the screen; the tables around it
// as for a screen, whatever their compression.
TEST(CartridgeZ80, MapWindowShowsWhatTheMapHoldsThere) {
    const struct {
        int width, height, mapWidth, mapHeight, x, y;
    } cases[] = {
        {3, 2, 30, 20, 0, 0},    // the default window
        {3, 2, 30, 20, 7, 5},    // inside the map
        {3, 2, 30, 20, 70, 30},  // past the right and bottom edges
        {1, 4, 40, 9, 8, 20},    // past the bottom edge only
        {4, 3, 5, 4, 3, 2},      // a map smaller than the screen
    };
    for (const auto& c : cases) {
        const Project project = MapProject(c.width, c.height, c.mapWidth, c.mapHeight);
        GraphicsSet shown = project.set;
        for (int y = 0; y < kScreenRows; ++y)
            for (int x = 0; x < kScreenColumns; ++x)
                shown.NameTable[x][y] = Byte(MapCharacterAt(project.metatiles, project.maps[0], c.x + x, c.y + y));
        for (const auto machine : {CartridgeMachine::Coleco, CartridgeMachine::Msx})
            for (const auto compression : {TableEncoding::Plain, TableEncoding::Zx0}) {
                const CartridgeOptions options{machine, compression, c.x > 0};
                const std::string name = std::string(CartridgeMachineName(machine)) + "/" +
                                         CartridgeCompressionName(compression) + " " + std::to_string(c.width) +
                                         "x" + std::to_string(c.height) + " at " + std::to_string(c.x) + "," +
                                         std::to_string(c.y);
                RunImageAndCheck(BuildProjectCartridge(project, {true, "world", c.x, c.y}, options), shown, options,
                                 name);
            }
    }
}

}  // namespace
