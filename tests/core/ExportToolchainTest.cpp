// The exported sources go through the toolchains a ColecoVision game is built
// with: the C through SDCC's Z80 compiler, the assembler through ca65 and
// ld65, and what they make holds exactly the table bytes. Skipped only where
// a tool is missing; CI installs them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "export/AsmSource.h"
#include "export/CSource.h"
#include "model/GraphicsSet.h"

using namespace tavik;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<int>;

// Every table varied; sprites 0..40 used, colours up to 0x3F.
GraphicsSet GameSet() {
    GraphicsSet set;
    for (int x = 0; x < kScreenColumns; ++x)
        for (int y = 0; y < kScreenRows; ++y) set.NameTable[x][y] = Byte(y < 12 ? x * 3 + y : 0x20);
    for (int c = 0; c < kCharacters; ++c)
        for (int r = 0; r < kCharacterRows; ++r) {
            set.PatternTable[c][r] = Byte(c < 128 ? c * 7 + r : 0);
            set.ColorTable[c][r] = Byte(c < 64 ? 0xF1 : 0x41 + r);
        }
    for (int s = 0; s <= 40; ++s)
        for (int b = 0; b < kSpriteBytes; ++b) set.SpritePatternTable[s][b] = Byte(s + b * 5);
    for (int s = 0; s < kSprites; ++s) set.SpriteColorTable[s] = Byte(s);
    return set;
}

Bytes ScreenOrder(const GraphicsSet& set) {
    Bytes bytes;
    for (int y = 0; y < kScreenRows; ++y)
        for (int x = 0; x < kScreenColumns; ++x) bytes.push_back(set.NameTable[x][y]);
    return bytes;
}
template <typename Table>
Bytes Flat(const Table& table) {
    Bytes bytes;
    for (const auto& entry : table) bytes.insert(bytes.end(), entry.begin(), entry.end());
    return bytes;
}

bool HaveTool(const char* tool) { return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0; }

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ExportToolchain : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "tavik-toolchain-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) { std::ofstream(dir_ / name, std::ios::binary) << bytes; }
    // Runs the command in the folder; its output goes to the failure message.
    void run(const std::string& command) {
        const std::string log = (dir_ / "log").string();
        const int status = std::system(("cd '" + dir_.string() + "' && " + command + " >'" + log + "' 2>&1").c_str());
        ASSERT_EQ(status, 0) << command << "\n" << Slurp(log);
    }

    // The initial values SDCC gave each global: its "__xinit__NAME:" blocks
    // of ".db" bytes and little-endian ".dw" words.
    std::map<std::string, Bytes> initializers(const std::string& asmName) {
        std::map<std::string, Bytes> arrays;
        std::ifstream in(dir_ / asmName);
        const std::regex label(R"(^__xinit__(\w+):)"), data(R"(^\s*\.(db|dw)\s+(.*?)\s*(;.*)?$)");
        Bytes* current = nullptr;
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (std::regex_search(line, m, label)) {
                current = &arrays[m[1]];
            } else if (current && std::regex_match(line, m, data)) {
                const std::string kind = m[1], items = m[2];
                const std::regex number(R"(#?0x([0-9a-fA-F]+))");
                for (auto it = std::sregex_iterator(items.begin(), items.end(), number); it != std::sregex_iterator(); ++it) {
                    const int value = std::stoi((*it)[1], nullptr, 16);
                    current->push_back(value & 0xFF);
                    if (kind == "dw") current->push_back(value >> 8);
                }
            } else if (!line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != ';') {
                current = nullptr;  // another label or area
            }
        }
        return arrays;
    }

    fs::path dir_;
};

// Catches C that SDCC refuses (a missing comma, a stray "};") and arrays that
// compile to other bytes than the tables.
TEST_F(ExportToolchain, CCompilesWithSdccToTheTables) {
    if (!HaveTool("sdcc")) GTEST_SKIP() << "sdcc is not installed";
    const GraphicsSet set = GameSet();
    write("coleco.h", "typedef unsigned char byte;\n");
    RleBuffers buffers;
    write("plain.c", CSourceText(set, {false, 0, 23}, buffers));
    write("rle.c", CSourceText(set, {true, 2, 20}, buffers));
    run("sdcc -mz80 -c -I. plain.c");
    run("sdcc -mz80 -c -I. rle.c");

    Bytes attributes;
    for (int j = 0; j <= 40; ++j) attributes.insert(attributes.end(), {204, 0, 4 * j, j});
    const std::map<std::string, Bytes> plain = initializers("plain.asm");
    EXPECT_EQ(plain.at("NAME"), ScreenOrder(set));
    EXPECT_EQ(plain.at("PATTERN"), Flat(set.PatternTable));
    EXPECT_EQ(plain.at("COLOR"), Flat(set.ColorTable));
    EXPECT_EQ(plain.at("SPATTERN"), Flat(set.SpritePatternTable));
    EXPECT_EQ(plain.at("SPRITESINITSIZE"), (Bytes{164, 0}));
    EXPECT_EQ(plain.at("SPRITESINIT"), attributes);

    const std::map<std::string, Bytes> rle = initializers("rle.asm");
    for (const char* name : {"NAMERLE", "PATTERNRLE", "COLORRLE", "SPATTERNRLE"}) {
        ASSERT_EQ(rle.count(name), 1u) << name;
        EXPECT_EQ(rle.at(name).back(), 0xFF) << name;
    }
    EXPECT_EQ(rle.at("SPRITESINIT"), attributes);
}

// Catches assembler ca65 refuses and blocks that assemble to other bytes,
// out of order, or with the attribute table cut at the last used sprite.
TEST_F(ExportToolchain, AsmAssemblesWithCa65ToTheTables) {
    if (!HaveTool("ca65") || !HaveTool("ld65")) GTEST_SKIP() << "cc65 is not installed";
    const GraphicsSet set = GameSet();
    write("game.asm", AsmSourceText(set));
    run("ca65 game.asm -o game.o && ld65 -t none -o game.bin game.o");

    Bytes expected = ScreenOrder(set);
    for (const Bytes& table : {Flat(set.PatternTable), Flat(set.ColorTable), Flat(set.SpritePatternTable)})
        expected.insert(expected.end(), table.begin(), table.end());
    for (int j = 0; j < kSprites; ++j) expected.insert(expected.end(), {0xD0, 0x00, 4 * j, j});
    Bytes actual;
    for (const char ch : Slurp(dir_ / "game.bin")) actual.push_back(static_cast<unsigned char>(ch));
    EXPECT_EQ(actual, expected);
}

}  // namespace
