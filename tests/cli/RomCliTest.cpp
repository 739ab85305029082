// tavik-cli rom: the image is the core builder's for the loaded file and the
// options (so the editor and the command write the same bytes), --compress
// defaults to none, bad usage exits 2 and writes nothing, sprites past 31 are
// a warning, and an "AB" file too large for a cartridge is no cartridge. A
// project shows a screen or a map window, and its options are refused with
// a graphics file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "PreviewVram.h"
#include "cartridge/Cartridge.h"
#include "files/DatFile.h"
#include "files/ProjectFile.h"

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

// A project of two screens and a map "world" of 20 x 10 map cells of 3 x 2
// metatiles (60 x 20 characters).
class RomProjectCli : public CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        project = ProjectOfSet(test_support::PreviewTestSet(12, 3));
        ProjectScreen second{"second", {}, {}};
        second.cells.fill(9);
        project.screens.push_back(second);
        project.metatiles = {3, 2, {}};
        for (int t = 0; t < 5; ++t) project.metatiles.tiles.push_back(std::vector<Byte>(6, Byte(t + 1)));
        TileMap map{"world", 20, 10, {}};
        for (int i = 0; i < 200; ++i) map.cells.push_back(Byte(i % 5));
        project.maps.push_back(map);
        Spit(file("game.tavik"), ProjectFileBytes(project));
    }
    std::string expected(const CartridgeView& view, const CartridgeOptions& options) const {
        const CartridgeImage image = BuildProjectCartridge(project, view, options);
        EXPECT_EQ(image.refusal, "");
        return std::string(image.bytes.begin(), image.bytes.end());
    }
    Project project;
};

// Catches a view option read wrongly or dropped (each case is another
// image), a wrong default screen or position, and the compression or
// sprites lost on the way.
TEST_F(RomProjectCli, WritesTheBuildersImageOfEachView) {
    const struct {
        std::vector<std::string> options;
        CartridgeView view;
        CartridgeOptions cartridge;
    } cases[] = {
        {{"--machine", "coleco"}, {}, {CartridgeMachine::Coleco, TableEncoding::Plain, false}},
        {{"--machine", "msx", "--screen", "second", "--compress", "rle"},
         {false, "second", 0, 0},
         {CartridgeMachine::Msx, TableEncoding::Rle, false}},
        {{"--map", "world", "--machine", "msx"}, {true, "world", 0, 0}, {CartridgeMachine::Msx, TableEncoding::Plain, false}},
        {{"--at", "37,11", "--machine", "coleco", "--map", "world", "--sprites", "--compress", "zx0"},
         {true, "world", 37, 11},
         {CartridgeMachine::Coleco, TableEncoding::Zx0, true}},
        {{"--machine", "coleco", "--map", "world", "--at", "11,37"},
         {true, "world", 11, 37},
         {CartridgeMachine::Coleco, TableEncoding::Plain, false}},
    };
    std::vector<std::string> images;
    for (const auto& c : cases) {
        std::vector<std::string> args = {"rom", "game.tavik", "out.rom"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("--force");
        SCOPED_TRACE(args[3] + " " + args[4] + " " + args[5]);
        if (c.view.y >= 20) {  // past the map's 20 rows of characters
            const auto result = run(args);
            EXPECT_EQ(result.code, 1);
            EXPECT_EQ(result.err, "tavik-cli: game.tavik: the position 11,37 is outside map 'world' (60 x 20 characters)\n");
            continue;
        }
        const auto result = run(args);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string image = Slurp(file("out.rom"));
        EXPECT_TRUE(image == expected(c.view, c.cartridge)) << image.size() << " bytes";
        for (const std::string& earlier : images) EXPECT_FALSE(image == earlier);
        images.push_back(image);
    }
}

// Catches the view options taken with a graphics file, or in a form they do
// not have, and a name or a map too large taken for another or written
// anyway.
TEST_F(RomProjectCli, RefusesViewsThatDoNotGo) {
    Spit(file("in.dat"), DatFileBytes(project.set));
    const std::vector<std::string> base = {"rom", "game.tavik", "out.rom", "--machine", "msx"};
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;  // for 2, the first line
    } cases[] = {
        {{"rom", "in.dat", "out.rom", "--machine", "msx", "--screen", "second"}, 2,
         "tavik-cli: rom: --screen is for a project; in.dat is a graphics file"},
        {{"rom", "in.dat", "out.rom", "--machine", "msx", "--map", "world"}, 2,
         "tavik-cli: rom: --map is for a project; in.dat is a graphics file"},
        {{"--at", "1,2"}, 2, "tavik-cli: rom: --at is for --map"},
        {{"--screen", "second", "--at", "1,2"}, 2, "tavik-cli: rom: --at is for --map"},
        {{"--map", "world", "--at"}, 2, "tavik-cli: rom: --at needs X,Y"},
        {{"--map", "world", "--at", "3"}, 2,
         "tavik-cli: rom: bad position '3' (X,Y: map character column and row, from 0)"},
        {{"--map", "world", "--at", "-1,2"}, 2,
         "tavik-cli: rom: bad position '-1,2' (X,Y: map character column and row, from 0)"},
        {{"--map", "world", "--at", "1,2,3"}, 2,
         "tavik-cli: rom: bad position '1,2,3' (X,Y: map character column and row, from 0)"},
        {{"--map", "world", "--at", "4096,0"}, 2,
         "tavik-cli: rom: bad position '4096,0' (X,Y: map character column and row, from 0)"},
        {{"--screen", "second", "--map", "world"}, 2, "tavik-cli: rom: give one --screen or --map"},
        {{"--screen"}, 2, "tavik-cli: rom: --screen needs a name"},
        {{"--screen", "level9"}, 1, "tavik-cli: game.tavik: the project has no screen named 'level9'\n"},
        {{"--map", "second"}, 1, "tavik-cli: game.tavik: the project has no map named 'second'\n"},
        {{"--map", "world", "--at", "60,0"}, 1,
         "tavik-cli: game.tavik: the position 60,0 is outside map 'world' (60 x 20 characters)\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        if (args[0] != "rom") {
            args = base;
            args.insert(args.end(), c.args.begin(), c.args.end());
        }
        SCOPED_TRACE(args.back());
        const auto result = run(args);
        EXPECT_EQ(result.code, c.code);
        if (c.code == 2) {
            EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.err);
            EXPECT_TRUE(tavik::test_support::IsUsageError(result.err, "rom"));
        } else {
            EXPECT_EQ(result.err, c.err);
        }
    }
    EXPECT_EQ(listing(), (std::vector<std::string>{"game.tavik", "in.dat"}));

    // 128 x 128 map cells of 1 x 1 metatiles take 16 KB and more: too large
    // for the MSX.
    project.metatiles = {1, 1, {{0}, {5}}};
    project.maps[0] = {"world", 128, 128, std::vector<Byte>(128 * 128, 1)};
    Spit(file("big.tavik"), ProjectFileBytes(project));
    const auto result = run({"rom", "big.tavik", "out.rom", "--machine", "msx", "--map", "world"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err.rfind("tavik-cli: big.tavik: the preview needs ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(" bytes (map world: 16396 bytes of cells and metatiles), more than the 16 KB of an MSX "
                              "cartridge\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(listing(), (std::vector<std::string>{"big.tavik", "game.tavik", "in.dat"}));
}

}  // namespace
