// The MSX image of `rom` in openMSX on its C-BIOS MSX1 machine (a TMS9929A):
// after 8 emulated seconds video RAM, read back through openMSX's
// debugger, equals the tables as the preview lays them out, and the eight
// registers are those of tavik.h. openMSX runs without display or sound,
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

}  // namespace
