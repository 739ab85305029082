// The MSX image of `rom` in openMSX on its C-BIOS MSX1 machine (a TMS9929A):
// after 8 emulated seconds video RAM, read back through openMSX's
// debugger, equals the tables as the preview lays them out, and the eight
// registers are those of tavik.h; of a project's map, the name table holds
// the window as the map's rule gives it. openMSX runs without display or sound,
// unthrottled, with its settings in the test's folder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "OpenMsx.h"
#include "PreviewVram.h"
#include "VramDifferences.h"
#include "cartridge/Cartridge.h"
#include "files/DatFile.h"
#include "files/ProjectFile.h"
#include "project/ProjectOps.h"

using namespace tavik;
using tavik::test_support::CliFolderTest;
using tavik::test_support::Quote;
using tavik::test_support::Slurp;
using tavik::test_support::Spit;

namespace {

class RomOpenMsx : public CliFolderTest {};

// Catches what only a real machine shows: a header C-BIOS does not start,
// a start-up that leans on the BIOS or leaves its interrupt on, and any
// table the MSX build of the kit loads differently from the ColecoVision's.
TEST_F(RomOpenMsx, VideoRamAndRegistersAfterTheImageRuns) {
    if (test_support::OpenMsxPath().empty()) GTEST_SKIP() << "openmsx is not installed (Debian packages openmsx, openmsx-data, cbios)";
    const GraphicsSet set = test_support::PreviewTestSet(21, 9);
    Spit(file("in.dat"), DatFileBytes(set));
    for (const auto compression : {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0})
        for (const bool sprites : {false, true}) {
            const std::string name = std::string(CartridgeCompressionName(compression)) + (sprites ? " --sprites" : "");
            SCOPED_TRACE(name);
            std::vector<std::string> args = {"rom", "in.dat", "msx.rom", "--machine", "msx", "--compress",
                                             CartridgeCompressionName(compression), "--force"};
            if (sprites) args.push_back("--sprites");
            ASSERT_EQ(run(args).code, 0);
            const test_support::OpenMsxRun ran = test_support::RunInOpenMsx(dir_.string(), "msx.rom");
            EXPECT_TRUE(ran.ran) << ran.log;
            EXPECT_EQ(test_support::VramDifferences(ran.vram, test_support::ExpectedPreviewVram(set, sprites)), "")
                << ran.log;
            EXPECT_EQ(ran.registers, "2\n194\n6\n159\n0\n54\n7\n1\n");
        }
}

// Catches what the emulated Z80 would not show of tavik_map_draw on the
// real chip: a window at the map's right and bottom edges, of 3 x 2
// metatiles, through rom --map --at.
TEST_F(RomOpenMsx, MapWindowAtTheEdgesAfterTheImageRuns) {
    if (test_support::OpenMsxPath().empty()) GTEST_SKIP() << "openmsx is not installed (Debian packages openmsx, openmsx-data, cbios)";
    Project project = ProjectOfSet(test_support::PreviewTestSet(22, 4));
    project.metatiles = {3, 2, {}};
    for (int t = 0; t < 9; ++t) {
        std::vector<Byte> tile;
        for (int i = 0; i < 6; ++i) tile.push_back(Byte(1 + t * 6 + i));
        project.metatiles.tiles.push_back(tile);
    }
    TileMap map{"world", 17, 19, {}};
    for (int i = 0; i < 17 * 19; ++i) map.cells.push_back(Byte((i * 7) % 9));
    project.maps.push_back(map);
    Spit(file("game.tavik"), ProjectFileBytes(project));
    const int x = 40, y = 20;  // the map is 51 x 38 characters
    ASSERT_EQ(run({"rom", "game.tavik", "msx.rom", "--machine", "msx", "--map", "world", "--at", "40,20",
                   "--compress", "zx0", "--sprites"})
                  .code,
              0);
    GraphicsSet shown = project.set;
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column)
            shown.NameTable[column][row] = Byte(MapCharacterAt(project.metatiles, map, x + column, y + row));
    const test_support::OpenMsxRun ran = test_support::RunInOpenMsx(dir_.string(), "msx.rom");
    EXPECT_TRUE(ran.ran) << ran.log;
    EXPECT_EQ(test_support::VramDifferences(ran.vram, test_support::ExpectedPreviewVram(shown, true)), "") << ran.log;
    EXPECT_EQ(ran.registers, "2\n194\n6\n159\n0\n54\n7\n1\n");
}

}  // namespace
