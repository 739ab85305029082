/*
 * Checks reading and writing of the DAT text format, both on bytes in memory and through files.
 * Expected results come from the tests' own helpers: Line and Lines build file text from numbers,
 * while PlaceValue, Expected and FileOrder state where each number of a file belongs in a
 * GraphicsSet. Reading tests start from a set of known values, so an entry the file does not
 * supply is seen to keep its old one. File tests work inside a TempDir that is removed with the
 * object, and the last test has the pasmo assembler translate a written file as an outside check.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "files/DatFile.h"
#include "files/FileIo.h"

using namespace tavik;
namespace fs = std::filesystem;

namespace {

// 768 name cells, 256 x 8 pattern rows, as many colour rows, 64 x 32 sprite bytes and 64 sprite
// colours: 768 + 2048 + 2048 + 2048 + 64.
constexpr int kValues = 6976;

// Every entry of every table differs from its neighbours and from a fresh set.
GraphicsSet VariedSet() {
    GraphicsSet set;
    for (int c = 0; c < kScreenColumns; ++c)
        for (int r = 0; r < kScreenRows; ++r) set.NameTable[c][r] = Byte(c * 7 + r * 13 + 1);
    for (int n = 0; n < kCharacters; ++n)
        for (int r = 0; r < kCharacterRows; ++r) {
            set.PatternTable[n][r] = Byte(n * 8 + r + 3);
            set.ColorTable[n][r] = Byte(n * 5 + r * 17 + 2);
        }
    for (int s = 0; s < kSprites; ++s) {
        for (int b = 0; b < kSpriteBytes; ++b) set.SpritePatternTable[s][b] = Byte(s * 11 + b * 3 + 7);
        set.SpriteColorTable[s] = Byte(s * 9 + 4);
    }
    return set;
}

GraphicsSet FilledSet(Byte value) {
    GraphicsSet set;
    for (auto& column : set.NameTable) column.fill(value);
    for (auto& rows : set.PatternTable) rows.fill(value);
    for (auto& rows : set.ColorTable) rows.fill(value);
    for (auto& sprite : set.SpritePatternTable) sprite.fill(value);
    set.SpriteColorTable.fill(value);
    return set;
}

// Stores value number k of a file (by position) into the set: an oracle of the
// section layout, independent of the reader.
void PlaceValue(GraphicsSet& set, int k, Byte v, bool compactColors) {
    // Each section that k passes is subtracted, so k is then counted within the next table. The
    // name table runs row by row: k = 33 is column 1 of row 1. In a full file 2816 is the first
    // colour row, 4864 the first sprite byte and 6912 the first sprite colour.
    if (k < 768) { set.NameTable[k % 32][k / 32] = v; return; }
    k -= 768;
    if (k < 2048) { set.PatternTable[k / 8][k % 8] = v; return; }
    k -= 2048;
    // A compact colour section moves the later tables up by 2016 values: sprite patterns then
    // start at 2848 instead of 4864.
    const int colorValues = compactColors ? 32 : 2048;
    if (k < colorValues) {
        // One compact value colours eight characters in all eight rows: k = 1 fills characters 8
        // to 15.
        if (compactColors)
            for (int n = 8 * k; n < 8 * k + 8; ++n) set.ColorTable[n].fill(v);
        else
            set.ColorTable[k / 8][k % 8] = v;
        return;
    }
    k -= colorValues;
    if (k < 2048) { set.SpritePatternTable[k / 32][k % 32] = v; return; }
    k -= 2048;
    if (k < 64) set.SpriteColorTable[k] = v;
}

GraphicsSet Expected(GraphicsSet base, const std::vector<int>& values, bool compactColors = false) {
    for (int k = 0; k < int(values.size()); ++k) PlaceValue(base, k, Byte(values[k]), compactColors);
    return base;
}

// The 6,976 values of a set in file order.
std::vector<int> FileOrder(const GraphicsSet& set) {
    std::vector<int> values;
    // The name table is stored by column but written by row, so it needs loops of its own; the
    // other tables are already in file order.
    for (int r = 0; r < kScreenRows; ++r)
        for (int c = 0; c < kScreenColumns; ++c) values.push_back(set.NameTable[c][r]);
    for (const auto& rows : set.PatternTable) values.insert(values.end(), rows.begin(), rows.end());
    for (const auto& rows : set.ColorTable) values.insert(values.end(), rows.begin(), rows.end());
    for (const auto& sprite : set.SpritePatternTable) values.insert(values.end(), sprite.begin(), sprite.end());
    values.insert(values.end(), set.SpriteColorTable.begin(), set.SpriteColorTable.end());
    return values;
}

std::string Hex(int v) {
    char text[8];
    std::snprintf(text, sizeof text, "$%02X", v);
    return text;
}

// One 81-byte line: a 16-character label, values joined by ",", spaces up to
// byte 79, CR LF.
std::string Line(const std::string& label, const std::vector<int>& values) {
    std::string line = label;
    // resize both pads and cuts. Value v begins at byte 16 + 4 * v, so sixteen values end at byte
    // 78 and fill the line exactly; a seventeenth would be cut away.
    line.resize(16, ' ');
    for (std::size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + Hex(values[i]);
    line.resize(79, ' ');
    return line + "\r\n";
}

// Lines of sixteen values from values[first, first + count).
std::string Lines(const std::string& label, const std::vector<int>& values, std::size_t first, std::size_t count) {
    std::string out;
    // The last line is shorter when count is not a multiple of 16. 32 values give two full lines,
    // and only the first carries the label.
    for (std::size_t i = first; i < first + count; i += 16) {
        const std::vector<int> chunk(values.begin() + long(i), values.begin() + long(std::min(i + 16, first + count)));
        out += Line(i == first ? label : "        DB", chunk);
    }
    return out;
}

std::vector<int> Sequence(int count, int start = 0) {
    std::vector<int> values;
    // Steps of 7 modulo 256 repeat only after 256 values, so neighbours differ and values shifted
    // by a few places are seen.
    for (int i = 0; i < count; ++i) values.push_back((start + i * 7) & 255);
    return values;
}

// Owns a new folder and removes it with its contents when the test ends. A copy would remove the
// same folder, so pass it by reference.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::path(testing::TempDir()) / "tavik-dat-XXXXXX").string();
        // mkdtemp writes the unique name over the X's, so it needs the string's own writable
        // buffer.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string Slurp(const std::string& path) {
    // Binary mode keeps CR LF as two bytes. A missing file reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes can be read back at
    // once. An existing file is replaced, which lets tests reuse a path.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(HexValue, ReadsDigitsOfEitherCaseAndCountsOthersAsZero) {
    // A wrong character still takes a digit's place: "G1" is 0 * 16 + 1 and "1," is 1 * 16 + 0.
    // The last case is the largest 32-bit signed value.
    const struct { const char* text; int value; } cases[] = {
        {"", 0}, {"0", 0}, {"F", 15}, {"ff", 255}, {"Ab", 171}, {"0A", 10},
        {"G1", 1}, {"1,", 16}, {" 9", 9}, {"9 ", 144}, {"\xff", 0}, {"7FFFFFFF", 0x7FFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(HexValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(DatWriter, LaysOutFixedLinesWithLabelsAndUpperCaseHex) {
    GraphicsSet set = NewGraphicsSet();
    set.NameTable[1][0] = 10;
    const std::string bytes = DatFileBytes(set);
    ASSERT_EQ(bytes.size(), kDatFileSize);
    EXPECT_EQ(bytes.substr(0, 81),
              "NAME    DB      $20,$0A,$20,$20,$20,$20,$20,$20,$20,$20,$20,$20,$20,$20,$20,$20\r\n");

    // The keys are line numbers counted from 0. Sixteen values a line give 48 lines of names, 128
    // each of patterns, colours and sprite patterns, and 4 of sprite colours, 436 in all.
    const std::map<int, std::string> heads = {
        {0, "NAME    DB      "}, {48, "PATTERN DB      "}, {176, "MCOLOR  DB      "},
        {304, "SPATT   DB      "}, {432, "SCOLOR  DB      "}};
    for (int i = 0; i < 436; ++i) {
        const std::string line = bytes.substr(std::size_t(i) * 81, 81);
        const auto head = heads.find(i);
        ASSERT_EQ(line.substr(0, 16), head == heads.end() ? "        DB      " : head->second) << "line " << i;
        ASSERT_EQ(line.substr(79), "\r\n") << "line " << i;
        // Values start every four bytes from byte 16. The last one has no comma, because the byte
        // after it, 19 + 60 = 79, is the CR.
        for (int v = 0; v < 16; ++v) {
            ASSERT_EQ(line[16 + 4 * v], '$') << "line " << i;
            ASSERT_TRUE(v == 15 || line[19 + 4 * v] == ',') << "line " << i;
        }
    }
    EXPECT_EQ(bytes.substr(432 * 81, 81),
              "SCOLOR  DB      $0F,$0F,$0F,$0F,$0F,$0F,$0F,$0F,$0F,$0F,$0F,$0F,$0F,$0F,$0F,$0F\r\n");
}

TEST(DatWriter, MatchesHandCheckedFixtureByteForByte) {
    GraphicsSet set = NewGraphicsSet();
    // The edits sit at the ends of the tables and next to a line break. Column 17 of row 0 is the
    // second value of the second line; a name table written by columns would put it elsewhere.
    set.NameTable[0][0] = 0x00;
    set.NameTable[17][0] = 0x0A;
    set.NameTable[31][23] = 0xFF;
    set.PatternTable[0][0] = 0x81;
    set.PatternTable[1][7] = 0x7E;
    set.PatternTable[255][7] = 0x3C;
    set.ColorTable[2][3] = 0xF0;
    set.ColorTable[255][0] = 0x1E;
    set.SpritePatternTable[0][16] = 0xC3;
    set.SpritePatternTable[63][31] = 0x0A;
    set.SpriteColorTable[0] = 0x00;
    set.SpriteColorTable[63] = 0x0A;

    const std::string fixture = Slurp(TAVIK_FIXTURES "/dat/small-varied.dat");
    ASSERT_EQ(fixture.size(), kDatFileSize);
    EXPECT_TRUE(DatFileBytes(set) == fixture);

    GraphicsSet read = FilledSet(0x99);
    ReadDatBytes(fixture, read);
    EXPECT_EQ(read, set);
}

TEST(DatFile, RoundTripsFreshAndVariedSets) {
    TempDir dir;
    const struct { const char* name; GraphicsSet set; } cases[] = {{"fresh", NewGraphicsSet()}, {"varied", VariedSet()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(std::string(c.name) + ".dat");
        std::string error;
        ASSERT_TRUE(WriteDatFile(path, c.set, &error)) << error;
        EXPECT_EQ(fs::file_size(path), kDatFileSize);
        EXPECT_TRUE(IsDatFile(path));

        GraphicsSet read = FilledSet(0xA5);
        const DatLoad load = ReadDatFile(path, read);
        ASSERT_TRUE(load.loaded) << load.refusal;
        EXPECT_FALSE(load.incomplete);
        EXPECT_EQ(load.warning, "");
        EXPECT_EQ(read, c.set);
    }
}

// A file written with lower-case digits (every one of a to f, in either
// place of a value) reads as its upper-case original; only the values are
// lowered, the "NAME" that makes it a DAT file stays.
TEST(DatFile, ReadsLowerCaseHexadecimal) {
    TempDir dir;
    std::string bytes = DatFileBytes(VariedSet());
    for (std::size_t at = bytes.find('$'); at != std::string::npos; at = bytes.find('$', at + 1))
        for (std::size_t k = at + 1; k <= at + 2; ++k)
            if (bytes[k] >= 'A' && bytes[k] <= 'F') bytes[k] = char(bytes[k] - 'A' + 'a');
    // Makes sure that the varied set really supplies these letters in lower case; otherwise the
    // read below would prove less.
    for (const char* digits : {"$aa", "$fa", "$af", "$bc", "$de", "$0f", "$e0"})
        ASSERT_NE(bytes.find(digits), std::string::npos) << digits;
    Spit(dir.file("lower.dat"), bytes);
    GraphicsSet read = FilledSet(0xA5);
    const DatLoad load = ReadDatFile(dir.file("lower.dat"), read);
    ASSERT_TRUE(load.loaded) << load.refusal;
    EXPECT_EQ(load.warning, "");
    EXPECT_EQ(read, VariedSet());
}

TEST(DatFile, SavingOverALongerFileLeavesExactlyTheNewFile) {
    TempDir dir;
    const std::string path = dir.file("long.dat");
    // 100000 bytes is longer than a DAT file, so a write that did not cut the old content would
    // leave a tail.
    Spit(path, std::string(100000, 'x'));
    std::string error;
    ASSERT_TRUE(WriteDatFile(path, VariedSet(), &error)) << error;
    EXPECT_EQ(fs::file_size(path), kDatFileSize);
    EXPECT_TRUE(Slurp(path) == DatFileBytes(VariedSet()));
}

// Every refused file leaves the set exactly as it was, and the refusal names
// the path and the reason.
TEST(DatFile, RefusedFileReportsThePathAndLeavesTheSet) {
    TempDir dir;
    Spit(dir.file("notes.dat"), "Some notes\nNAME DB $20\n");
    Spit(dir.file("empty.dat"), "");
    std::string huge = DatFileBytes(VariedSet());
    while (huge.size() <= kMaxDatFileSize) huge += DatFileBytes(NewGraphicsSet());
    Spit(dir.file("huge.dat"), huge);
    // The end of the first two messages is the system's own error text. In notes.dat the NAME
    // stands on the second line, which is not enough.
    const struct { std::string path; std::string refusal; } cases[] = {
        {dir.file("missing.dat"), "Cannot read " + dir.file("missing.dat") + ": No such file or directory"},
        {dir.path().string(), "Cannot read " + dir.path().string() + ": Is a directory"},
        {dir.file("notes.dat"), dir.file("notes.dat") + " does not begin with \"NAME\""},
        {dir.file("empty.dat"), dir.file("empty.dat") + " does not begin with \"NAME\""},
        {dir.file("huge.dat"), dir.file("huge.dat") + " is larger than 1 MiB, too large for a DAT file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GraphicsSet set = VariedSet();
        const DatLoad load = ReadDatFile(c.path, set);
        EXPECT_FALSE(load.loaded);
        EXPECT_EQ(load.refusal, c.refusal);
        EXPECT_EQ(DatFileRefusal(c.path), c.refusal);
        EXPECT_EQ(set, VariedSet());
    }
    // Exactly at the limit is still read.
    std::string atLimit = DatFileBytes(VariedSet());
    // Spaces hold no $, so the padding supplies no values and the set still matches.
    atLimit.resize(kMaxDatFileSize, ' ');
    Spit(dir.file("limit.dat"), atLimit);
    GraphicsSet set = NewGraphicsSet();
    EXPECT_TRUE(ReadDatFile(dir.file("limit.dat"), set).loaded);
    EXPECT_EQ(set, VariedSet());
}

// A file cut short is read as far as it goes; the load names the first table
// it did not complete.
TEST(DatFile, FileEndingEarlyNamesTheFirstIncompleteTable) {
    const std::string full = DatFileBytes(VariedSet());
    const std::vector<int> groups = Sequence(32, 0x40);
    const std::vector<int> zeros(768 + 2048, 0);
    const std::string compact = Lines("NAME    DB", zeros, 0, 768) + Lines("PATTERN DB", zeros, 768, 2048) +
                                Lines("COLOR", groups, 0, 32) + Lines("SPATT   DB", Sequence(2048), 0, 2048) +
                                Lines("SCOLOR  DB", Sequence(64), 0, 64);
    // The cuts count 81-byte lines: 10 is inside the names, 200 inside the colours (176 to 303). A
    // table not yet begun counts as incomplete, so 48 whole lines name the pattern table. Taking 3
    // bytes off removes CR LF and one digit, and the digit that remains still counts as a value.
    const struct { const char* name; std::string bytes; std::optional<DatTable> incomplete; const char* table; } cases[] = {
        {"only NAME", "NAME", DatTable::Name, "name table"},
        {"cut in the name section", full.substr(0, 10 * 81), DatTable::Name, "name table"},
        {"only the name section", full.substr(0, 48 * 81), DatTable::Pattern, "pattern table"},
        {"cut in the colour section", full.substr(0, 200 * 81), DatTable::Color, "colour table"},
        {"through the colour section", full.substr(0, 304 * 81), DatTable::SpritePattern, "sprite pattern table"},
        {"all but the last line", full.substr(0, 435 * 81), DatTable::SpriteColor, "sprite colour table"},
        {"last value cut to one digit", full.substr(0, kDatFileSize - 3), std::nullopt, ""},
        {"complete", full, std::nullopt, ""},
        {"complete with a compact colour section", compact, std::nullopt, ""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsSet set = NewGraphicsSet();
        EXPECT_EQ(ReadDatBytes(c.bytes, set), c.incomplete);

        const std::string path = dir.file("cut.dat");
        Spit(path, c.bytes);
        const DatLoad load = ReadDatFile(path, set);
        ASSERT_TRUE(load.loaded) << load.refusal;
        EXPECT_EQ(load.incomplete, c.incomplete);
        EXPECT_EQ(load.warning, c.incomplete ? path + " ends before its " + c.table +
                                                   " is complete; the values it does not reach were not read."
                                             : "");
    }
    // The tables the file does not reach keep their contents.
    GraphicsSet set = NewGraphicsSet();
    ReadDatBytes(full.substr(0, 48 * 81), set);
    EXPECT_EQ(set.NameTable, VariedSet().NameTable);
    EXPECT_EQ(set.PatternTable, NewGraphicsSet().PatternTable);
}

// Lines ending in LF alone read exactly as their CR LF original; a file with
// any carriage return is read by 81-byte pieces as always.
TEST(DatFile, LineFeedOnlyFileReadsAsItsOriginal) {
    const std::string fixture = Slurp(TAVIK_FIXTURES "/dat/small-varied.dat");
    for (const std::string& original : {DatFileBytes(VariedSet()), fixture}) {
        std::string lfOnly;
        for (const char ch : original)
            if (ch != '\r') lfOnly += ch;
        ASSERT_EQ(lfOnly.size(), original.size() - 436);
        GraphicsSet fromOriginal = FilledSet(0x33), fromLfOnly = FilledSet(0x33);
        EXPECT_EQ(ReadDatBytes(original, fromOriginal), std::nullopt);
        EXPECT_EQ(ReadDatBytes(lfOnly, fromLfOnly), std::nullopt);
        EXPECT_EQ(fromLfOnly, fromOriginal);
    }
    // One CR LF line among LF lines: not converted, so the values land by piece.
    std::string mixed = DatFileBytes(VariedSet());
    // The lines after the first are now 80 bytes long, so each 81-byte piece starts one byte
    // further into its line than the piece before, and the values slip out of place.
    std::string converted = mixed.substr(0, 81);
    for (const char ch : mixed.substr(81))
        if (ch != '\r') converted += ch;
    GraphicsSet set = NewGraphicsSet();
    ReadDatBytes(converted, set);
    EXPECT_NE(set, VariedSet());
}

TEST(DatFile, WriteIntoAMissingFolderReportsThePath) {
    TempDir dir;
    const std::string path = dir.file("no/such/folder/x.dat");
    std::string error;
    EXPECT_FALSE(WriteDatFile(path, NewGraphicsSet(), &error));
    EXPECT_EQ(error, "Cannot write " + path + ": No such file or directory");
}

TEST(IsDatFile, AcceptsExactlyAnUpperCaseNameAtTheStart) {
    TempDir dir;
    // Only the first four bytes count, and their case matters: "NAMEx" passes, while "NAM" is too
    // short.
    const struct { const char* content; bool accepted; } cases[] = {
        {"NAME", true}, {"NAMEx", true}, {"name    DB      $20", false}, {"NAM", false},
        {"", false}, {" NAME", false}, {"NAMF", false},
    };
    int i = 0;
    for (const auto& c : cases) {
        const std::string path = dir.file("f" + std::to_string(i++) + ".dat");
        Spit(path, c.content);
        EXPECT_EQ(IsDatFile(path), c.accepted) << '"' << c.content << '"';
    }
    EXPECT_FALSE(IsDatFile(dir.file("missing.dat")));
    EXPECT_FALSE(IsDatFile(dir.path().string()));
}

// Reader cases on inline bytes. Each case starts from a varied set, so that
// every entry the bytes do not supply must keep its distinct value.
TEST(DatReader, ReadsValuesByPosition) {
    const GraphicsSet base = VariedSet();
    // Forty values more than a file holds, for the case that runs past the last table.
    const std::vector<int> seq = Sequence(kValues + 40, 3);
    const std::string freshFile = DatFileBytes(NewGraphicsSet());

    // The compact colour section: 32 values, one per group of eight characters.
    std::vector<int> compact(seq.begin(), seq.begin() + 768 + 2048 + 32 + 2048 + 64);
    // The sections start at values 0, 768, 2816, 2848 and 4896. A line that begins with COLOR
    // makes the colour section compact; the writer's MCOLOR does not.
    const std::string compactFile = Lines("NAME    DB", compact, 0, 768) + Lines("PATTERN DB", compact, 768, 2048) +
                                    Lines("COLOR   DB", compact, 2816, 32) + Lines("SPATT   DB", compact, 2848, 2048) +
                                    Lines("SCOLOR  DB", compact, 4896, 64);

    // A file that ends in the middle of the value "$AB": "$A" reads as 10.
    std::vector<int> cut = FileOrder(base);
    cut[40] = 0xAB;
    // Two whole lines hold 32 values; then come 16 label bytes, eight values of four bytes, and
    // the 2 bytes "$A". The text ends inside value 40, which therefore reads as 0x0A.
    std::string cutFile = Lines("NAME    DB", cut, 0, 768).substr(0, 2 * 81 + 16 + 8 * 4 + 2);
    std::vector<int> cutValues(cut.begin(), cut.begin() + 41);
    cutValues[40] = 0x0A;

    // Values are counted as they come, whatever the label says. After a line with two values the
    // next line supplies the third, and 64 numbers labelled SCOLOR at the top land in the name
    // table. At the end of the bytes "$5" reads as 5, while "$7," has a second character and reads
    // as 0x70; a $ with nothing after it gives no value.
    const struct {
        const char* name;
        std::string bytes;
        GraphicsSet expected;
    } cases[] = {
        {"fresh file", freshFile, NewGraphicsSet()},
        {"lower-case digits", Line("NAME    DB", {0xFF}).replace(17, 2, "ff"), Expected(base, {255})},
        {"non-digits count as zero", "NAME    DB      $G1,$1,,$Zz,$ 5,$5 " + std::string(44, ' ') + "\r\n",
         Expected(base, {0x01, 0x10, 0x00, 0x05, 0x50})},
        {"labels and separators carry no meaning", Line("anything", {1, 2}).replace(19, 1, "x"), Expected(base, {1, 2})},
        {"only the name section", Lines("NAME    DB", seq, 0, 768), Expected(base, std::vector<int>(seq.begin(), seq.begin() + 768))},
        {"sections in another order", Lines("SCOLOR  DB", seq, 0, 64) + Lines("NAME    DB", seq, 64, 768),
         Expected(base, std::vector<int>(seq.begin(), seq.begin() + 832))},
        {"compact colour section", compactFile, Expected(base, compact, true)},
        {"compact flag set by an earlier line",
         Lines("COLORFUL", seq, 0, 768) + Lines("PATTERN", seq, 768, 2048) + Lines("MCOLOR", seq, 2816, 32),
         Expected(base, std::vector<int>(seq.begin(), seq.begin() + 2848), true)},
        {"cut off in the middle of a line", cutFile, Expected(base, cutValues)},
        {"last line without CR LF", freshFile.substr(0, kDatFileSize - 2), NewGraphicsSet()},
        {"whole piece without $ carries nothing",
         Line("NAME    DB", {1, 2}) + std::string(79, ';') + "\r\n" + Line("        DB", {3}),
         Expected(base, {1, 2, 3})},
        {"trailing garbage after the 64th sprite colour",
         // The first line holds 8 values only, so the last line holds 8 more
         // after the 64th colour; further lines follow.
         Line("NAME    DB", std::vector<int>(seq.begin(), seq.begin() + 8)) + Lines("        DB", seq, 8, kValues + 8) +
             Line("MORE    DB", {1, 2, 3}) + "garbage $12$34",
         Expected(base, std::vector<int>(seq.begin(), seq.begin() + kValues))},
        {"empty file", "", base},
        {"shorter than four bytes", "NAM", base},
        {"short piece reads the values after its $", "$5", Expected(base, {5})},
        {"$ at the very end", "NAME    DB      $7,$", Expected(base, {0x70})},
        {"short piece without $", Line("NAME    DB", {9}) + "NAME DB 12,34", Expected(base, {9})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsSet set = base;
        ReadDatBytes(c.bytes, set);
        EXPECT_EQ(set, c.expected);
    }
}

TEST(DatReader, CompactColourSectionGivesEveryRowOfEightCharacters) {
    std::vector<int> values(768 + 2048, 0);
    std::vector<int> groups = Sequence(32, 0x40);
    const std::string bytes = Lines("NAME    DB", values, 0, 768) + Lines("PATTERN DB", values, 768, 2048) +
                              Lines("COLOR", groups, 0, 32) + Line("SPATT   DB", {0x5A});
    GraphicsSet set = VariedSet();
    ReadDatBytes(bytes, set);
    // groups[1] is 0x47 and belongs to characters 8 to 15, so character 9 must hold it in row 5 as
    // in the others.
    EXPECT_EQ(set.ColorTable[9][5], groups[1]);
    for (int n = 0; n < kCharacters; ++n)
        for (int r = 0; r < kCharacterRows; ++r) {
            ASSERT_EQ(set.ColorTable[n][r], groups[n / 8]) << n << "," << r;
        }
    // The sprite patterns begin right after the 32 colour values. The line carries one value, so
    // the second sprite byte keeps its old one.
    EXPECT_EQ(set.SpritePatternTable[0][0], 0x5A);
    EXPECT_EQ(set.SpritePatternTable[0][1], VariedSet().SpritePatternTable[0][1]);
}

// Whatever a file holds, the reader stays inside the tables and returns.
TEST(DatReader, SurvivesArbitraryBytes) {
    // The fixed seed gives the same 300 inputs in each run, so a failure can be repeated.
    std::mt19937 random(12345);
    // $ is listed four times to make values common among the digits, line ends and bytes above
    // 0x7F.
    const std::string alphabet = "$$$$,COLOR NAME\r\n0123456789abcdefABCDEFG \x80\xff";
    for (int round = 0; round < 300; ++round) {
        // Lengths from 0 to 39999 include inputs longer than a full file, which has 436 * 81 =
        // 35316 bytes.
        std::string bytes(random() % 40000, ' ');
        for (char& ch : bytes) ch = alphabet[random() % alphabet.size()];
        // Every third round puts COLOR at the start of a piece, after 0 to 3 blank ones, so the
        // compact colour section is tried as well.
        if (round % 3 == 0) bytes.insert(0, std::string(81 * (random() % 4), ' ') + "COLOR$");
        GraphicsSet set = NewGraphicsSet();
        // No result is compared: the test passes when the call returns without a crash.
        ReadDatBytes(bytes, set);
    }
}

TEST(DatFile, AssemblesWithPasmoToTheTableBytes) {
    if (std::system("command -v pasmo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pasmo is not installed";
    TempDir dir;
    const GraphicsSet set = VariedSet();
    std::string error;
    ASSERT_TRUE(WriteDatFile(dir.file("in.dat"), set, &error)) << error;
    // The quotes allow spaces in the path, and pasmo's output goes to a log that the failure
    // message shows.
    const std::string command = "cd '" + dir.path().string() + "' && pasmo in.dat out.bin >pasmo.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << Slurp(dir.file("pasmo.log"));

    const std::string binary = Slurp(dir.file("out.bin"));
    const std::vector<int> values = FileOrder(set);
    // The DB lines must assemble to the plain values, one byte each, with nothing before or after
    // them.
    ASSERT_EQ(binary.size(), std::size_t(kValues));
    // The cast brings a char that may be signed back to 0 to 255 before the comparison.
    for (int k = 0; k < kValues; ++k) ASSERT_EQ(Byte(binary[k]), values[k]) << "byte " << k;
}
