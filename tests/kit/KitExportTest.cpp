// An exported C file, compiled with sdcc against the kit alone (its
// coleco.h, tavik.h, start-up file and library) with a small main that puts
// every table at its TAVIK_VRAM_ address, runs on the emulated ColecoVision
// and leaves video RAM holding exactly the tables and nothing else.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
#include "OpenMsx.h"
#include "VramDifferences.h"
#include "export/CSource.h"
#include "export/ExportTables.h"
#include "model/GraphicsSet.h"

using namespace tavik;
using namespace tavik::z80;

namespace {

// Every table varied, sprites 0..20 used: the tables do not fit in the
// console's 1 KB of RAM, so the program works only with them in ROM.
GraphicsSet GameSet() {
    GraphicsSet set;
    for (int x = 0; x < kScreenColumns; ++x)
        for (int y = 0; y < kScreenRows; ++y) set.NameTable[x][y] = Byte(y < 12 ? x * 3 + y : 0x20);
    for (int c = 0; c < kCharacters; ++c)
        for (int r = 0; r < kCharacterRows; ++r) {
            set.PatternTable[c][r] = Byte(c < 128 ? c * 7 + r : 0);
            set.ColorTable[c][r] = Byte(c < 64 ? 0xF1 : 0x41 + r);
        }
    for (int s = 0; s <= 20; ++s)
        for (int b = 0; b < kSpriteBytes; ++b) set.SpritePatternTable[s][b] = Byte(s + b * 5 + 1);
    for (int s = 0; s < kSprites; ++s) set.SpriteColorTable[s] = Byte(s + 2);
    return set;
}

struct Export {
    const char* label;
    TableEncoding encoding;
    bool constant;  // the export's const option, its header included by main
};

void PrintTo(const Export& e, std::ostream* out) { *out << e.label; }

// main for a file whose arrays are declared here; SUFFIX names its encoding.
std::string MainSource(const Export& e) {
    const std::string s = EncodingSuffix(e.encoding);
    std::string text = "#include <coleco.h>\n";
    if (e.constant) {
        text += "#include \"tables.h\"\n";
    } else {
        text += "extern const byte NAME" + s + "[], PATTERN" + s + "[], COLOR" + s + "[], SPATTERN" + s + "[], SPRITESINIT[];\n";
        text += "extern int SPRITESINITSIZE;\n";
    }
    text += "void main(void) {\n    tavik_vdp_init();\n    tavik_vram_fill(0, 0, 0x4000);\n";
    struct Table {
        const char *name, *address, *size;
    };
    const Table tables[] = {{"NAME", "TAVIK_VRAM_NAME", "768"},
                            {"PATTERN", "TAVIK_VRAM_PATTERN", "2048"},
                            {"COLOR", "TAVIK_VRAM_COLOR", "2048"},
                            {"SPATTERN", "TAVIK_VRAM_SPRITE_PATTERN", "2048"}};
    for (const auto& [name, address, size] : tables) {
        const std::string array = name + s;
        if (e.encoding == TableEncoding::Plain) {
            text += "    tavik_vram_copy(" + array + ", " + address + ", " + size + ");\n";
        } else {
            text += std::string("    tavik_vram_un") + (e.encoding == TableEncoding::Rle ? "rle(" : "zx0(") + array + ", " + address + ");\n";
        }
    }
    text += "    tavik_vram_copy(SPRITESINIT, TAVIK_VRAM_SPRITE_ATTR, SPRITESINITSIZE);\n}\n";
    return text;
}

// The export built with the kit for the machine, and the video RAM it must
// leave: the tables at their TAVIK_VRAM_ addresses, zero elsewhere.
struct Built {
    KitImage image;
    Bytes vram;
};

Built Build(const Export& e, Machine machine, const TempFolder& folder) {
    const GraphicsSet set = GameSet();
    CExportOptions options;
    options.encoding = e.encoding;
    options.constant = e.constant;
    RleBuffers buffers;
    folder.write("tables.c", CSourceText(set, options, buffers));
    if (e.constant) folder.write("tables.h", CHeaderText(set, options, "tables.h", buffers));
    folder.write("main.c", MainSource(e));
    // A plain (not const) export keeps its arrays in ROM through the kit's
    // coleco.h.
    Built built{BuildWithKit(folder.path(), machine, {"tables.c", "main.c"}, e.constant ? "" : "-DTAVIK_CONST_TABLES"),
                Bytes(0x4000, 0)};
    const auto put = [&](std::uint16_t address, const std::vector<Byte>& bytes) {
        std::copy(bytes.begin(), bytes.end(), built.vram.begin() + address);
    };
    const int used = *LastUsedSprite(set) + 1;
    put(0x1800, ScreenBytes(set));
    put(0x0000, PatternBytes(set));
    put(0x2000, ColorBytes(set));
    put(0x3800, SpritePatternBytes(set, e.encoding == TableEncoding::Plain ? kSprites : used));
    std::vector<Byte> attributes;
    for (int j = 0; j < used; ++j) attributes.insert(attributes.end(), {204, 0, Byte(4 * j), set.SpriteColorTable[std::size_t(j)]});
    put(0x1B00, attributes);
    return built;
}

const std::array<std::uint8_t, 8> kRegisters{0x02, 0xC2, 0x06, 0x9F, 0x00, 0x36, 0x07, 0x01};

class KitExport : public ::testing::TestWithParam<Export> {};

// Catches an export sdcc refuses with the kit's headers, tables left in RAM
// where they do not fit, a routine that unpacks the export's streams wrongly,
// and table addresses in tavik.h that differ from the registers' set-up.
TEST_P(KitExport, GameProgramFillsVideoRamWithTheTables) {
    TempFolder folder;
    const Built built = Build(GetParam(), Machine::ColecoVision, folder);
    ASSERT_TRUE(built.image.ok) << built.image.log;
    Z80Machine m(Machine::ColecoVision);
    ASSERT_TRUE(m.loadIntelHex(built.image.ihx));
    ASSERT_EQ(m.runCartridge(20'000'000), Z80Machine::Stop::Looping);
    EXPECT_EQ(test_support::VramDifferences(m.vdp().vram, built.vram), "");
    EXPECT_EQ(m.vdp().registers, kRegisters);
    EXPECT_GE(m.vdp().shortestAccessGap().value_or(0), 29u);
    EXPECT_EQ(m.romWrites(), 0);
}

// The same program built for the MSX, on the emulated MSX and in openMSX's
// C-BIOS MSX1 machine (a real BIOS around it, a chip of the family): catches
// an MSX start-up or port set the BIOS does not take, and a model of the
// chip that differs from openMSX's.
TEST_P(KitExport, MsxProgramFillsVideoRamInOpenMsx) {
    if (test_support::OpenMsxPath().empty()) GTEST_SKIP() << "openmsx is not installed (Debian packages openmsx, openmsx-data, cbios)";
    TempFolder folder;
    const Built built = Build(GetParam(), Machine::Msx, folder);
    ASSERT_TRUE(built.image.ok) << built.image.log;
    Z80Machine m(Machine::Msx);
    ASSERT_TRUE(m.loadIntelHex(built.image.ihx));
    ASSERT_EQ(m.runCartridge(20'000'000), Z80Machine::Stop::Looping);
    {
        SCOPED_TRACE("emulated MSX");
        EXPECT_EQ(test_support::VramDifferences(m.vdp().vram, built.vram), "");
    }

    // The 16 KB image from 0x4000, padded with 0xFF.
    Bytes rom(0x4000);
    for (std::size_t i = 0; i < rom.size(); ++i) rom[i] = m.read(std::uint16_t(0x4000 + i));
    folder.write("game.rom", std::string(rom.begin(), rom.end()));
    const test_support::OpenMsxRun ran = test_support::RunInOpenMsx(folder.path(), "game.rom");
    ASSERT_TRUE(ran.ran) << ran.log;
    SCOPED_TRACE("openMSX");
    EXPECT_EQ(test_support::VramDifferences(ran.vram, built.vram), "");
    EXPECT_EQ(ran.registers, "2\n194\n6\n159\n0\n54\n7\n1\n");
}

const Export kExports[] = {
    {"Rle", TableEncoding::Rle, false},
    {"Zx0", TableEncoding::Zx0, false},
    {"Plain", TableEncoding::Plain, false},
    {"RleConstWithHeader", TableEncoding::Rle, true},
    {"Zx0ConstWithHeader", TableEncoding::Zx0, true},
};

INSTANTIATE_TEST_SUITE_P(Exports, KitExport, ::testing::ValuesIn(kExports),
                         [](const ::testing::TestParamInfo<Export>& info) { return std::string(info.param.label); });

}  // namespace
