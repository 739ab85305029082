// The game of the README: its Makefile and main.c, taken from README.md as
// the README prints them (scripts/readme-example.sh, which the package check
// uses too), built by make from a build tree as the README says (tavik-cli,
// the kit's headers and its built libraries named on make's command line)
// for each kind of art a user starts from, then run on the emulated
// ColecoVision: video RAM must hold the tables exactly as the game loads
// them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "KitTestSupport.h"
#include "VramDifferences.h"
#include "export/ExportTables.h"
#include "files/DatFile.h"
#include "model/GraphicsSet.h"

using namespace tavik;
using namespace tavik::z80;

namespace {

struct Art {
    const char* label;
    const char* command;  // makes art.dat in the game's folder; CLI and FIXTURES are set
};

void PrintTo(const Art& art, std::ostream* out) { *out << art.label; }

const Art kArts[] = {
    {"NewDocument", "\"$CLI\" new art.dat"},
    // A picture on a new document: no sprite.
    {"ImportedPicture", "\"$CLI\" import \"$FIXTURES/picture/landscape.png\" art.dat"},
    // Every table varied, sprites 0 to 63 drawn.
    {"SetWithSprites", "cp \"$FIXTURES/dat/small-varied.dat\" art.dat"},
};

// Runs the command in dir with CLI and FIXTURES set; its output goes to log.
bool RunIn(const std::string& dir, const std::string& command, std::string& log) {
    const std::string out = dir + "/../run.log";
    const std::string line = "export CLI='" TAVIK_CLI "' FIXTURES='" TAVIK_FIXTURES "'; cd '" + dir + "' && { " +
                             command + "; } >'" + out + "' 2>&1";
    const int status = std::system(line.c_str());
    std::ifstream in(out, std::ios::binary);
    log += "$ " + command + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
    return status == 0;
}

// Video RAM as the README's main.c leaves it: zero, then the name, pattern
// and colour tables, the sprite patterns from sprite 0 to the last used one
// (sprite 0 alone when none is), and the starting attribute table: each used
// sprite below the screen in its colour, or, with none used, one entry at
// vertical position 208, which ends the chip's sprite list.
std::vector<Byte> GameVram(const GraphicsSet& set) {
    std::vector<Byte> vram(0x4000, 0);
    const auto put = [&](std::size_t address, const std::vector<Byte>& bytes) {
        std::copy(bytes.begin(), bytes.end(), vram.begin() + std::ptrdiff_t(address));
    };
    put(0x1800, ScreenBytes(set));
    put(0x0000, PatternBytes(set));
    put(0x2000, ColorBytes(set));
    const std::optional<int> last = LastUsedSprite(set);
    put(0x3800, SpritePatternBytes(set, last ? *last + 1 : 1));
    std::vector<Byte> attributes{208, 0, 0, set.SpriteColorTable[0]};
    if (last) {
        attributes.clear();
        for (int j = 0; j <= *last; ++j) attributes.insert(attributes.end(), {204, 0, Byte(4 * j), set.SpriteColorTable[std::size_t(j)]});
    }
    put(0x1B00, attributes);
    return vram;
}

class ReadmeGame : public ::testing::TestWithParam<Art> {};

// Catches an export whose game form lacks an array or size name the README's
// main.c uses (a set without a drawn sprite had no sprite arrays), a README
// Makefile that does not build from a build tree, a starting attribute table
// that shows a sprite nobody drew, and any table the game loads wrongly.
TEST_P(ReadmeGame, BuildsAndLoadsTheTablesExactly) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string game = folder.path() + "/game";
    std::filesystem::create_directory(game);
    std::string log;
    const std::string example = "bash '" TAVIK_SOURCE_DIR "/scripts/readme-example.sh' ";
    ASSERT_TRUE(RunIn(game, example + "Makefile >Makefile && " + example + "main.c >main.c", log)) << log;
    ASSERT_TRUE(RunIn(game, GetParam().command, log)) << log;
    const std::string kit = std::filesystem::path(KitIncludeDir()).parent_path().string();
    ASSERT_TRUE(RunIn(game, "make KIT='" + kit + "' KITLIB='" + KitBuildDir() + "' TAVIK_CLI=\"$CLI\" game.rom", log))
        << log;

    GraphicsSet set;
    const DatLoad load = ReadDatFile(game + "/art.dat", set);
    ASSERT_TRUE(load.loaded && !load.incomplete) << load.refusal << load.warning;
    std::ifstream in(game + "/game.rom", std::ios::binary);
    const std::vector<std::uint8_t> rom{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(rom.size(), 0x8000u);

    Z80Machine m(Machine::ColecoVision);
    m.loadCartridge(rom);
    // Noise at power-on: the game clears it.
    for (std::size_t i = 0; i < m.vdp().vram.size(); ++i) m.vdp().vram[i] = std::uint8_t(i * 7 + 3);
    ASSERT_EQ(m.runCartridge(50'000'000), Z80Machine::Stop::Looping);
    EXPECT_EQ(test_support::VramDifferences(m.vdp().vram, GameVram(set)), "");
    EXPECT_EQ(m.romWrites(), 0);
}

INSTANTIATE_TEST_SUITE_P(Arts, ReadmeGame, ::testing::ValuesIn(kArts),
                         [](const ::testing::TestParamInfo<Art>& info) { return std::string(info.param.label); });

}  // namespace
