// The exported sources go through the toolchains a ColecoVision game is built
// with: the C through SDCC's Z80 compiler, the assembler through ca65 and
// ld65 and, in their own syntaxes, sdasz80, pasmo and z80asm; what they make
// holds exactly the table bytes, and the encoded streams decode to the
// tables; a project's screens, metatiles and maps likewise, with their
// numbers. Skipped only where a tool is missing; CI installs them.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ExportProject.h"
#include "RleExpand.h"
#include "compress/Zx0.h"
#include "export/AsmSource.h"
#include "export/CSource.h"
#include "export/ExportTables.h"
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

// The data bytes of an Intel HEX file, from address 0 on.
Bytes IntelHexData(const std::string& text) {
    Bytes data;
    std::istringstream in(text);
    std::string record;
    while (std::getline(in, record)) {
        if (record.size() < 11 || record[0] != ':' || record.substr(7, 2) != "00") continue;
        const auto byteAt = [&](std::size_t i) { return std::stoi(record.substr(1 + 2 * i, 2), nullptr, 16); };
        const std::size_t count = std::size_t(byteAt(0)), address = std::size_t(byteAt(1) * 256 + byteAt(2));
        if (data.size() < address + count) data.resize(address + count);
        for (std::size_t i = 0; i < count; ++i) data[address + i] = byteAt(4 + i);
    }
    return data;
}

// An assembler of one syntax: how it makes an image and a symbol list of
// game.asm (ca65 assembles check.asm, which includes it), and a symbol's
// name and hexadecimal value in that list.
struct Assembler {
    AsmSyntax syntax;
    const char* tool;
    const char* command;
    const char* symbols;
    const char* symbol;
    bool valueFirst = false;
};
const Assembler kAssemblers[] = {
    {AsmSyntax::Classic, "ca65", "ca65 -g check.asm -o game.o && ld65 -t none -Ln game.sym -o game.bin game.o", "game.sym",
     R"(al ([0-9A-F]{6}) \.(G_\w+))", true},
    {AsmSyntax::Sdas, "sdasz80", "sdasz80 -o game.rel game.asm && sdldz80 -i game.ihx game.rel", "game.rel",
     R"(S _(G_\w+) Def([0-9A-F]{6}))"},
    {AsmSyntax::Pasmo, "pasmo", "pasmo --public game.asm game.bin game.sym", "game.sym", R"((G_\w+)\s+EQU ([0-9A-F]+)H)"},
    {AsmSyntax::Z80asm, "z80asm", "z80asm -o game.bin -Lgame.sym game.asm", "game.sym", R"((G_\w+):\s+equ \$([0-9a-fA-F]+))"},
};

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
    // of ".db" bytes and little-endian ".dw" words (or, for const data,
    // its "_NAME:" blocks).
    std::map<std::string, Bytes> initializers(const std::string& asmName, const std::string& labelPattern = "__xinit__") {
        std::map<std::string, Bytes> arrays;
        std::ifstream in(dir_ / asmName);
        const std::regex label("^" + labelPattern + R"((\w+):)"), data(R"(^\s*\.(db|dw)\s+(.*?)\s*(;.*)?$)");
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

    // Each label's block of the image: from its address to the next label's.
    static std::map<std::string, Bytes> Blocks(const std::map<int, std::string>& labels, const Bytes& image) {
        std::map<std::string, Bytes> blocks;
        for (auto it = labels.begin(); it != labels.end(); ++it) {
            const int end = std::next(it) == labels.end() ? int(image.size()) : std::next(it)->first;
            EXPECT_LE(end, int(image.size()));
            if (end > int(image.size()) || it->first > end) break;
            blocks[it->second] = Bytes(image.begin() + it->first, image.begin() + end);
        }
        return blocks;
    }

    // Assembles text (check before it, for ca65) and returns each symbol's
    // value from the assembler's list; the image is image().
    std::map<std::string, int> assemble(const Assembler& assembler, const std::string& text, const std::string& check = {}) {
        write("game.asm", text);
        write("check.asm", check + "\t.include \"game.asm\"\n");
        fs::remove(dir_ / "game.bin");
        fs::remove(dir_ / "game.ihx");
        run(assembler.command);
        const std::string symbols = Slurp(dir_ / assembler.symbols);
        std::map<std::string, int> values;
        const std::regex symbol(assembler.symbol);
        const int name = assembler.valueFirst ? 2 : 1, value = assembler.valueFirst ? 1 : 2;
        for (auto it = std::sregex_iterator(symbols.begin(), symbols.end(), symbol); it != std::sregex_iterator(); ++it)
            values[(*it)[name]] = std::stoi((*it)[value], nullptr, 16);
        return values;
    }
    Bytes image(const Assembler& assembler) {
        return assembler.syntax == AsmSyntax::Sdas ? IntelHexData(Slurp(dir_ / "game.ihx")) : binary("game.bin");
    }

    Bytes binary(const std::string& name) {
        Bytes bytes;
        for (const char ch : Slurp(dir_ / name)) bytes.push_back(static_cast<unsigned char>(ch));
        return bytes;
    }

    fs::path dir_;
};

// C that does not compile unless the array's size is its _SIZE define (SDCC
// takes a failed _Static_assert for a warning).
std::string SizeCheck(const std::string& array) {
    return "typedef char " + array + "_check[sizeof " + array + " == " + array + "_SIZE ? 1 : -1];\n";
}

// What a stream decodes to; a plain table stands for itself.
std::optional<Bytes> Decoded(const Bytes& bytes, TableEncoding encoding) {
    if (encoding == TableEncoding::Rle) return tavik::test_support::ExpandRle(bytes);
    if (encoding != TableEncoding::Zx0) return bytes;
    std::vector<std::uint8_t> stream(bytes.begin(), bytes.end());
    const auto decoded = DecodeZx0(stream, 16384);
    if (!decoded) return std::nullopt;
    return Bytes(decoded->begin(), decoded->end());
}

const TableEncoding kEncodings[] = {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0};

// Catches C that SDCC refuses (a missing comma, a stray "};") and arrays that
// compile to other bytes than the tables.
TEST_F(ExportToolchain, CCompilesWithSdccToTheTables) {
    if (!HaveTool("sdcc")) GTEST_SKIP() << "sdcc is not installed";
    const GraphicsSet set = GameSet();
    write("coleco.h", "typedef unsigned char byte;\n");
    RleBuffers buffers;
    write("plain.c", CSourceText(set, {.encoding = TableEncoding::Plain, .startLine = 0, .endLine = 23}, buffers));
    write("rle.c", CSourceText(set, {.encoding = TableEncoding::Rle, .startLine = 2, .endLine = 20}, buffers));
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

// Catches a header whose lengths or constness differ from the definitions
// (the compiler sees both in one unit), a _SIZE define that is not the
// array's length, const arrays that still go to RAM, a prefix missed on one
// name, and streams that do not decode to the tables.
TEST_F(ExportToolchain, ConstPrefixedCAndItsHeaderCompileWithSdcc) {
    if (!HaveTool("sdcc")) GTEST_SKIP() << "sdcc is not installed";
    const GraphicsSet set = GameSet();
    write("coleco.h", "#ifndef COLECO_H\n#define COLECO_H\ntypedef unsigned char byte;\n#endif\n");
    Bytes attributes;
    for (int j = 0; j <= 40; ++j) attributes.insert(attributes.end(), {204, 0, 4 * j, j});
    const Bytes screen = ScreenOrder(set), sprites = Flat(set.SpritePatternTable);
    const Bytes screenLines(screen.begin() + 2 * 32, screen.begin() + 21 * 32), usedSprites(sprites.begin(), sprites.begin() + 41 * 32);
    for (const TableEncoding encoding : kEncodings) {
        const std::string suffix = EncodingSuffix(encoding);
        SCOPED_TRACE("encoding " + suffix);
        const CExportOptions options{.encoding = encoding, .startLine = 2, .endLine = 20, .constant = true, .prefix = "TITLE_"};
        RleBuffers buffers;
        write("title.c", CSourceText(set, options, buffers));
        write("title.h", CHeaderText(set, options, "title.h", buffers));
        std::string unit = "#include \"title.h\"\n#include \"title.h\"\n#include \"title.c\"\n";
        for (const std::string name : {"NAME", "PATTERN", "COLOR", "SPATTERN"})
            unit += SizeCheck("TITLE_" + name + suffix);
        unit += SizeCheck("TITLE_SPRITESINIT");
        write("both.c", unit);
        run("sdcc -mz80 -c -I. both.c");
        run("sdcc -mz80 -c -I. title.c");

        const std::string compiled = Slurp(dir_ / "title.asm");
        EXPECT_EQ(compiled.find("__xinit__"), std::string::npos) << "initialised data in RAM";
        const std::map<std::string, Bytes> arrays = initializers("title.asm", "_");
        const std::map<std::string, Bytes> tables = {
            {"NAME", encoding == TableEncoding::Plain ? screen : screenLines},
            {"PATTERN", Flat(set.PatternTable)},
            {"COLOR", Flat(set.ColorTable)},
            {"SPATTERN", encoding == TableEncoding::Plain ? sprites : usedSprites},
        };
        for (const auto& [name, table] : tables) {
            ASSERT_EQ(arrays.count("TITLE_" + name + suffix), 1u) << name;
            EXPECT_EQ(Decoded(arrays.at("TITLE_" + name + suffix), encoding), table) << name;
        }
        EXPECT_EQ(arrays.at("TITLE_SPRITESINITSIZE"), (Bytes{164, 0}));
        EXPECT_EQ(arrays.at("TITLE_SPRITESINIT"), attributes);
    }
}

// Each syntax through its own assembler: catches values in a base the
// assembler reads otherwise, a directive it rejects, labels that are not
// global where the syntax has that, labels that point elsewhere than their
// stream, and streams that do not decode to the tables.
TEST_F(ExportToolchain, EachSyntaxAssemblesToTheTables) {
    const GraphicsSet set = GameSet();
    Bytes attributes;
    for (int j = 0; j < kSprites; ++j) attributes.insert(attributes.end(), {0xD0, 0x00, 4 * j, j});
    const Bytes sprites = Flat(set.SpritePatternTable), usedSprites(sprites.begin(), sprites.begin() + 41 * 32);
    for (const Assembler& form : kAssemblers) {
        if (form.syntax == AsmSyntax::Classic) continue;  // AsmAssemblesWithCa65ToTheTables
        if (!HaveTool(form.tool)) {
            ADD_FAILURE() << form.tool << " is not installed";
            continue;
        }
        for (const TableEncoding encoding : kEncodings) {
            const std::string suffix = EncodingSuffix(encoding);
            SCOPED_TRACE(std::string(form.tool) + " " + suffix);
            const std::vector<std::pair<std::string, Bytes>> tables = {
                {"NAME", ScreenOrder(set)},
                {"PATTERN", Flat(set.PatternTable)},
                {"COLOR", Flat(set.ColorTable)},
                {"SPATTERN", encoding == TableEncoding::Plain ? sprites : usedSprites},
            };
            // Each label's address, from the assembler's own symbol list.
            std::map<int, std::string> labels;
            for (const auto& [name, address] : assemble(form, AsmSourceText(set, {.syntax = form.syntax, .encoding = encoding, .prefix = "G_"})))
                labels[address] = name;
            ASSERT_EQ(labels.size(), 5u);

            const std::map<std::string, Bytes> blocks = Blocks(labels, image(form));
            for (const auto& [name, table] : tables) {
                ASSERT_EQ(blocks.count("G_" + name + suffix), 1u) << name;
                EXPECT_EQ(Decoded(blocks.at("G_" + name + suffix), encoding), table) << name;
            }
            EXPECT_EQ(blocks.at("G_SATTRIB"), attributes);
            EXPECT_EQ(labels.begin()->first, 0);
        }
    }
}

}  // namespace

namespace {

// The fixture project over the varied set: its arrays as the export holds
// them before encoding, and its numbers.
struct ProjectArrays {
    Project project;
    std::map<std::string, Bytes> arrays;  // without the encoding suffix
    std::map<std::string, int> numbers;
};

ProjectArrays GameProject(TableEncoding encoding) {
    ProjectArrays expected{test_support::ExportProject(), {}, {}};
    Project& project = expected.project;
    project.set = GameSet();
    const Bytes sprites = Flat(project.set.SpritePatternTable);
    expected.arrays = {
        {"PATTERN", Flat(project.set.PatternTable)},
        {"COLOR", Flat(project.set.ColorTable)},
        {"SPATTERN", encoding == TableEncoding::Plain ? sprites : Bytes(sprites.begin(), sprites.begin() + 41 * 32)},
        {"SCREEN_TITLE", Bytes(project.screens[0].cells.begin(), project.screens[0].cells.end())},
        {"SCREEN_ROOM2", Bytes(project.screens[1].cells.begin(), project.screens[1].cells.end())},
        {"METATILES", Flat(project.metatiles.tiles)},
        {"MAP_WORLD", Bytes(project.maps[0].cells.begin(), project.maps[0].cells.end())},
    };
    expected.numbers = {{"METATILE_WIDTH", 2}, {"METATILE_HEIGHT", 2}, {"METATILE_COUNT", 3},
                        {"MAP_WORLD_WIDTH", 3}, {"MAP_WORLD_HEIGHT", 2}};
    return expected;
}

// Catches a project's C that SDCC refuses, a define in the file that differs
// from the header's (the unit holds both), a header length or _SIZE that is
// not the array's, a number with the wrong value or without the prefix,
// streams that do not decode to the screens, metatiles and maps, and, with
// no metatiles, an empty array.
TEST_F(ExportToolchain, ProjectCAndItsHeaderCompileWithSdcc) {
    if (!HaveTool("sdcc")) GTEST_SKIP() << "sdcc is not installed";
    write("coleco.h", "#ifndef COLECO_H\n#define COLECO_H\ntypedef unsigned char byte;\n#endif\n");
    for (const TableEncoding encoding : kEncodings) {
        const std::string suffix = EncodingSuffix(encoding);
        SCOPED_TRACE("encoding " + suffix);
        const ProjectArrays expected = GameProject(encoding);
        RleBuffers buffers;
        const CExportOptions options{.encoding = encoding, .constant = true, .prefix = "G_"};
        const ProjectExportText text = CSourceAndHeaderText(expected.project, options, {}, "game.h", buffers);
        ASSERT_EQ(text.refusal, "");
        write("game.c", text.source);
        write("game.h", text.header);
        std::string unit = "#include \"game.h\"\n#include \"game.h\"\n#include \"game.c\"\n";
        for (const auto& [name, bytes] : expected.arrays) unit += SizeCheck("G_" + name + suffix);
        for (const auto& [name, value] : expected.numbers)
            unit += "typedef char " + name + "_value[G_" + name + " == " + std::to_string(value) + " ? 1 : -1];\n";
        write("both.c", unit);
        run("sdcc -mz80 -c -I. both.c");
        run("sdcc -mz80 -c -I. game.c");

        const std::map<std::string, Bytes> arrays = initializers("game.asm", "_");
        for (const auto& [name, bytes] : expected.arrays) {
            ASSERT_EQ(arrays.count("G_" + name + suffix), 1u) << name;
            EXPECT_EQ(Decoded(arrays.at("G_" + name + suffix), encoding), bytes) << name;
        }
    }
    // The plain file alone, and a project without metatiles.
    Project bare = ProjectOfSet(GameSet());
    RleBuffers buffers;
    write("plain.c", CSourceText(GameProject(TableEncoding::Plain).project, {}, {}, buffers).source);
    run("sdcc -mz80 -c -I. plain.c");
    const ProjectExportText text = CSourceAndHeaderText(bare, {}, {}, "bare.h", buffers);
    write("bare.c", text.source);
    write("bare.h", text.header);
    write("unit.c", "#include \"bare.h\"\n#include \"bare.c\"\ntypedef char none[METATILE_COUNT == 0 ? 1 : -1];\n");
    run("sdcc -mz80 -c -I. unit.c");
}

// Each syntax through its assembler, the screens, metatiles and maps after
// the tables: catches an equate form the assembler refuses or reads as a
// label, an equate not global where the labels are, a wrong value, and
// streams that do not decode to the arrays.
TEST_F(ExportToolchain, ProjectAssemblesInEachSyntax) {
    for (const Assembler& form : kAssemblers) {
        if (!HaveTool(form.tool)) {
            ADD_FAILURE() << form.tool << " is not installed";
            continue;
        }
        for (const TableEncoding encoding : kEncodings) {
            const std::string suffix = EncodingSuffix(encoding);
            SCOPED_TRACE(std::string(form.tool) + " " + suffix);
            const ProjectArrays expected = GameProject(encoding);
            const ProjectExportText text = AsmSourceText(expected.project, {.syntax = form.syntax, .encoding = encoding, .prefix = "G_"});
            ASSERT_EQ(text.refusal, "");
            // ca65 lists no equates: the assembly checks them itself.
            std::string check;
            for (const auto& [name, value] : expected.numbers)
                check += "\t.assert G_" + name + " = " + std::to_string(value) + ", error, \"" + name + "\"\n";
            const std::map<std::string, int> values = assemble(form, text.source, check);
            std::map<int, std::string> labels;
            for (const auto& [name, value] : values) {
                const auto number = expected.numbers.find(name.substr(2));
                if (number == expected.numbers.end()) {
                    labels[value] = name;
                } else {
                    EXPECT_EQ(value, number->second) << name;
                }
            }
            if (form.syntax != AsmSyntax::Classic) {
                EXPECT_EQ(values.size(), labels.size() + expected.numbers.size());
            }
            ASSERT_EQ(labels.size(), expected.arrays.size() + 1);  // and SATTRIB

            const int base = labels.begin()->first;
            std::map<int, std::string> fromZero;
            for (const auto& [address, name] : labels) fromZero[address - base] = name;
            const std::map<std::string, Bytes> blocks = Blocks(fromZero, image(form));
            for (const auto& [name, bytes] : expected.arrays) {
                ASSERT_EQ(blocks.count("G_" + name + suffix), 1u) << name;
                EXPECT_EQ(Decoded(blocks.at("G_" + name + suffix), encoding), bytes) << name;
            }
            EXPECT_EQ(blocks.at("G_SATTRIB").size(), 4u * kSprites);
        }
    }
}

}  // namespace
