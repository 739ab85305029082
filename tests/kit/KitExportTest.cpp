// An exported C file, compiled with sdcc against the kit alone (its
// coleco.h, tavik.h, start-up file and library) with a small main that puts
// every table at its TAVIK_VRAM_ address, runs on the emulated ColecoVision
// and leaves video RAM holding exactly the tables and nothing else.
#include <gtest/gtest.h>

#include "KitTestSupport.h"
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
    text += "void main(void) {\n    tavik_vdp_init();\n";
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

class KitExport : public ::testing::TestWithParam<Export> {};

// Catches an export sdcc refuses with the kit's headers, tables left in RAM
// where they do not fit, a routine that unpacks the export's streams wrongly,
// and table addresses in tavik.h that differ from the registers' set-up.
TEST_P(KitExport, GameProgramFillsVideoRamWithTheTables) {
    const Export& e = GetParam();
    const GraphicsSet set = GameSet();
    CExportOptions options;
    options.encoding = e.encoding;
    options.constant = e.constant;
    RleBuffers buffers;
    TempFolder folder;
    folder.write("tables.c", CSourceText(set, options, buffers));
    if (e.constant) folder.write("tables.h", CHeaderText(set, options, "tables.h", buffers));
    folder.write("main.c", MainSource(e));
    // A plain (not const) export keeps its arrays in ROM through the kit's
    // coleco.h.
    const KitImage image = BuildWithKit(folder.path(), Machine::ColecoVision, {"tables.c", "main.c"},
                                        e.constant ? "" : "-DTAVIK_CONST_TABLES");
    ASSERT_TRUE(image.ok) << image.log;

    Z80Machine m(Machine::ColecoVision);
    ASSERT_TRUE(m.loadIntelHex(image.ihx));
    ASSERT_EQ(m.runCartridge(20'000'000), Z80Machine::Stop::Looping);

    Bytes expected(0x4000, 0);
    const auto put = [&](std::uint16_t address, const std::vector<Byte>& bytes) {
        std::copy(bytes.begin(), bytes.end(), expected.begin() + address);
    };
    const int used = *LastUsedSprite(set) + 1;
    put(0x1800, ScreenBytes(set));
    put(0x0000, PatternBytes(set));
    put(0x2000, ColorBytes(set));
    put(0x3800, SpritePatternBytes(set, e.encoding == TableEncoding::Plain ? kSprites : used));
    std::vector<Byte> attributes;
    for (int j = 0; j < used; ++j) attributes.insert(attributes.end(), {204, 0, Byte(4 * j), set.SpriteColorTable[std::size_t(j)]});
    put(0x1B00, attributes);

    const auto& vram = m.vdp().vram;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (vram[i] != expected[i]) {
            ADD_FAILURE() << "video RAM differs first at 0x" << std::hex << i << ": 0x" << int(vram[i]) << " instead of 0x"
                          << int(expected[i]);
            break;
        }
    const std::array<std::uint8_t, 8> registers{0x02, 0xC2, 0x06, 0x9F, 0x00, 0x36, 0x07, 0x01};
    EXPECT_EQ(m.vdp().registers, registers);
    EXPECT_GE(m.vdp().shortestAccessGap().value_or(0), 29u);
    EXPECT_EQ(m.romWrites(), 0);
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
