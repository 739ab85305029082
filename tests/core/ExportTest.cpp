// The C and assembler sources, compared whole with hand-checked files, and
// the options that shape them: the encoded screen's line range, the last used
// sprite.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export/AsmSource.h"
#include "export/CSource.h"
#include "model/GraphicsSet.h"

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
