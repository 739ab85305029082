// The export forms for today's toolchains: ZX0 streams in place of the
// run-length ones, const and prefixed names, the C header, and the
// assembler syntaxes. What the toolchains make of them is checked in
// ExportToolchainTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "RleExpand.h"
#include "compress/Zx0.h"
#include "export/AsmSource.h"
#include "export/CSource.h"
#include "export/ExportTables.h"
#include "export/GameExport.h"
#include "model/GraphicsSet.h"

using namespace tavik;
using tavik::test_support::ExpandRle;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(TAVIK_FIXTURES) + "/export/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lines, runs and varied cells on the screen, a font-like pattern table,
// sprites 0..9 used.
GraphicsSet GameSet() {
    GraphicsSet set = NewGraphicsSet();
    for (int x = 0; x < kScreenColumns; ++x)
        for (int y = 0; y < kScreenRows; ++y) set.NameTable[x][y] = Byte(x < y ? y : (x * y) % 7 == 0 ? 0x20 : x);
    for (int c = 0; c < 128; ++c)
        for (int r = 0; r < kCharacterRows; ++r) set.PatternTable[c][r] = Byte((c * 37 + r * 11) % 5 == 0 ? 0 : c ^ (r << 4));
    for (int s = 0; s < 10; ++s)
        for (int b = 0; b < kSpriteBytes; ++b) set.SpritePatternTable[s][b] = Byte(b < 16 ? s + 1 : 0xF0);
    return set;
}

std::string CText(const GraphicsSet& set, const CExportOptions& options) {
    RleBuffers buffers;
    return CSourceText(set, options, buffers);
}

// Each "byte NAME[] = {" array of a C file with its values, in file order.
std::map<std::string, Bytes> CArrays(const std::string& text) {
    std::map<std::string, Bytes> arrays;
    const std::regex declaration(R"(byte (\w+)\[\] = \{\r\n)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it) {
        Bytes& values = arrays[(*it)[1]];
        const std::size_t end = text.find("};", std::size_t(it->position()));
        for (std::size_t at = text.find("0x", std::size_t(it->position())); at < end; at = text.find("0x", at + 2))
            values.push_back(std::uint8_t(std::stoi(text.substr(at + 2, 2), nullptr, 16)));
    }
    return arrays;
}

// The text with every data line of hexadecimal values left out.
std::string WithoutDataLines(const std::string& text) {
    return std::regex_replace(text, std::regex(R"(  0x[^\r]*\r\n)"), "");
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// The ZX0 file is the run-length file with other streams: catches a stream of
// other bytes (the whole screen where the range was asked, every sprite where
// only the used ones belong), a stream that does not decode on its own, a
// missing or misnamed array, the RLE banner line left in, and ZX0 data lines
// cut otherwise than the RLE ones.
TEST(CExportForms, Zx0StreamsEncodeWhatTheRunLengthStreamsEncode) {
    const GraphicsSet set = GameSet();
    const std::string rle = CText(set, {.encoding = TableEncoding::Rle, .startLine = 2, .endLine = 20});
    const std::string zx0 = CText(set, {.encoding = TableEncoding::Zx0, .startLine = 2, .endLine = 20});

    std::string expected = WithoutDataLines(rle);
    Replace(expected, "RLE[] = {", "ZX0[] = {");
    Replace(expected, "WARNING : RLE COMPRESSION", "WARNING : ZX0 COMPRESSION");
    EXPECT_EQ(WithoutDataLines(zx0), expected);

    const std::map<std::string, Bytes> rleArrays = CArrays(rle), zx0Arrays = CArrays(zx0);
    for (const std::string table : {"NAME", "PATTERN", "COLOR", "SPATTERN"}) {
        SCOPED_TRACE(table);
        ASSERT_EQ(zx0Arrays.count(table + "ZX0"), 1u);
        const std::optional<Bytes> expanded = ExpandRle(rleArrays.at(table + "RLE"));
        ASSERT_TRUE(expanded);
        EXPECT_EQ(DecodeZx0(zx0Arrays.at(table + "ZX0"), 16384), expanded);
        EXPECT_EQ(zx0Arrays.at(table + "ZX0"), EncodeZx0(*expanded));  // the optimal stream
    }
    EXPECT_EQ(ExpandRle(rleArrays.at("NAMERLE"))->size(), 19u * 32u);
    EXPECT_EQ(ExpandRle(rleArrays.at("SPATTERNRLE"))->size(), 10u * 32u);
    EXPECT_LT(zx0Arrays.at("PATTERNZX0").size(), rleArrays.at("PATTERNRLE").size());
    // As the RLE lines: 15 values on the first line of an array, 16 on the others.
    const std::size_t first = zx0.find("byte PATTERNZX0[] = {\r\n") + 23;
    const std::string firstLine = zx0.substr(first, zx0.find("\r\n", first) - first);
    EXPECT_EQ(std::count(firstLine.begin(), firstLine.end(), 'x'), 15) << firstLine;
}

// Catches a name --prefix misses (the sprite count, the attribute table), a
// declaration --const misses, and either option changing anything else.
TEST(CExportForms, ConstAndPrefixChangeTheDeclarationsOnly) {
    const GraphicsSet set = GameSet();
    for (const TableEncoding encoding : {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0}) {
        SCOPED_TRACE(EncodingSuffix(encoding));
        const std::string plain = CText(set, {.encoding = encoding});
        std::string expected = plain;
        Replace(expected, "\r\nbyte ", "\r\nconst byte TITLE_");
        Replace(expected, "\r\nint SPRITESINITSIZE", "\r\nconst int TITLE_SPRITESINITSIZE");
        EXPECT_EQ(CText(set, {.encoding = encoding, .constant = true, .prefix = "TITLE_"}), expected);

        std::string prefixed = plain;
        Replace(prefixed, "\r\nbyte ", "\r\nbyte P");
        Replace(prefixed, "\r\nint SPRITESINITSIZE", "\r\nint PSPRITESINITSIZE");
        EXPECT_EQ(CText(set, {.encoding = encoding, .prefix = "P"}), prefixed);
    }
}

// Whole headers, hand-checked: catches a length that is not the array's (the
// plain sprite table is all 64 sprites, the encoded one its stream), a
// missing extern or define, const on one side only, and a guard that does not
// close.
TEST(CExportForms, HeaderDeclaresEveryArrayWithItsLength) {
    GraphicsSet sprite0 = NewGraphicsSet();
    sprite0.SpritePatternTable[0][0] = 0x80;
    RleBuffers buffers;
    EXPECT_EQ(CHeaderText(NewGraphicsSet(), {}, "fresh.h", buffers), Fixture("fresh.h"));
    EXPECT_EQ(CHeaderText(sprite0, {.encoding = TableEncoding::Rle, .constant = true, .prefix = "TITLE_"},
                          "out/title.h", buffers),
              Fixture("sprite0-rle-const-title.h"));
    EXPECT_NE(CHeaderText(sprite0, {}, "s.h", buffers)
                  .find("extern byte SPATTERN[2048];\r\nextern int SPRITESINITSIZE;\r\nextern byte SPRITESINIT[4];\r\n"),
              std::string::npos);
}

// A set without a used sprite: the forms a game build takes (const, a
// prefix, a header) still hold the sprite arrays and sizes, with sprite 0's
// pattern and the one attribute entry that ends the chip's sprite list in
// sprite 0's colour; the editor's file (no option) leaves them out. Catches a
// game form that loses SPATTERN, SPRITESINIT or SPRITESINITSIZE, an entry
// that shows a sprite, all 64 sprites or none where sprite 0 belongs, a
// header and file that disagree, and the editor's file changed.
TEST(CExportForms, GameFormsHoldTheSpriteNamesWithNoSpriteUsed) {
    EXPECT_EQ(CText(NewGraphicsSet(), {.encoding = TableEncoding::Zx0, .constant = true}), Fixture("fresh-zx0-const.c"));

    GraphicsSet set = NewGraphicsSet();
    set.SpriteColorTable[0] = 7;
    set.SpriteColorTable[1] = 9;
    for (const TableEncoding encoding : {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0}) {
        const std::string suffix = EncodingSuffix(encoding);
        SCOPED_TRACE(suffix);
        EXPECT_EQ(CText(set, {.encoding = encoding}).find("SPRITESINIT"), std::string::npos);
        RleBuffers buffers;
        const CSourceAndHeader withHeader = CSourceAndHeaderText(set, {.encoding = encoding}, "t.h", buffers);
        const struct {
            const char* form;
            std::string text;
            std::string qualifier;
            std::string prefix;
        } forms[] = {
            {"const", CText(set, {.encoding = encoding, .constant = true}), "const ", ""},
            {"prefix", CText(set, {.encoding = encoding, .prefix = "P_"}), "", "P_"},
            {"header", withHeader.source, "", ""},
        };
        for (const auto& f : forms) {
            SCOPED_TRACE(f.form);
            const std::string tail = "\r\n" + f.qualifier + "int " + f.prefix + "SPRITESINITSIZE = 4;\r\n\r\n" +
                                     f.qualifier + "byte " + f.prefix + "SPRITESINIT[] = {\r\n  208, 0, 0, 7};\r\n";
            ASSERT_GE(f.text.size(), tail.size());
            EXPECT_EQ(f.text.substr(f.text.size() - tail.size()), tail);
            const std::map<std::string, Bytes> arrays = CArrays(f.text);
            const std::string spattern = f.prefix + "SPATTERN" + suffix;
            ASSERT_EQ(arrays.count(spattern), 1u);
            const Bytes& bytes = arrays.at(spattern);
            const std::optional<Bytes> sprites = encoding == TableEncoding::Plain ? std::optional<Bytes>(bytes)
                                                 : encoding == TableEncoding::Rle ? ExpandRle(bytes)
                                                                                  : DecodeZx0(bytes, 16384);
            EXPECT_EQ(sprites, Bytes(32, 0));
        }
        const std::string& header = withHeader.header;
        for (const std::string& line : std::vector<std::string>{"extern byte SPATTERN" + suffix + "[", "extern int SPRITESINITSIZE;\r\n",
                                                               "extern byte SPRITESINIT[4];\r\n", "#define SPRITESINIT_SIZE 4\r\n"})
            EXPECT_NE(header.find(line), std::string::npos) << line;
    }
}

TEST(CExportForms, HeaderGuardIsTheFileNameAsAnIdentifier) {
    const struct {
        const char* fileName;
        const char* guard;
    } cases[] = {
        {"title.h", "TITLE_H"},          {"games/level-2.h", "LEVEL_2_H"}, {"1st.h", "_1ST_H"},
        {"Screen.Data.H", "SCREEN_DATA_H"}, {"\xC3\xA9t\xC3\xA9.h", "__T___H"},
    };
    for (const auto& c : cases) EXPECT_EQ(HeaderGuard(c.fileName), c.guard) << c.fileName;
}

TEST(CExportForms, PrefixIsAnIdentifierStart) {
    for (const char* good : {"", "TITLE_", "_x", "a1", "Z_9_"}) EXPECT_TRUE(IsNamePrefix(good)) << good;
    for (const char* bad : {"1A", "A-B", "A B", "\xC3\xA9", "$A", "A.", "x\n"}) EXPECT_FALSE(IsNamePrefix(bad)) << bad;
}

// Each syntax's labels, data lines and ending, around the banner every form
// keeps: catches a label without its global mark, a value in another base,
// ".end" where the assembler rejects it, and a lost attribute comment.
TEST(AsmExportForms, EachSyntaxWritesItsOwnLabelsAndData) {
    GraphicsSet sprite0 = NewGraphicsSet();
    sprite0.SpritePatternTable[0][0] = 0x80;
    const std::string banner = Fixture("fresh.asm").substr(0, 8 * 48);
    ASSERT_EQ(banner.substr(banner.size() - 5), "***\r\n");
    const struct {
        AsmSyntax syntax;
        const char* head;     // after the banner, to the first value
        const char* spatternHead;
        const char* sattrib;  // the attribute label to the first entry's end
        const char* ending;   // after the last entry
    } cases[] = {
        {AsmSyntax::Sdas, "\r\n\t.area _CODE\r\n\r\n\r\n_T_NAMERLE::\r\n\t.db 0xFE,0x20,",
         "\r\n_T_SPATTERNRLE::\r\n\t.db 0x00,0x80,0x9E,0x00,0xFF\r\n",
         "\r\n_T_SATTRIB::\r\n;      Y , X , No, Color\r\n\t.db 0xD0,0x00,0x00,0x0F\r\n", "0xFC,0x0F\r\n"},
        {AsmSyntax::Pasmo, "\r\n\r\n\tPUBLIC T_NAMERLE\r\nT_NAMERLE:\r\n\tDB $FE,$20,",
         "\r\n\tPUBLIC T_SPATTERNRLE\r\nT_SPATTERNRLE:\r\n\tDB $00,$80,$9E,$00,$FF\r\n",
         "\r\n\tPUBLIC T_SATTRIB\r\nT_SATTRIB:\r\n;      Y , X , No, Color\r\n\tDB $D0,$00,$00,$0F\r\n", "$FC,$0F\r\n"},
        {AsmSyntax::Z80asm, "\r\n\r\nT_NAMERLE:\r\n\tdb $FE,$20,", "\r\nT_SPATTERNRLE:\r\n\tdb $00,$80,$9E,$00,$FF\r\n",
         "\r\nT_SATTRIB:\r\n;      Y , X , No, Color\r\n\tdb $D0,$00,$00,$0F\r\n", "$FC,$0F\r\n"},
        {AsmSyntax::Classic, "\r\n\r\nT_NAMERLE:\r\n\t.byte $FE,$20,", "\r\nT_SPATTERNRLE:\r\n\t.byte $00,$80,$9E,$00,$FF\r\n",
         "\r\nT_SATTRIB:\r\n;      Y , X , No, Color\r\n\t.byte $D0,$00,$00,$0F\r\n", "$FC,$0F\r\n\r\n\t.end\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        const std::string text = AsmSourceText(sprite0, {.syntax = c.syntax, .encoding = TableEncoding::Rle, .prefix = "T_"});
        EXPECT_EQ(text.substr(0, banner.size()), banner);
        EXPECT_EQ(text.substr(banner.size(), std::string(c.head).size()), c.head);
        EXPECT_NE(text.find(c.spatternHead), std::string::npos);
        EXPECT_NE(text.find(c.sattrib), std::string::npos);
        EXPECT_EQ(text.substr(text.size() - std::string(c.ending).size()), c.ending);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
    }
}

// A set without a used sprite: today's syntaxes and a prefix (a game's
// build) still label SPATTERN, sprite 0's 32 bytes, and SATTRIB; the
// editor's classic form, with or without a stream, leaves both out. Catches
// a game form without the sprite labels and the editor's file changed.
TEST(AsmExportForms, GameFormsHoldTheSpriteLabelsWithNoSpriteUsed) {
    const GraphicsSet set = NewGraphicsSet();
    for (const TableEncoding encoding : {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0}) {
        const std::string suffix = EncodingSuffix(encoding);
        SCOPED_TRACE(suffix);
        EXPECT_EQ(AsmSourceText(set, {.encoding = encoding}).find("SPATTERN"), std::string::npos);
        const struct {
            AsmExportOptions options;
            std::string spattern;  // the label line and the first data line
            std::string sattrib;
        } cases[] = {
            {{.syntax = AsmSyntax::Classic, .encoding = encoding, .prefix = "T_"},
             "\r\nT_SPATTERN" + suffix + ":\r\n\t.byte ", "\r\nT_SATTRIB:\r\n;      Y , X , No, Color\r\n\t.byte $D0,$00,$00,$0F\r\n"},
            {{.syntax = AsmSyntax::Sdas, .encoding = encoding}, "\r\n_SPATTERN" + suffix + "::\r\n\t.db ",
             "\r\n_SATTRIB::\r\n;      Y , X , No, Color\r\n\t.db 0xD0,0x00,0x00,0x0F\r\n"},
            {{.syntax = AsmSyntax::Pasmo, .encoding = encoding}, "\r\nSPATTERN" + suffix + ":\r\n\tDB ",
             "\r\nSATTRIB:\r\n;      Y , X , No, Color\r\n\tDB $D0,$00,$00,$0F\r\n"},
            {{.syntax = AsmSyntax::Z80asm, .encoding = encoding}, "\r\nSPATTERN" + suffix + ":\r\n\tdb ",
             "\r\nSATTRIB:\r\n;      Y , X , No, Color\r\n\tdb $D0,$00,$00,$0F\r\n"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.spattern);
            const std::string text = AsmSourceText(set, c.options);
            const std::size_t at = text.find(c.spattern);
            ASSERT_NE(at, std::string::npos);
            // Sprite 0 alone: the block's values, then the attribute label.
            const std::size_t sattrib = text.find(c.sattrib);
            ASSERT_NE(sattrib, std::string::npos);
            Bytes values;
            const std::string block = text.substr(at + c.spattern.size(), sattrib - at - c.spattern.size());
            const std::regex value(R"((?:\$|0x)([0-9A-F]{2}))");
            for (auto it = std::sregex_iterator(block.begin(), block.end(), value); it != std::sregex_iterator(); ++it)
                values.push_back(std::uint8_t(std::stoi((*it)[1], nullptr, 16)));
            RleBuffers buffers;
            EXPECT_EQ(values, EncodedTable(Bytes(32, 0), encoding, buffers));
            EXPECT_EQ(std::count(text.begin(), text.end(), '\n') - std::count(text.begin(), text.end(), '\r'), 0);
        }
    }
}

// Encoded streams go 16 values a line with a short last line: catches the C
// file's 15-value first line carried over, and a stream cut at the table's
// length instead of its own.
TEST(AsmExportForms, StreamsSixteenValuesALine) {
    const GraphicsSet set = GameSet();
    for (const TableEncoding encoding : {TableEncoding::Rle, TableEncoding::Zx0}) {
        SCOPED_TRACE(EncodingSuffix(encoding));
        const std::string text = AsmSourceText(set, {.encoding = encoding});
        RleBuffers buffers;
        const Bytes stream = EncodedTable(PatternBytes(set), encoding, buffers);
        std::string expected = "\r\nPATTERN" + std::string(EncodingSuffix(encoding)) + ":\r\n";
        for (std::size_t i = 0; i < stream.size(); ++i) {
            expected += i % 16 == 0 ? "\t.byte $" : ",$";
            static constexpr char kDigits[] = "0123456789ABCDEF";
            expected += kDigits[stream[i] >> 4];
            expected += kDigits[stream[i] & 15];
            if (i % 16 == 15 || i + 1 == stream.size()) expected += "\r\n";
        }
        expected += "\r\nCOLOR";
        EXPECT_NE(text.find(expected), std::string::npos);
        EXPECT_NE(stream.size() % 16, 0u);  // the fixture shows a short last line
    }
}

// Catches a header named by cutting any last two characters (or a ".c" in a
// folder's name), and a header that could be named as the C file.
TEST(GameExport, HeaderIsNamedAfterTheCFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"art.c", "art.h"},       {"/tmp/x/ART.C", "/tmp/x/ART.h"}, {"art", "art.h"},
        {"art.cc", "art.cc.h"},   {"dir.c/art", "dir.c/art.h"},     {"/tmp/.c", "/tmp/.c.h"},
        {"a.c.c", "a.c.h"},
    };
    for (const auto& [c, h] : cases) EXPECT_EQ(HeaderPathFor(c), h) << c;
}
