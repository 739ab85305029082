// The kit's map routines on the emulated Z80, called from C built with both
// conventions and on the MSX build: the name table holds exactly what the
// core's MapCharacterAt says the window shows, the rest of video RAM is
// untouched, IX, IY, AF' and the stack come back, every video RAM access is
// at least 29 T-states after the one before, and each routine stays within
// its T-states a character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "KitTestSupport.h"
#include "VramDifferences.h"
#include "project/ProjectOps.h"

using namespace tavik;
using namespace tavik::z80;

namespace {

// Where a test puts the map: ROM on both machines, clear of the code.
constexpr std::uint16_t kCells = 0x8800;      // up to kTiles
constexpr std::uint16_t kTiles = 0xBC00;      // up to kMapStruct
constexpr std::uint16_t kMapStruct = 0xBFF0;  // the tavik_map
constexpr std::size_t kMaxCells = kTiles - kCells;
constexpr std::uint16_t kName = 0x1800;

const char* kMapCallers = R"(#include <tavik.h>
#define P ((const unsigned *)0xFF00)
void call_draw(void) { tavik_map_draw((const tavik_map *)P[0], P[1], P[2]); }
void call_row(void) { tavik_map_row((const tavik_map *)P[0], P[1], P[2], (byte)P[3]); }
void call_column(void) { tavik_map_column((const tavik_map *)P[0], P[1], P[2], (byte)P[3]); }
void main(void) {}
)";

const KitImage& CallerImage(const Caller& caller) { return tavik::z80::CallerImage(caller, kMapCallers); }

Bytes Background() {
    Bytes vram(0x4000);
    for (std::size_t i = 0; i < vram.size(); ++i) vram[i] = std::uint8_t(0xA5 ^ (i * 29) ^ (i >> 6));
    return vram;
}

// A map of random metatiles (characters 1 to 255, so a missing 0 shows).
struct TestMap {
    MetatileSet metatiles;
    TileMap map;
};

TestMap RandomMap(int tileWidth, int tileHeight, int width, int height, unsigned seed, int tiles = 23) {
    std::mt19937 rng(seed);
    TestMap t;
    t.metatiles.width = tileWidth;
    t.metatiles.height = tileHeight;
    for (int n = 0; n < tiles; ++n) {
        std::vector<Byte> tile(std::size_t(tileWidth * tileHeight));
        for (auto& c : tile) c = Byte(1 + rng() % 255);
        t.metatiles.tiles.push_back(tile);
    }
    t.map.width = width;
    t.map.height = height;
    t.map.cells.resize(std::size_t(width) * std::size_t(height));
    for (auto& c : t.map.cells) c = Byte(rng() % unsigned(tiles));
    return t;
}

// What the window at (x, y) shows at window column c, row r.
Byte Expected(const TestMap& t, unsigned x, unsigned y, int c, int r) {
    const long cx = long(x) + c, cy = long(y) + r;
    if (cx > 0x7FFFFFFF / 2 || cy > 0x7FFFFFFF / 2) return 0;
    return Byte(MapCharacterAt(t.metatiles, t.map, int(cx), int(cy)));
}

class MapRun : public CallerRun {
public:
    explicit MapRun(const Caller& caller) : CallerRun(CallerImage(caller), caller.machine) {}

    void load(const TestMap& t) {
        map_ = &t;
        ASSERT_LE(t.map.cells.size(), kMaxCells);
        machine_.poke(kCells, t.map.cells);
        Bytes tiles;
        for (const auto& tile : t.metatiles.tiles) tiles.insert(tiles.end(), tile.begin(), tile.end());
        ASSERT_LE(tiles.size(), std::size_t(kMapStruct - kTiles));
        machine_.poke(kTiles, tiles);
        const Bytes fields{Byte(kCells), Byte(kCells >> 8), Byte(t.map.width), Byte(t.map.width >> 8),
                           Byte(t.map.height), Byte(t.map.height >> 8), Byte(kTiles), Byte(kTiles >> 8),
                           Byte(t.metatiles.width), Byte(t.metatiles.height)};
        machine_.poke(kMapStruct, fields);
    }

    // Calls call_draw, call_row or call_column with a fresh video RAM.
    void call(const char* function, unsigned x, unsigned y, int line = 0) {
        std::copy_n(Background().begin(), 0x4000, machine_.vdp().vram.begin());
        machine_.vdp().events.clear();
        SetParams(machine_, kMapStruct, std::uint16_t(x), std::uint16_t(y), std::uint8_t(line));
        // SetParams stores src, vram, n, value: the map, x, y, line.
        const std::uint16_t at = symbol(function);
        EXPECT_NE(at, 0) << function;
        EXPECT_TRUE(CallKeepingRegisters(machine_, at, true, 10'000'000)) << function << " did not return";
    }

    // Video RAM is the background with the window's characters where the
    // name table's (column, row) passes keep.
    template <typename Keep>
    void expectWindow(unsigned x, unsigned y, Keep keep) {
        Bytes expected = Background();
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 32; ++c)
                if (keep(c, r)) expected[std::size_t(kName + 32 * r + c)] = Expected(*map_, x, y, c, r);
        EXPECT_EQ(test_support::VramDifferences(machine_.vdp().vram, expected), "") << "window at " << x << "," << y;
    }

private:
    const TestMap* map_ = nullptr;
};

// Window positions for a map of cw x ch characters: the top-left, inside
// and not on a metatile's edge, passing the right or bottom edge or both,
// exactly at the edges, wholly past them, and far past them (x + 31 past
// 65535).
std::vector<std::pair<unsigned, unsigned>> Windows(unsigned cw, unsigned ch) {
    auto back = [](unsigned side, unsigned k) { return side > k ? side - k : 0u; };
    return {{0, 0},
            {1, 1},
            {back(cw, 32), back(ch, 24)},
            {back(cw, 31), 3},
            {5, back(ch, 23)},
            {back(cw, 7), back(ch, 5)},
            {cw - 1, ch - 1},
            {cw, 0},
            {0, ch},
            {65535, 65530}};
}

class KitMap : public ::testing::TestWithParam<Caller> {};

// Every metatile size on a map larger than the screen and on maps of one
// map cell and of a few, narrower and lower than the screen. Catches a
// wrong metatile size in the character's place (W for H, rows for
// columns), the first column inside a metatile, map rows advanced by the
// wrong width, the edges off by one, and zeros missing or written too far.
TEST_P(KitMap, DrawShowsTheWindowForEveryMetatileSize) {
    MapRun run(GetParam());
    ASSERT_TRUE(run.ok()) << run.log();
    for (int w = 1; w <= 4; ++w)
        for (int h = 1; h <= 4; ++h)
            for (const auto& [mw, mh] : std::vector<std::pair<int, int>>{{41, 29}, {1, 1}, {3, 2}}) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " metatiles, " << mw << "x" << mh << " map");
                const TestMap t = RandomMap(w, h, mw, mh, unsigned(w * 16 + h + mw));
                run.load(t);
                for (const auto& [x, y] : Windows(unsigned(mw * w), unsigned(mh * h))) {
                    run.call("_call_draw", x, y);
                    run.expectWindow(x, y, [](int, int) { return true; });
                }
            }
}

// Every row and every column of the window at positions inside, on no
// metatile edge and passing the edges. Catches a row or column written to
// the wrong place in the name table, a column's address stepping wrongly,
// and a line taken from the window's origin instead of its own.
TEST_P(KitMap, RowsAndColumnsAreTheWindowsOwn) {
    MapRun run(GetParam());
    ASSERT_TRUE(run.ok()) << run.log();
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{2, 2}, {3, 1}, {1, 4}, {4, 3}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h << " metatiles");
        const TestMap t = RandomMap(w, h, 70 / w, 50 / h, unsigned(w * 7 + h));
        run.load(t);
        const unsigned cw = unsigned(t.map.width * w), ch = unsigned(t.map.height * h);
        for (const auto& [x, y] : std::vector<std::pair<unsigned, unsigned>>{{0, 0}, {7, 5}, {cw - 20, ch - 11}, {cw - 1, 1}, {65535, 0}}) {
            for (int row = 0; row < 24; ++row) {
                SCOPED_TRACE(testing::Message() << "row " << row);
                run.call("_call_row", x, y, row);
                run.expectWindow(x, y, [row](int, int r) { return r == row; });
            }
            for (int column = 0; column < 32; ++column) {
                SCOPED_TRACE(testing::Message() << "column " << column);
                run.call("_call_column", x, y, column);
                run.expectWindow(x, y, [column](int c, int) { return c == column; });
            }
        }
    }
}

// Maps whose cells pass 256 and 4096 bytes and whose characters pass 256
// and 4095 a side. Catches a map row's offset or a character position
// computed in 8 bits or cut short in 16.
TEST_P(KitMap, LargeMaps) {
    MapRun run(GetParam());
    ASSERT_TRUE(run.ok()) << run.log();
    struct Case {
        int w, h, mw, mh;
        std::vector<std::pair<unsigned, unsigned>> windows;
    };
    const Case cases[] = {
        {4, 4, 1024, 3, {{4064, 0}, {4070, 1}, {1021, 0}, {2047, 0}}},
        {2, 2, 300, 44, {{568, 64}, {301, 77}, {555, 70}, {0, 89}}},
        {3, 3, 1024, 13, {{3070, 15}, {3060, 27}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mw << "x" << c.mh << " map of " << c.w << "x" << c.h);
        const TestMap t = RandomMap(c.w, c.h, c.mw, c.mh, unsigned(c.mw + c.mh), 30);
        run.load(t);
        for (const auto& [x, y] : c.windows) {
            run.call("_call_draw", x, y);
            run.expectWindow(x, y, [](int, int) { return true; });
            run.call("_call_row", x, y, 23);
            run.expectWindow(x, y, [](int, int r) { return r == 23; });
            run.call("_call_column", x, y, 31);
            run.expectWindow(x, y, [](int c2, int) { return c2 == 31; });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, KitMap, ::testing::ValuesIn(kCallers),
                         [](const ::testing::TestParamInfo<Caller>& info) { return std::string(info.param.label); });

// Called straight with sdcc's registers (map in HL, x in DE, y and the line
// on the stack): the routine takes exactly its stack arguments. Catches a
// line byte left on the stack or one taken too many.
TEST(KitMapRegisters, RoutinesTakeTheirArgumentsAsSdccPassesThem) {
    MapRun run(kCallers[0]);
    ASSERT_TRUE(run.ok()) << run.log();
    const TestMap t = RandomMap(2, 2, 20, 20, 3);
    run.load(t);
    for (const auto& [routine, line] : std::vector<std::pair<std::string, bool>>{
             {"_tavik_map_draw", false}, {"_tavik_map_row", true}, {"_tavik_map_column", true}}) {
        SCOPED_TRACE(routine);
        Z80Machine& m = run.machine();
        m.push(0xBEEF);  // the caller's frame
        const std::uint16_t frame = m.reg(Reg::SP);
        if (line) m.pushByte(4);
        m.push(3);  // y
        m.setReg(Reg::HL, kMapStruct);
        m.setReg(Reg::DE, 5);  // x
        ASSERT_TRUE(m.call(run.symbol(routine)));
        EXPECT_EQ(m.reg(Reg::SP), frame);
        EXPECT_EQ(m.read(frame), 0xEF);
        m.setReg(Reg::SP, std::uint16_t(frame + 2));
    }
}

// A game's own C: the exported arrays and sizes (as the project export
// writes them, const), a tavik_map filled from them with the static
// initializer the header shows, and tavik_map_draw called from main, run
// from the cartridge's start on both machines. Catches a struct whose C
// layout is not the one the routine reads, and an initializer sdcc refuses.
TEST(KitMapGame, StaticInitializerFromTheExportedArrays) {
    const TestMap t = RandomMap(2, 3, 20, 11, 8, 9);
    std::string source = "#include <tavik.h>\n#define MAP_WORLD_WIDTH 20\n#define MAP_WORLD_HEIGHT 11\n"
                         "#define METATILE_WIDTH 2\n#define METATILE_HEIGHT 3\nconst byte MAP_WORLD[] = {";
    for (Byte c : t.map.cells) source += std::to_string(c) + ",";
    source += "};\nconst byte METATILES[] = {";
    for (const auto& tile : t.metatiles.tiles)
        for (Byte c : tile) source += std::to_string(c) + ",";
    source += "};\nconst tavik_map world = {MAP_WORLD, MAP_WORLD_WIDTH, MAP_WORLD_HEIGHT,\n"
              "                          METATILES, METATILE_WIDTH, METATILE_HEIGHT};\n"
              "void main(void) { tavik_map_draw(&world, 13, 17); }\n";
    for (Machine machine : {Machine::ColecoVision, Machine::Msx}) {
        SCOPED_TRACE(machine == Machine::Msx ? "MSX" : "ColecoVision");
        TempFolder folder;
        folder.write("game.c", source);
        const KitImage image = BuildWithKit(folder.path(), machine, {"game.c"});
        ASSERT_TRUE(image.ok) << image.log;
        Z80Machine m(machine);
        ASSERT_TRUE(m.loadIntelHex(image.ihx));
        ASSERT_EQ(m.runCartridge(5'000'000), Z80Machine::Stop::Looping);
        Bytes expected(0x4000, 0);
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 32; ++c) expected[std::size_t(kName + 32 * r + c)] = Expected(t, 13, 17, c, r);
        EXPECT_EQ(test_support::VramDifferences(m.vdp().vram, expected), "");
    }
}

// The kit README's map example (scripts/readme-example.sh), built against
// tables as the project export writes them for a map WORLD, run from the
// cartridge's start: it scrolls to the map's right edge. Catches an example
// that no longer builds or uses the routines wrongly.
TEST(KitMapGame, TheReadmeExampleScrollsToTheRightEdge) {
    const TestMap t = RandomMap(2, 2, 24, 14, 12, 10);  // 48 x 28 characters
    TempFolder folder;
    const std::string command = "bash '" TAVIK_SOURCE_DIR "/scripts/readme-example.sh' map-main.c '" TAVIK_SOURCE_DIR
                                "/kit/README.md' >'" + folder.path() + "/main.c'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto array = [](const std::string& name, const std::vector<Byte>& bytes) {
        std::string text = "const byte " + name + "[] = {";
        for (Byte b : bytes) text += std::to_string(b) + ",";
        return text + "};\n";
    };
    std::vector<Byte> tiles;
    for (const auto& tile : t.metatiles.tiles) tiles.insert(tiles.end(), tile.begin(), tile.end());
    const std::vector<Byte> patterns = Random(2048, 1), colors = Random(2048, 2);
    folder.write("tables.h", "extern const byte PATTERN[];\nextern const byte COLOR[];\nextern const byte MAP_WORLD[];\n"
                             "#define MAP_WORLD_WIDTH 24\n#define MAP_WORLD_HEIGHT 14\nextern const byte METATILES[];\n"
                             "#define METATILE_WIDTH 2\n#define METATILE_HEIGHT 2\n");
    folder.write("tables.c", "#include <tavik.h>\n" + array("PATTERN", patterns) + array("COLOR", colors) +
                                 array("MAP_WORLD", t.map.cells) + array("METATILES", tiles));
    const KitImage image = BuildWithKit(folder.path(), Machine::ColecoVision, {"tables.c", "main.c"});
    ASSERT_TRUE(image.ok) << image.log;
    Z80Machine m(Machine::ColecoVision);
    ASSERT_TRUE(m.loadIntelHex(image.ihx));
    ASSERT_EQ(m.runCartridge(20'000'000), Z80Machine::Stop::Looping);
    Bytes expected(0x4000, 0);
    std::copy(patterns.begin(), patterns.end(), expected.begin());
    std::copy(colors.begin(), colors.end(), expected.begin() + 0x2000);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 32; ++c) expected[std::size_t(kName + 32 * r + c)] = Expected(t, 48 - 32, 0, c, r);
    EXPECT_EQ(test_support::VramDifferences(m.vdp().vram, expected), "");
}

// The stack the routines use, the return address included, as the header
// gives it. Catches a deeper frame or nesting than documented.
TEST(KitMapRegisters, StackAsDocumented) {
    MapRun run(kCallers[0]);
    ASSERT_TRUE(run.ok()) << run.log();
    const TestMap t = RandomMap(3, 2, 30, 30, 4);
    run.load(t);
    for (const char* routine : {"_tavik_map_draw", "_tavik_map_row", "_tavik_map_column"}) {
        SCOPED_TRACE(routine);
        Z80Machine& m = run.machine();
        m.pushByte(2);
        m.push(3);  // y
        const std::uint16_t top = m.reg(Reg::SP);
        for (int i = 1; i <= 96; ++i) m.poke(std::uint16_t(top - i), 0xE7);
        m.setReg(Reg::HL, kMapStruct);
        m.setReg(Reg::DE, 5);  // x
        ASSERT_TRUE(m.call(run.symbol(routine)));
        int used = 96;
        while (used > 0 && m.read(std::uint16_t(top - used)) == 0xE7) --used;
        EXPECT_LE(used, 45);

        EXPECT_GE(used, 35);  // the frame is there: the measure works
        m.setReg(Reg::SP, std::uint16_t(top + 3));
    }
}

// T-states a character written, from the call to the return, for every
// metatile size, with a window on no metatile edge of a map larger than the
// screen: within the kit README's figures (and a fifth of a T-state above
// them, what the data may add). Catches a slower inner loop
// or set-up: a size's loop taken for another's, a multiplication or
// division done per character instead of per map cell or per call, a
// column's map cell looked up per row.
TEST(KitMapSpeed, WithinTheReadmeFigures) {
    MapRun run(kCallers[0]);
    ASSERT_TRUE(run.ok()) << run.log();
    struct Bound {
        double draw, row, column;
    };
    // The kit README's table, metatile width by height.
    const Bound bounds[4][4] = {
        {{75.2, 164.8, 403.0}, {87.2, 177.6, 326.4}, {107.3, 208.8, 317.4}, {97.7, 189.4, 285.3}},
        {{76.8, 167.8, 416.7}, {81.6, 173.5, 335.0}, {92.3, 195.3, 324.2}, {87.0, 180.2, 291.1}},
        {{77.1, 182.6, 452.5}, {79.8, 186.2, 361.6}, {83.7, 201.2, 344.1}, {83.2, 190.8, 312.8}},
        {{71.7, 165.4, 431.7}, {73.8, 168.3, 344.9}, {79.5, 185.2, 332.3}, {76.4, 172.2, 298.3}},
    };
    constexpr double kSlack = 0.2;
    for (int w = 1; w <= 4; ++w)
        for (int h = 1; h <= 4; ++h) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " metatiles");
            const TestMap t = RandomMap(w, h, 64 / w + 3, 48 / h + 3, unsigned(w + 5 * h), 32);
            run.load(t);
            Z80Machine& m = run.machine();
            auto perCharacter = [&](const char* routine, int line, int characters) {
                if (line >= 0) m.pushByte(std::uint8_t(line));
                m.push(1);  // y
                m.setReg(Reg::HL, kMapStruct);
                m.setReg(Reg::DE, 3);  // x
                const std::uint64_t start = m.time();
                EXPECT_TRUE(m.call(run.symbol(routine)));
                return double(m.time() - start) / characters;
            };
            const Bound& bound = bounds[w - 1][h - 1];
            EXPECT_LE(perCharacter("_tavik_map_draw", -1, 768), bound.draw + kSlack);
            EXPECT_LE(perCharacter("_tavik_map_row", 7, 32), bound.row + kSlack);
            EXPECT_LE(perCharacter("_tavik_map_column", 9, 24), bound.column + kSlack);
        }
}

}  // namespace
