#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fonts/BuiltInFonts.h"
#include "fonts/FcvFile.h"

using namespace tavik;
namespace fs = std::filesystem;

namespace {

const std::string kFixture = TAVIK_FIXTURES "/fcv/small.fcv";
const std::string kHeader = "FONT COLECOVISION : TITLE\r\n";

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::path(testing::TempDir()) / "tavik-fcv-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Every pattern row and colour byte set and different from its neighbours.
GraphicsSet VariedSet() {
    GraphicsSet set;
    for (int n = 0; n < kCharacters; ++n)
        for (int r = 0; r < kCharacterRows; ++r) {
            set.PatternTable[n][r] = Byte(n * 8 + r + 1) | 1;
            set.ColorTable[n][r] = Byte(n * 5 + r * 17 + 2);
        }
    for (int c = 0; c < kScreenColumns; ++c)
        for (int r = 0; r < kScreenRows; ++r) set.NameTable[c][r] = Byte(c * 7 + r);
    return set;
}

// The set the fixture holds: five characters whose patterns are not empty,
// with colours that must not reach the file.
GraphicsSet FixtureSet() {
    GraphicsSet set;
    for (auto& rows : set.ColorTable) rows.fill(0xF4);
    set.PatternTable[0x00][7] = 0x01;
    set.PatternTable[0x0A][0] = 0x0A;
    set.PatternTable[0x41] = {0x0E, 0x1E, 0x36, 0x66, 0xFE, 0xC6, 0xC6, 0x00};
    set.PatternTable[0x5A] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    set.PatternTable[0xFF].fill(0xFF);
    return set;
}

std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace

// Catches lower-case or one-digit hex, a wrong order, empty characters
// written, colours written, and a missing CR LF.
TEST(FcvWriter, MatchesHandCheckedFixtureByteForByte) {
    EXPECT_EQ(FcvFileBytes(FixtureSet(), "TITLE"), Slurp(kFixture));

    TempDir dir;
    const std::string path = dir.file("out.fcv");
    Spit(path, std::string(20000, 'x'));  // a longer file is replaced whole
    std::string error;
    ASSERT_TRUE(WriteFcvFile(path, FixtureSet(), "TITLE", &error)) << error;
    EXPECT_EQ(Slurp(path), Slurp(kFixture));
}

// Font 0 alone in an empty pattern table, saved under TITLE: the format's own
// example. Catches a glyph redrawn away from it and a line for the empty at sign.
TEST(FcvWriter, BuiltInFontZeroSavedUnderTitle) {
    FillFonts();
    GraphicsSet set;
    LoadBuiltInFont(set, 0);
    const std::vector<std::string> lines = Lines(FcvFileBytes(set, "TITLE"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "FONT COLECOVISION : TITLE");
    EXPECT_EQ(lines[1], "21 : 1C 38 18 18 18 00 18 18");
    EXPECT_EQ(lines[2], "22 : 66 66 66 00 00 00 00 00");
    EXPECT_EQ(lines.back().substr(0, 5), "5A : ");
    for (const std::string& line : lines) EXPECT_NE(line.substr(0, 3), "40 ") << "the at sign is empty";
    EXPECT_EQ(lines.size(), 1u + kFontGlyphs - 1);  // every glyph but the at sign has pixels
}

// Catches a blank name written as typed, spaces trimmed from a real name,
// a byte of UTF-8 written as it is, and a line feed that would end the
// header early.
TEST(FcvWriter, HeaderNameRule) {
    const struct {
        const char* typed;
        std::optional<std::string> name;
    } cases[] = {
        {"TITLE", "TITLE"},
        {"", "NONAME"},  // also the name box's Cancel
        {"  ", "NONAME"},
        {" lead", " lead"},
        {"trail ", "trail "},
        {"a : b", "a : b"},
        {"Caf\xC3\xA9", "Caf?"},                     // one "?" per character, not per byte
        {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},          // two CJK characters
        {"\xF0\x9F\x98\x80!", "?!"},                 // outside the basic plane
        {"\xE9t\xE9", "?t?"},                        // Latin-1 bytes, no UTF-8
        {"\xC3", "?"},                               // a sequence cut short
        {"\xC2\xA0", "?"},                           // no-break space is no space
        {"a\nb", std::nullopt},
        {"a\r", std::nullopt},
        {"\t", std::nullopt},
        {"del\x7F", std::nullopt},
        {"next\xC2\x85line", std::nullopt},  // U+0085, a control of the upper half
    };
    const GraphicsSet empty;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<std::string> name = FcvFontName(c.typed);
        EXPECT_EQ(name, c.name);
        // The empty pattern table saves the header alone.
        if (name) {
            EXPECT_EQ(FcvFileBytes(empty, *name), "FONT COLECOVISION : " + *c.name + "\r\n");
        }
    }
}

TEST(FcvWriter, WriteIntoAMissingFolderReportsThePath) {
    TempDir dir;
    const std::string path = dir.file("none/out.fcv");
    std::string error;
    EXPECT_FALSE(WriteFcvFile(path, FixtureSet(), "TITLE", &error));
    EXPECT_EQ(error, "Cannot write " + path + ": No such file or directory");
}

// Each case is a file read over the varied set: only the characters listed
// change, to exactly the rows listed.
TEST(FcvReader, LoadsTheNamedCharactersOnly) {
    struct Change {
        int code;
        CharacterRows rows;
    };
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Change> changes;
    } cases[] = {
        {"the fixture", Slurp(kFixture),
         {{0x00, {0, 0, 0, 0, 0, 0, 0, 1}},
          {0x0A, {0x0A, 0, 0, 0, 0, 0, 0, 0}},
          {0x41, {0x0E, 0x1E, 0x36, 0x66, 0xFE, 0xC6, 0xC6, 0x00}},
          {0x5A, {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
          {0xFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}}},
        {"a line ending after row 0", kHeader + "41 : FF\r\n", {{0x41, {0xFF, 0, 0, 0, 0, 0, 0, 0}}}},
        {"leading spaces", kHeader + "    41 : 01 02 03 04 05 06 07 08\r\n", {{0x41, {1, 2, 3, 4, 5, 6, 7, 8}}}},
        {"trailing spaces, LF alone", kHeader + "41 : 01 02 03 04 05 06 07 08   \n", {{0x41, {1, 2, 3, 4, 5, 6, 7, 8}}}},
        {"a code given twice: the later line wins",
         kHeader + "41 : FF FF FF FF FF FF FF FF\r\n42 : 11\r\n41 : 01 02\r\n",
         {{0x41, {1, 2, 0, 0, 0, 0, 0, 0}}, {0x42, {0x11, 0, 0, 0, 0, 0, 0, 0}}}},
        {"lower-case digits", kHeader + "4a : ff 0a c6 00 00 00 00 7e\r\n", {{0x4A, {0xFF, 0x0A, 0xC6, 0, 0, 0, 0, 0x7E}}}},
        {"other characters count as digit 0", kHeader + "4G : 1Z G1 -- 00 00 00 00\r\n", {{0x40, {0x10, 0x01, 0, 0, 0, 0, 0, 0}}}},
        {"the last line without its line end", kHeader + "7E : 81 42", {{0x7E, {0x81, 0x42, 0, 0, 0, 0, 0, 0}}}},
        {"codes 00 and FF", kHeader + "00 : 01\r\nFF : 02\r\n", {{0x00, {1, 0, 0, 0, 0, 0, 0, 0}}, {0xFF, {2, 0, 0, 0, 0, 0, 0, 0}}}},
        {"lines without \":\" as 4th character or too short",
         kHeader + "41:FF 00 00\r\n4 : FF\r\n41 - FF\r\n41\r\n41 \r\n\r\n   \r\n", {}},
        {"the header alone", "FONT COLECOVISION : 41 : FF\r\n", {}},
        {"a header without a line end", "FONT COLECOVISION", {}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("font.fcv");
        Spit(path, c.bytes);
        GraphicsSet set = VariedSet();
        GraphicsSet expected = set;
        for (const Change& change : c.changes) expected.PatternTable[change.code] = change.rows;
        const FcvLoad load = ReadFcvFile(path, set);
        EXPECT_TRUE(load.loaded) << load.refusal;
        EXPECT_EQ(load.warning, "");
        EXPECT_TRUE(set == expected);
        for (int n = 0; n < kCharacters; ++n) EXPECT_EQ(set.PatternTable[n], expected.PatternTable[n]) << "character " << n;
    }
}

// Lines that end in CR alone read as one line, so such a file loads nothing:
// the load says so, and changes nothing. Catches the warning missing, given
// for a file that did load a character line or holds no such CR (a header
// alone stays silent), and CR-only lines reinterpreted after all.
TEST(FcvReader, NothingReadFromLinesEndingInCrAloneIsReported) {
    const struct {
        const char* name;
        std::string bytes;
        bool warned;
        int loadedCode;  // -1: the set stays as it was
    } cases[] = {
        {"CR-only lines", "FONT COLECOVISION : OLD\r41 : FF FF FF FF FF FF FF FF\r42 : 01\r", true, -1},
        {"CR-only header, CR LF below", "FONT COLECOVISION : OLD\r41 : FF\r\n\r\n", true, -1},
        {"a line glued to the next is still read", kHeader + "41 : FF\r42 : 11\r\n", false, 0x41},
        {"the header alone, CR LF", "FONT COLECOVISION : X\r\n", false, -1},
        {"the header alone, ended by CR", "FONT COLECOVISION : X\r", false, -1},
        {"the header alone, no line end", "FONT COLECOVISION : X", false, -1},
        {"CR LF lines that are no character lines", kHeader + "note\r\n\r\n", false, -1},
    };
    TempDir dir;
    const std::string path = dir.file("old.fcv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Spit(path, c.bytes);
        GraphicsSet set = VariedSet();
        const FcvLoad load = ReadFcvFile(path, set);
        EXPECT_TRUE(load.loaded) << load.refusal;
        EXPECT_EQ(load.warning, c.warned ? path + ": no character line could be read (lines must end in LF or CR LF)" : "");
        if (c.loadedCode < 0) EXPECT_TRUE(set == VariedSet());
        else EXPECT_EQ(set.PatternTable[c.loadedCode][0], 0xFF);
    }
}

// Catches an acceptance rule that ignores case or looks past the start, and
// a refused or unreadable file that still changes the set.
TEST(FcvReader, RefusedFilesReportThePathAndLeaveTheSet) {
    TempDir dir;
    const std::string path = dir.file("font.fcv");
    const struct {
        const char* name;
        std::optional<std::string> bytes;  // nothing: no such file
        std::string refusal;
    } cases[] = {
        {"lower-case header", "font colecovision : x\r\n41 : FF\r\n", path + " does not begin with \"FONT COLECOVISION\""},
        {"a leading space", " FONT COLECOVISION : x\r\n41 : FF\r\n", path + " does not begin with \"FONT COLECOVISION\""},
        {"16 bytes of the header", "FONT COLECOVISIO", path + " does not begin with \"FONT COLECOVISION\""},
        {"an empty file", "", path + " does not begin with \"FONT COLECOVISION\""},
        {"a DAT file", "NAME    DB      $20\r\n", path + " does not begin with \"FONT COLECOVISION\""},
        {"over 1 MiB", "FONT COLECOVISION : x\r\n" + std::string(kMaxFcvFileSize, ' '),
         path + " is larger than 1 MiB, too large for a font file"},
        {"no such file", std::nullopt, "Cannot read " + path + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        if (c.bytes) Spit(path, *c.bytes);
        GraphicsSet set = VariedSet();
        const FcvLoad load = ReadFcvFile(path, set);
        EXPECT_FALSE(load.loaded);
        EXPECT_EQ(load.refusal, c.refusal);
        EXPECT_TRUE(set == VariedSet());
        EXPECT_EQ(FcvFileRefusal(path), c.refusal);
        EXPECT_FALSE(PreviewFcvFile(path));
    }
    Spit(path, Slurp(kFixture));
    EXPECT_EQ(FcvFileRefusal(path), "");
}

TEST(FcvFile, WrittenFontReadsBackIntoAnotherSet) {
    TempDir dir;
    const std::string path = dir.file("varied.fcv");
    GraphicsSet written = VariedSet();
    written.PatternTable[7].fill(0);  // not written: the reader leaves it
    std::string error;
    ASSERT_TRUE(WriteFcvFile(path, written, "x", &error)) << error;
    GraphicsSet read;
    read.PatternTable[7].fill(0x3C);
    ASSERT_TRUE(ReadFcvFile(path, read).loaded);
    GraphicsSet expected;
    expected.PatternTable = written.PatternTable;
    expected.PatternTable[7].fill(0x3C);
    EXPECT_TRUE(read == expected);
}

// The preview's glyph places: catches a range off by one code, a glyph
// drawn at its size instead of twice, and codes outside the ranges drawn.
TEST(FcvPreview, PlacesFortyGlyphsAtTwiceTheirSize) {
    // Each line sets the top-left and bottom-right pixel of its glyph.
    const struct {
        int code;
        int column, row;  // -1: not previewed
    } cases[] = {
        {0x20, -1, -1}, {0x21, 0, 0}, {0x2A, 9, 0}, {0x2B, -1, -1}, {0x2F, -1, -1}, {0x30, 0, 1}, {0x39, 9, 1},
        {0x3A, -1, -1}, {0x3F, -1, -1}, {0x40, 0, 2}, {0x49, 9, 2}, {0x4A, 0, 3}, {0x53, 9, 3}, {0x54, -1, -1},
        {0x5A, -1, -1}, {0x00, -1, -1}, {0xFF, -1, -1},
    };
    std::string bytes = "FONT COLECOVISION : corners\r\n";
    Raster expected(kFcvPreviewWidth, kFcvPreviewHeight, kFcvPreviewBackground);
    for (const auto& c : cases) {
        char line[40];
        std::snprintf(line, sizeof line, "%02X : 80 00 00 00 00 00 00 01\r\n", c.code);
        bytes += line;
        if (c.column < 0) continue;
        expected.fillRect(16 * c.column, 16 * c.row, 2, 2, kFcvPreviewInk);
        expected.fillRect(16 * c.column + 14, 16 * c.row + 14, 2, 2, kFcvPreviewInk);
    }
    const std::optional<FcvPreview> preview = PreviewFcvBytes(bytes);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->picture == expected);
    EXPECT_EQ(preview->label, "Preview: corners");
}

// The preview shows what loading the file would give: a line the loader
// reads (indented) is drawn, one it skips is not, and of a code given twice
// the later line is drawn alone.
TEST(FcvPreview, ShowsTheGlyphsTheLoaderReads) {
    const std::string bytes = kHeader + "   21 : FF\r\n" +  // "!": top row drawn
                              "22:FF FF FF FF FF FF FF FF\r\n" +  // skipped by the loader
                              "23 : FF FF FF FF FF FF FF FF\r\n23 : 00 00 00 00 00 00 00 01\r\n";
    Raster expected(kFcvPreviewWidth, kFcvPreviewHeight, kFcvPreviewBackground);
    expected.fillRect(0, 0, 16, 2, kFcvPreviewInk);
    expected.fillRect(2 * 16 + 14, 14, 2, 2, kFcvPreviewInk);
    const std::optional<FcvPreview> preview = PreviewFcvBytes(bytes);
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->picture == expected);

    // The fixture's own file: only its "A" is in the preview's ranges.
    const std::optional<FcvPreview> fixture = PreviewFcvFile(kFixture);
    ASSERT_TRUE(fixture);
    const CharacterRows glyph = FixtureSet().PatternTable[0x41];
    Raster a(kFcvPreviewWidth, kFcvPreviewHeight, kFcvPreviewBackground);
    for (int i = 0; i < 8; ++i)
        for (int x = 0; x < 8; ++x)
            if (glyph[i] & (0x80 >> x)) a.fillRect(2 * (8 + x), 2 * (16 + i), 2, 2, kFcvPreviewInk);
    EXPECT_TRUE(fixture->picture == a);
    EXPECT_EQ(fixture->label, "Preview: TITLE");
}

TEST(FcvPreview, LabelTakesTheHeaderAfterItsFirstColon) {
    const struct {
        const char* bytes;
        const char* label;
    } cases[] = {
        {"FONT COLECOVISION : TITLE\r\n", "Preview: TITLE"},
        {"FONT COLECOVISION :  two spaces \r\n", "Preview:  two spaces "},
        {"FONT COLECOVISION : a : b\n", "Preview: a : b"},
        {"FONT COLECOVISION :TITLE", "Preview: ITLE"},  // one character after the colon is dropped
        {"FONT COLECOVISION : ", "Preview: "},
        {"FONT COLECOVISION :", "Preview: "},
        {"FONT COLECOVISION", "Preview: "},  // no colon: no name
        {"FONT COLECOVISIONS", "Preview: "},
    };
    for (const auto& c : cases) {
        const std::optional<FcvPreview> preview = PreviewFcvBytes(c.bytes);
        ASSERT_TRUE(preview) << c.bytes;
        EXPECT_EQ(preview->label, c.label) << c.bytes;
    }
}

TEST(FcvPreview, FileWithOnlyCode5AStaysBlackAndNamesTheFont) {
    const std::optional<FcvPreview> preview = PreviewFcvBytes("FONT COLECOVISION : Zed\r\n5A : FF FF FF FF FF FF FF FF\r\n");
    ASSERT_TRUE(preview);
    EXPECT_TRUE(preview->picture == Raster(kFcvPreviewWidth, kFcvPreviewHeight, kFcvPreviewBackground));
    EXPECT_EQ(preview->label, "Preview: Zed");
    EXPECT_FALSE(PreviewFcvBytes("font colecovision : Zed\r\n21 : FF\r\n"));
}
