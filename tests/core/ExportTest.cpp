// The C and assembler sources, compared whole with hand-checked files, and
// the options that shape them: the encoded screen's line range, the last used
// sprite; for a project, the selection of screens and maps, long arrays'
// streams and the names whose symbols would clash.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ExportProject.h"
#include "RleExpand.h"
#include "compress/Zx0.h"
#include "export/AsmSource.h"
#include "export/CSource.h"
#include "model/GraphicsSet.h"
#include "project/ProjectOps.h"

using namespace tavik;

namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(TAVIK_FIXTURES) + "/export/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every screen cell of line y holds y: an encoded line is 0x9F, y.
GraphicsSet LineNumberedScreen() {
    GraphicsSet set = NewGraphicsSet();
    for (int x = 0; x < kScreenColumns; ++x)
        for (int y = 0; y < kScreenRows; ++y) set.NameTable[x][y] = Byte(y);
    return set;
}

std::string CText(const GraphicsSet& set, bool rle, int start = 0, int end = 23) {
    RleBuffers buffers;
    return CSourceText(set, CExportOptions{.encoding = rle ? TableEncoding::Rle : TableEncoding::Plain, .startLine = start, .endLine = end}, buffers);
}

// The values of the array declared by "byte NAME[] = {", in file order.
std::vector<int> ArrayValues(const std::string& text, const std::string& name) {
    const std::string declaration = "byte " + name + "[] = {\r\n";
    std::size_t at = text.find(declaration);
    if (at == std::string::npos) return {};
    const std::size_t end = text.find("};", at);
    std::vector<int> values;
    for (at = text.find("0x", at); at < end; at = text.find("0x", at + 2)) values.push_back(std::stoi(text.substr(at + 2, 2), nullptr, 16));
    return values;
}

// Compared line by line first, so that a failure names the first line that differs.
void ExpectSameText(const std::string& actual, const std::string& expected) {
    std::size_t line = 1, a = 0, e = 0;
    while (a < actual.size() && e < expected.size()) {
        const std::size_t an = actual.find('\n', a), en = expected.find('\n', e);
        if (actual.substr(a, an - a) != expected.substr(e, en - e)) {
            ADD_FAILURE() << "line " << line << ":\n  got      " << actual.substr(a, an - a) << "\n  expected "
                          << expected.substr(e, en - e);
            return;
        }
        if (an == std::string::npos || en == std::string::npos) break;
        a = an + 1;
        e = en + 1;
        ++line;
    }
    EXPECT_TRUE(actual == expected) << "sizes " << actual.size() << " and " << expected.size();
}

}  // namespace

// Whole files: catches a wrong banner, a missing blank line, a byte out of
// table order, a "," where "};" belongs, an encoded line cut at 16 instead
// of 15, a sprite part for colours alone, a sprite table ending at the first
// used sprite instead of the last, and a range that shortens the plain screen.
TEST(CExport, WholeFilesMatchTheHandCheckedOnes) {
    GraphicsSet line0 = NewGraphicsSet();
    line0.NameTable[0][0] = 0x41;
    GraphicsSet sprite63 = NewGraphicsSet();
    sprite63.SpritePatternTable[63][31] = 0x01;  // only its last byte: still used
    GraphicsSet sprite0 = NewGraphicsSet();
    sprite0.SpritePatternTable[0] = {0x00, 0x00, 0x03, 0x0F, 0x1F, 0x3F, 0x3F, 0x7F, 0x7F, 0x3F, 0x3F,
                                     0x1F, 0x0F, 0x03, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xF0, 0xF8, 0xFC,
                                     0xFC, 0xFE, 0xFE, 0xFC, 0xFC, 0xF8, 0xF0, 0xC0, 0x00, 0x00};
    sprite0.SpriteColorTable[0] = 200;  // written as the table holds it
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"fresh set", CText(NewGraphicsSet(), false), Fixture("fresh.c")},
        {"fresh set, range 5..7 without RLE", CText(NewGraphicsSet(), false, 5, 7), Fixture("fresh.c")},
        // NAMERLE is a stream of exactly 15 bytes: one line, then the next block.
        {"fresh set, RLE", CText(NewGraphicsSet(), true), Fixture("fresh-rle.c")},
        {"RLE of screen line 0 alone", CText(line0, true, 0, 0), Fixture("namerle-line0.c")},
        {"only sprite 63", CText(sprite63, false), Fixture("fresh.c") + Fixture("sprite63-tail.c")},
        {"only sprite 0, RLE", CText(sprite0, true), Fixture("fresh-rle.c") + Fixture("sprite0-rle-tail.c")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSameText(c.text, c.expected);
    }
}

// The range limits the encoded screen only, corrected as the export takes
// it: catches a range off by one line, a correction that swaps instead of
// resetting, and an end accepted past the screen.
TEST(CExport, EncodedScreenHoldsTheCorrectedLineRange) {
    const struct {
        int start, end;
        int first, last;
    } cases[] = {
        {0, 23, 0, 23}, {5, 7, 5, 7}, {9, 9, 9, 9}, {23, 23, 23, 23},
        {-1, 7, 0, 7},  {24, 7, 0, 7}, {3, 24, 3, 23}, {3, -5, 3, 23}, {7, 5, 0, 23}, {30, -2, 0, 23},
    };
    const GraphicsSet set = LineNumberedScreen();
    const std::string plain = CText(set, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << ".." << c.end);
        std::vector<int> expected;
        for (int y = c.first; y <= c.last; ++y) expected.insert(expected.end(), {0x9F, y});
        expected.push_back(0xFF);
        EXPECT_EQ(ArrayValues(CText(set, true, c.start, c.end), "NAMERLE"), expected);
        EXPECT_TRUE(CText(set, false, c.start, c.end) == plain);
        int start = c.start, end = c.end;
        CorrectLineRange(start, end);
        EXPECT_EQ(start, c.first);
        EXPECT_EQ(end, c.last);
    }
    EXPECT_EQ(ArrayValues(plain, "NAME").size(), 768u);
}

// The last used sprite is the highest with a pattern byte set, whatever the
// colours: catches the first used sprite taken for the last, and an encoded
// sprite table that runs on past it.
TEST(CExport, SpritePartEndsAtTheLastUsedSprite) {
    GraphicsSet set = NewGraphicsSet();
    set.SpritePatternTable[2][5] = 0x18;
    set.SpritePatternTable[40][0] = 0x80;
    set.SpriteColorTable[63] = 3;  // a colour alone does not count
    const std::string plain = CText(set, false), encoded = CText(set, true);
    for (const std::string* text : {&plain, &encoded}) {
        EXPECT_NE(text->find("\r\nint SPRITESINITSIZE = 164;\r\n"), std::string::npos);
        EXPECT_NE(text->find("\r\n  204, 0, 156, 15,\r\n  204, 0, 160, 15};\r\n"), std::string::npos);
        const std::string last = "\r\n  204, 0, 160, 15};\r\n";  // the file ends there
        EXPECT_EQ(text->substr(text->size() - last.size()), last);
    }
    EXPECT_EQ(ArrayValues(plain, "SPATTERN").size(), 2048u);
    // 41 sprites, 1312 bytes: 0x00 x 69, 0x18, 0x00 x 1210, 0x80, 0x00 x 31.
    EXPECT_EQ(ArrayValues(encoded, "SPATTERNRLE"),
              (std::vector<int>{0xC4, 0x00, 0x00, 0x18, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00,
                                0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0xC2, 0x00, 0x00, 0x80, 0x9E, 0x00, 0xFF}));
}

// Catches a sprite part for colours alone, the 16th byte of a line followed
// by a comma, and attribute lines only up to the last used sprite.
TEST(AsmExport, WholeFilesMatchTheHandCheckedOnes) {
    GraphicsSet sprite0 = NewGraphicsSet();
    sprite0.SpritePatternTable[0][0] = 0x80;
    const std::string fresh = Fixture("fresh.asm");
    const std::string end = "\r\n\t.end\r\n";
    ASSERT_GT(fresh.size(), end.size());
    ExpectSameText(AsmSourceText(NewGraphicsSet()), fresh);
    ExpectSameText(AsmSourceText(sprite0), fresh.substr(0, fresh.size() - end.size()) + Fixture("sprite0-tail.asm"));
}

// Whole files of the fixture project: catches a NAME array left in, a screen
// written column by column, a metatile or map out of row order, numbers
// missing from the file or the header, the header's lengths of encoded
// arrays, a prefix missed on a number, a sprite part outside the game-form
// rules, and each syntax's equate form.
TEST(ProjectExport, WholeFilesMatchTheHandCheckedOnes) {
    const Project project = test_support::ExportProject();
    RleBuffers buffers;
    const ProjectExportText plain = CSourceText(project, {}, {}, buffers);
    EXPECT_EQ(plain.refusal, "");
    ExpectSameText(plain.source, Fixture("project.c"));
    const ProjectExportText game =
        CSourceAndHeaderText(project, {.encoding = TableEncoding::Zx0, .constant = true, .prefix = "G_"}, {}, "game.h", buffers);
    ExpectSameText(game.source, Fixture("project-zx0-const.c"));
    ExpectSameText(game.header, Fixture("project-zx0-const.h"));
    const struct {
        AsmSyntax syntax;
        const char* fixture;
    } forms[] = {{AsmSyntax::Classic, "project.asm"},
                 {AsmSyntax::Sdas, "project-sdas.asm"},
                 {AsmSyntax::Pasmo, "project-pasmo.asm"},
                 {AsmSyntax::Z80asm, "project-z80asm.asm"}};
    for (const auto& form : forms) {
        SCOPED_TRACE(form.fixture);
        ExpectSameText(AsmSourceText(project, {.syntax = form.syntax}).source, Fixture(form.fixture));
    }
}

namespace {

// The arrays a C text defines, in file order.
std::vector<std::string> Arrays(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t at = text.find("byte "); at != std::string::npos; at = text.find("byte ", at + 1))
        names.push_back(text.substr(at + 5, text.find('[', at) - at - 5));
    return names;
}

}  // namespace

// Catches a selection written in project order instead of the order given,
// a selection of screens that drops the maps (or the other way round), and
// a name that is not the project's, or given twice, written anyway.
TEST(ProjectExport, SelectionByNameInTheOrderGiven) {
    Project project = test_support::ExportProject();
    project.maps.push_back({"cave", 1, 1, {2}});
    const struct {
        ProjectExportSelection selection;
        std::vector<std::string> arrays;
    } cases[] = {
        {{}, {"PATTERN", "COLOR", "SCREEN_TITLE", "SCREEN_ROOM2", "METATILES", "MAP_WORLD", "MAP_CAVE"}},
        {{{"Room2", "title"}, {}}, {"PATTERN", "COLOR", "SCREEN_ROOM2", "SCREEN_TITLE", "METATILES", "MAP_WORLD", "MAP_CAVE"}},
        {{{"Room2"}, {"cave"}}, {"PATTERN", "COLOR", "SCREEN_ROOM2", "METATILES", "MAP_CAVE"}},
        {{{}, {"cave", "world"}}, {"PATTERN", "COLOR", "SCREEN_TITLE", "SCREEN_ROOM2", "METATILES", "MAP_CAVE", "MAP_WORLD"}},
    };
    RleBuffers buffers;
    for (const auto& c : cases) {
        const ProjectExportText text = CSourceText(project, {}, c.selection, buffers);
        EXPECT_EQ(text.refusal, "");
        EXPECT_EQ(Arrays(text.source), c.arrays);
    }
    const struct {
        ProjectExportSelection selection;
        const char* refusal;
    } refused[] = {
        {{{"nope"}, {}}, "the project has no screen named \"nope\""},
        {{{"room2"}, {}}, "the project has no screen named \"room2\""},  // names keep their case
        {{{}, {"title"}}, "the project has no map named \"title\""},
        {{{"title", "title"}, {}}, "the screen \"title\" is selected twice"},
        {{{}, {"world", "cave", "world"}}, "the map \"world\" is selected twice"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.refusal);
        const ProjectExportText text = CSourceAndHeaderText(project, {}, c.selection, "game.h", buffers);
        EXPECT_EQ(text.refusal, c.refusal);
        EXPECT_EQ(text.source + text.header, "");
        const ProjectExportText assembler = AsmSourceText(project, {}, c.selection);
        EXPECT_EQ(assembler.refusal, c.refusal);
        EXPECT_EQ(assembler.source, "");
    }
}

// Without metatiles the numbers stay (count 0) and no array is written: an
// empty C array would not compile. Catches "byte METATILES[] = {" with no
// values, a header extern of length 0, and a block label with no data.
TEST(ProjectExport, NoMetatilesGiveTheNumbersAlone) {
    Project project = ProjectOfSet(NewGraphicsSet());
    RleBuffers buffers;
    const ProjectExportText c = CSourceAndHeaderText(project, {}, {}, "game.h", buffers);
    const std::string asmText = AsmSourceText(project, {}).source;
    for (const std::string* text : {&c.source, &c.header, &asmText}) EXPECT_EQ(text->find("METATILES"), std::string::npos);
    EXPECT_NE(c.source.find("\r\n#define METATILE_WIDTH 2\r\n#define METATILE_HEIGHT 2\r\n#define METATILE_COUNT 0\r\n"), std::string::npos);
    EXPECT_NE(c.header.find("\r\n#define METATILE_COUNT 0\r\n"), std::string::npos);
    EXPECT_NE(asmText.find("\r\nMETATILE_COUNT = 0\r\n"), std::string::npos);
}

// Arrays past the encoder's 2048 values go in chunks joined into one stream:
// catches a stream cut at 2048 values, the chunks' inner end bytes left in
// (the expander stops there), and a block run on across a chunk's border.
TEST(ProjectExport, RleOfALongMapDecodesToTheWholeMap) {
    Project project = test_support::ExportProject();
    TileMap map{"big", 100, 50, std::vector<Byte>(5000)};
    for (std::size_t i = 0; i < map.cells.size(); ++i)  // runs and literals, a run across 2048 and a literal across 4096
        map.cells[i] = Byte(i >= 2040 && i < 2060 ? 1 : (i / 7) % 2 ? 2 : i % 3);
    project.maps.push_back(map);
    RleBuffers buffers;
    const ProjectExportText text = CSourceText(project, {.encoding = TableEncoding::Rle}, {{}, {"big"}}, buffers);
    const std::vector<int> stream = ArrayValues(text.source, "MAP_BIGRLE");
    EXPECT_EQ(test_support::ExpandRle(stream), std::vector<int>(map.cells.begin(), map.cells.end()));
    EXPECT_NE(text.source.find("\r\n#define MAP_BIG_WIDTH 100\r\n#define MAP_BIG_HEIGHT 50\r\n"), std::string::npos);
    const std::vector<Byte> two(map.cells.begin(), map.cells.begin() + 2 * kRleMaxInput);
    EXPECT_EQ(test_support::ExpandRle(EncodedTable(two, TableEncoding::Rle, buffers)), two);
    EXPECT_EQ(EncodedTable({}, TableEncoding::Rle, buffers), std::vector<Byte>{0xFF});
}

// A map longer than the ZX0 encoder takes is refused with ZX0 (the encoder
// gives no stream: catches an empty array written, "= {" left open).
TEST(ProjectExport, ZX0RefusesAMapPastTheEncodersLimit) {
    Project project = test_support::ExportProject();
    project.maps.push_back({"big", 128, 129, std::vector<Byte>(128 * 129)});
    ASSERT_GT(project.maps.back().cells.size(), kZx0MaxInput);
    const std::string refusal = "map \"big\" is 16512 bytes; the ZX0 encoder takes at most 16384: export it plain or with RLE";
    RleBuffers buffers;
    const ProjectExportText c = CSourceAndHeaderText(project, {.encoding = TableEncoding::Zx0}, {}, "game.h", buffers);
    EXPECT_EQ(c.refusal, refusal);
    EXPECT_EQ(c.source + c.header, "");
    EXPECT_EQ(AsmSourceText(project, {.encoding = TableEncoding::Zx0}).refusal, refusal);
    EXPECT_EQ(CSourceText(project, {.encoding = TableEncoding::Zx0}, {{}, {"world"}}, buffers).refusal, "");  // not selected
    EXPECT_EQ(AsmSourceText(project, {.encoding = TableEncoding::Rle}).refusal, "");
}

// Names whose symbols clash are refused by the export and where they are
// made, in either order; near misses pass. Catches names compared as they
// are spelled instead of upper-cased, a header's _SIZE or a map's _WIDTH
// left out of the symbols, symbols of different encodings pooled, and a
// rename refused for clashing with its own old name.
TEST(ProjectExport, NamesWhoseSymbolsClashAreRefused) {
    using K = ProjectItemKind;
    const struct {
        K kind1;
        const char* name1;
        K kind2;
        const char* name2;
        const char* symbol;  // the clash; none for a near miss
    } cases[] = {
        {K::Screen, "title", K::Screen, "TITLE", "SCREEN_TITLE"},
        {K::Map, "world", K::Map, "World", "MAP_WORLD"},
        {K::Map, "A", K::Map, "A_WIDTH", "MAP_A_WIDTH"},
        {K::Map, "A_HEIGHT", K::Map, "a", "MAP_A_HEIGHT"},
        {K::Screen, "A", K::Screen, "A_SIZE", "SCREEN_A_SIZE"},
        {K::Map, "a_size", K::Map, "A", "MAP_A_SIZE"},
        {K::Screen, "A", K::Map, "a", nullptr},
        {K::Screen, "A_WIDTH", K::Map, "A", nullptr},
        {K::Map, "A", K::Map, "A_WIDTHS", nullptr},
        {K::Map, "A", K::Map, "AWIDTH", nullptr},
        {K::Screen, "A", K::Screen, "A_SIZ", nullptr},
        {K::Screen, "A", K::Screen, "ARLE", nullptr},  // SCREEN_ARLE only in different encodings
        {K::Map, "A", K::Map, "AZX0_SIZE", nullptr},
    };
    const auto add = [](Project& project, K kind, const std::string& name) {
        if (kind == K::Screen) project.screens.push_back({name, {}, {}});
        else project.maps.push_back({name, 1, 1, {0}});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name1) + " " + c.name2);
        Project project = ProjectOfSet(NewGraphicsSet());
        project.metatiles.tiles = {{0, 0, 0, 0}};
        add(project, c.kind1, c.name1);
        const std::string refusal = NameRefusal(project, c.name2, {}, c.kind2);
        const Project before = project;
        add(project, c.kind2, c.name2);
        RleBuffers buffers;
        const std::string exported = CSourceText(project, {}, {}, buffers).refusal;
        EXPECT_EQ(AsmSourceText(project, {}).refusal, exported);
        // A rename of another item of that kind is refused alike; the item
        // itself may take its new spelling.
        project = before;
        add(project, c.kind2, "other");
        const std::string renamed = NameRefusal(project, c.name2, "other", c.kind2);
        if (c.kind1 == c.kind2) {
            EXPECT_EQ(NameRefusal(before, c.name2, c.name1, c.kind2), "");
        }
        if (!c.symbol) {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(exported, "");
            EXPECT_EQ(renamed, "");
            continue;
        }
        const std::string owner1 = ExportOwner(c.kind1, c.name1), owner2 = ExportOwner(c.kind2, c.name2);
        const std::string both = " would both make the symbol " + std::string(c.symbol) + " in an export";
        EXPECT_EQ(refusal, owner1 + " and " + owner2 + both);
        EXPECT_EQ(exported, owner1 + " and " + owner2 + both);
        EXPECT_EQ(renamed, owner1 + " and " + owner2 + both);
        EXPECT_NE(NameRefusal(project, c.name2), "");  // no kind given: refused if either kind clashes
    }
    // A clash already in a loaded project does not refuse a name that clashes with nothing.
    Project project = ProjectOfSet(NewGraphicsSet());
    project.screens.push_back({"SCREEN0", {}, {}});
    EXPECT_EQ(NameRefusal(project, "level", {}, K::Map), "");
    EXPECT_EQ(NameRefusal(project, "level", {}, K::Screen), "");
    RleBuffers buffers;
    EXPECT_NE(CSourceText(project, {}, {}, buffers).refusal, "");
    EXPECT_EQ(CSourceText(project, {}, {{"SCREEN0"}, {}}, buffers).refusal, "");
    // The map of Metatiles From Screen is a map name like any other.
    project.maps.push_back({"Hall", 1, 1, {0}});
    project.metatiles.tiles = {{0, 0, 0, 0}};
    EXPECT_EQ(MetatilesFromScreen(project, project.screens[0].cells, "HALL").refusal,
              "map \"Hall\" and map \"HALL\" would both make the symbol MAP_HALL in an export");
}
