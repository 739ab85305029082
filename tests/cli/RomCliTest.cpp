// tavik-cli rom: the image is the core builder's for the loaded file and the
// options (so the editor and the command write the same bytes), --compress
// defaults to none, bad usage exits 2 and writes nothing, sprites past 31 are
// a warning, and an "AB" file too large for a cartridge is no cartridge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "PreviewVram.h"
#include "cartridge/Cartridge.h"
#include "files/DatFile.h"

using namespace tavik;
using tavik::test_support::CliFolderTest;
using tavik::test_support::Slurp;
using tavik::test_support::Spit;

namespace {

class RomCli : public CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        set = test_support::PreviewTestSet(11, 40);
        Spit(file("in.dat"), DatFileBytes(set));
    }
    std::string expected(CartridgeMachine machine, TableEncoding compression, bool sprites) const {
        const CartridgeImage image = BuildCartridge(set, {machine, compression, sprites});
        return std::string(image.bytes.begin(), image.bytes.end());
    }
    GraphicsSet set;
};

// Catches an option read wrongly or dropped (every choice gives another
// image), a wrong default, and a lost or repeated warning.
TEST_F(RomCli, WritesTheBuildersImageForEveryChoice) {
    const struct {
        std::vector<std::string> options;
        CartridgeMachine machine;
        TableEncoding compression;
        bool sprites;
    } cases[] = {
        {{"--machine", "coleco"}, CartridgeMachine::Coleco, TableEncoding::Plain, false},
        {{"--machine", "msx", "--compress", "none"}, CartridgeMachine::Msx, TableEncoding::Plain, false},
        {{"--compress", "rle", "--machine", "coleco", "--sprites"}, CartridgeMachine::Coleco, TableEncoding::Rle, true},
        {{"--machine", "msx", "--compress", "zx0", "--sprites"}, CartridgeMachine::Msx, TableEncoding::Zx0, true},
        {{"--machine", "msx", "--compress", "rle"}, CartridgeMachine::Msx, TableEncoding::Rle, false},
    };
    std::vector<std::string> images;
    for (const auto& c : cases) {
        std::vector<std::string> args = {"rom", "in.dat", "out.rom"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("--force");
        const auto result = run(args);
        SCOPED_TRACE(args[3] + " " + args[4]);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, c.sprites ? "tavik-cli: warning: sprites 32 to 40 are left out: the video chip has 32 sprite planes\n" : "");
        const std::string image = Slurp(file("out.rom"));
        EXPECT_TRUE(image == expected(c.machine, c.compression, c.sprites)) << image.size() << " bytes";
        for (const std::string& earlier : images) EXPECT_FALSE(image == earlier);
        images.push_back(image);
    }
}

// Catches bad usage accepted (or reported as a failure) and an output written
// anyway.
TEST_F(RomCli, BadUsageExitsTwoAndWritesNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {"rom", "in.dat", "out.rom"},
        {"rom", "in.dat", "out.rom", "--machine", "sega"},
        {"rom", "in.dat", "out.rom", "--machine"},
        {"rom", "in.dat", "out.rom", "--machine", "coleco", "--compress", "lz4"},
        {"rom", "in.dat", "out.rom", "--machine", "coleco", "--compress"},
        {"rom", "in.dat", "out.rom", "--machine", "coleco", "--size", "8"},
        {"rom", "in.dat", "--machine", "coleco"},
    };
    const std::vector<std::string> reasons = {
        "tavik-cli: rom: missing --machine coleco|msx\n",
        "tavik-cli: rom: unknown machine 'sega' (coleco or msx)\n",
        "tavik-cli: rom: --machine needs coleco or msx\n",
        "tavik-cli: rom: unknown compression 'lz4' (none, rle or zx0)\n",
        "tavik-cli: rom: --compress needs none, rle or zx0\n",
        "tavik-cli: rom: unknown option '--size'\n",
        "",
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto result = run(cases[i]);
        EXPECT_EQ(result.code, 2) << i;
        if (!reasons[i].empty()) {
            EXPECT_EQ(result.err.substr(0, reasons[i].size()), reasons[i]) << i;
        }
        EXPECT_TRUE(tavik::test_support::IsUsageError(result.err, "rom")) << i;
    }
    EXPECT_EQ(listing(), std::vector<std::string>{"in.dat"});
}

// A missing input fails with 1; the input itself is never replaced by the
// image, even with --force; an "AB" file over 32 KB is the user's, not an
// earlier cartridge.
TEST_F(RomCli, RefusesMissingInputTheInputItselfAndLargeFiles) {
    auto result = run({"rom", "missing.dat", "out.rom", "--machine", "coleco"});
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("missing.dat"), std::string::npos) << result.err;

    const std::string dat = Slurp(file("in.dat"));
    result = run({"rom", "in.dat", "in.dat", "--machine", "coleco", "--force"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(Slurp(file("in.dat")), dat);

    const std::string large = "AB" + std::string(32 * 1024, '\0');
    Spit(file("big.rom"), large);
    result = run({"rom", "in.dat", "big.rom", "--machine", "msx"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "tavik-cli: big.rom: holds content of another kind, not a cartridge image; give --force to replace it\n");
    EXPECT_EQ(Slurp(file("big.rom")), large);
    EXPECT_EQ(listing(), (std::vector<std::string>{"big.rom", "in.dat"}));
}

}  // namespace
