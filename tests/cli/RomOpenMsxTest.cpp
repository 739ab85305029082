// The MSX image of `rom` in openMSX on its C-BIOS MSX1 machine (a TMS9929A):
// after 8 emulated seconds video RAM, read back through openMSX's
// debugger, equals the tables as the preview lays them out, and the eight
// registers are those of tavik.h. openMSX runs without display or sound,
// unthrottled, with its settings in the test's folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "PreviewVram.h"
#include "cartridge/Cartridge.h"
#include "files/DatFile.h"

using namespace tavik;
using tavik::test_support::CliFolderTest;
using tavik::test_support::Quote;
using tavik::test_support::Slurp;
using tavik::test_support::Spit;

namespace {

// The openMSX script: video RAM to vram.bin and the registers to regs.txt
// once the cartridge has had time to run (C-BIOS shows its logo for about 3
// emulated seconds first), then quit.
constexpr char kScript[] = R"(set renderer none
set throttle off
set mute on
after time 8 {
    set f [open vram.bin w]
    fconfigure $f -translation binary
    puts -nonewline $f [debug read_block VRAM 0 0x4000]
    close $f
    set f [open regs.txt w]
    for {set i 0} {$i < 8} {incr i} { puts $f [vdpreg $i] }
    close $f
    exit
}
)";

std::string OpenMsx() {
    for (const char* path : {"/usr/games/openmsx", "/usr/bin/openmsx"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

class RomOpenMsx : public CliFolderTest {};

// Catches what only a real machine shows: a header C-BIOS does not start,
// a start-up that leans on the BIOS or leaves its interrupt on, and any
// table the MSX build of the kit loads differently from the ColecoVision's.
TEST_F(RomOpenMsx, VideoRamAndRegistersAfterTheImageRuns) {
    const std::string openmsx = OpenMsx();
    if (openmsx.empty()) GTEST_SKIP() << "openmsx is not installed (Debian packages openmsx, openmsx-data, cbios)";
    const GraphicsSet set = test_support::PreviewTestSet(21, 9);
    Spit(file("in.dat"), DatFileBytes(set));
    Spit(file("run.tcl"), kScript);
    for (const auto compression : {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0})
        for (const bool sprites : {false, true}) {
            const std::string name = std::string(CartridgeCompressionName(compression)) + (sprites ? " --sprites" : "");
            SCOPED_TRACE(name);
            std::vector<std::string> args = {"rom", "in.dat", "msx.rom", "--machine", "msx", "--compress",
                                             CartridgeCompressionName(compression), "--force"};
            if (sprites) args.push_back("--sprites");
            ASSERT_EQ(run(args).code, 0);
            std::remove(file("vram.bin").c_str());
            std::remove(file("regs.txt").c_str());
            const std::string command = "cd " + Quote(dir_.string()) +
                                        " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + Quote(dir_.string()) +
                                        " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 " + Quote(openmsx) +
                                        " -machine C-BIOS_MSX1 -cart msx.rom -script run.tcl >openmsx.log 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << Slurp(file("openmsx.log"));
            const std::string vram = Slurp(file("vram.bin"));
            const std::vector<std::uint8_t> expected = test_support::ExpectedPreviewVram(set, sprites);
            ASSERT_EQ(vram.size(), expected.size()) << Slurp(file("openmsx.log"));
            int shown = 0;
            for (std::size_t i = 0; i < vram.size() && shown < 5; ++i)
                if (std::uint8_t(vram[i]) != expected[i]) {
                    ADD_FAILURE() << "video RAM 0x" << std::hex << i << " holds 0x" << int(std::uint8_t(vram[i]))
                                  << ", not 0x" << int(expected[i]);
                    ++shown;
                }
            EXPECT_EQ(Slurp(file("regs.txt")), "2\n194\n6\n159\n0\n54\n7\n1\n");
        }
}

}  // namespace
