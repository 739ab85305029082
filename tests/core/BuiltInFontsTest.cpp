/*
 * Checks the built-in fonts in three ways: chosen glyphs against literal bytes, loading into a
 * graphics set, and rules on the rows and columns of each font. Glyph collects the rows that
 * FontGlyphRow returns, Pixel probes them bit by bit, and Hex turns them into text for comparing
 * and for failure messages. The loading test compares the set with the same FontGlyphRow, so it
 * proves only the copy; the exact bytes are pinned by the first test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fonts/BuiltInFonts.h"

using namespace tavik;

namespace {

using Rows = std::array<Byte, kCharacterRows>;

// The font is indexed from kFirstFontCharacter, so c must lie in the range that AllBut walks; no
// bound is checked here.
Rows Glyph(int font, char c) {
    Rows rows{};
    for (int r = 0; r < kCharacterRows; ++r) rows[r] = FontGlyphRow(font, c - kFirstFontCharacter, r);
    return rows;
}

// Column 0 is the leftmost pixel and sits in the top bit: in a row of 0x0E, columns 4, 5 and 6 are
// set (0x08, 0x04, 0x02).
bool Pixel(const Rows& g, int column, int row) { return (g[row] & (0x80 >> column)) != 0; }

// Gives two digits and a space per row, top row first, so 0x0E becomes "0E ". Equal text means
// equal glyphs, which lets the strings serve as set keys below.
std::string Hex(const Rows& g) {
    std::string s;
    for (Byte b : g) {
        static const char digits[] = "0123456789ABCDEF";
        s += {digits[b >> 4], digits[b & 15], ' '};
    }
    return s;
}

const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string kDigits = "0123456789";
const std::string kLettersAndDigits = kLetters + kDigits;

std::string AllBut(const std::string& excluded) {
    std::string s;
    for (int c = kFirstFontCharacter; c < kFirstFontCharacter + kFontGlyphs; ++c)
        if (excluded.find(char(c)) == std::string::npos) s += char(c);
    return s;
}

}  // namespace

// Catches a font drawn in the wrong slot, glyphs off by one code, rows upside
// down or bits mirrored.
TEST(BuiltInFonts, TellingGlyphsAndTheTwoSharedGlyphsAreExact) {
    struct Case {
        int font;
        char c;
        Rows rows;
    };
    // The shapes have no symmetry to hide a mistake. In the "A" of font 3 a row of 0xC6 would read
    // 0x63 when mirrored, and with one blank row above and two below it would not match upside
    // down either.
    const Case cases[] = {
        {0, 'A', {0x0E, 0x1E, 0x36, 0x66, 0xFE, 0xC6, 0xC6, 0x00}},
        {0, '0', {0x3C, 0x66, 0xCE, 0xD6, 0xE6, 0xCC, 0x78, 0x00}},
        {0, '!', {0x1C, 0x38, 0x18, 0x18, 0x18, 0x00, 0x18, 0x18}},
        {0, '"', {0x66, 0x66, 0x66, 0x00, 0x00, 0x00, 0x00, 0x00}},  // the font file's example line
        {1, 'A', {0x00, 0x00, 0x7C, 0xC6, 0xFE, 0xC6, 0xC6, 0x00}},
        {1, '0', {0x00, 0x00, 0x7C, 0xCE, 0xD6, 0xE6, 0x7C, 0x00}},
        {1, '!', {0x00, 0x00, 0x0C, 0x18, 0x30, 0x00, 0x60, 0x00}},
        {2, 'A', {0x0F, 0x3B, 0x73, 0x7F, 0x63, 0x03, 0xFF, 0x00}},
        {2, '0', {0x3E, 0x73, 0x7B, 0x7F, 0x77, 0x73, 0x3E, 0x00}},
        {2, '!', {0x3C, 0x3C, 0x3C, 0x18, 0x18, 0x00, 0x18, 0x00}},
        {3, 'A', {0x00, 0x7E, 0xC6, 0xC6, 0xC6, 0x7E, 0x00, 0x00}},
        {3, '0', {0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0x7C, 0x00, 0x00}},
        {3, '!', {0x00, 0x18, 0x18, 0x18, 0x00, 0x18, 0x00, 0x00}},
        {4, 'A', {0x7E, 0x66, 0x66, 0x7E, 0xE6, 0xE6, 0xE6, 0x00}},
        {4, '0', {0xFE, 0xC6, 0xC6, 0xE6, 0xE6, 0xE6, 0xFE, 0x00}},
        {4, '!', {0x18, 0x3C, 0x3C, 0x18, 0x00, 0x00, 0x18, 0x00}},
        {5, 'A', {0x7C, 0x06, 0xC6, 0xDE, 0xC6, 0xC6, 0xC6, 0x00}},
        {5, '0', {0x3C, 0xC6, 0xC6, 0xC6, 0xC6, 0xC6, 0x6C, 0x00}},
        {5, '!', {0x30, 0x30, 0x30, 0x30, 0x30, 0x00, 0x30, 0x00}},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(Glyph(c.font, c.c)), Hex(c.rows)) << "font " << c.font << " '" << c.c << "'";

    // Hex({}) is the text of eight zero rows, so "@" must be blank. The frame of "%" fills the
    // whole 8 x 8 cell, which is why the rules on empty columns below leave it out.
    for (int font = 0; font < kBuiltInFonts; ++font) {
        EXPECT_EQ(Hex(Glyph(font, '%')), Hex({0xFF, 0x81, 0xB9, 0xA5, 0xB9, 0xA5, 0x81, 0xFF})) << "font " << font;
        EXPECT_EQ(Hex(Glyph(font, '@')), Hex({})) << "font " << font;
    }
}

// Catches a copy that runs one character short or long, ORs glyphs into the
// old patterns instead of replacing them, or touches any other table.
TEST(BuiltInFonts, LoadingReplacesThePatternsOfCharacters33To90AndNothingElse) {
    GraphicsSet before;
    for (int c = 0; c < kCharacters; ++c)
        for (int r = 0; r < kCharacterRows; ++r) {
            // The old rows hold bits of their own, so an OR would be seen: character 33 row 0
            // starts as 0xA5 ^ 231 = 0x42, and with font 0's 0x1C ORed in it would read 0x5E.
            before.PatternTable[c][r] = Byte(0xA5 ^ (c * 7 + r));
            before.ColorTable[c][r] = Byte(c + 3 * r);
        }
    for (int x = 0; x < kScreenColumns; ++x)
        for (int y = 0; y < kScreenRows; ++y) before.NameTable[x][y] = Byte(x * 24 + y);
    for (int s = 0; s < kSprites; ++s) {
        for (int b = 0; b < kSpriteBytes; ++b) before.SpritePatternTable[s][b] = Byte(s + b);
        before.SpriteColorTable[s] = Byte(s);
    }

    for (int font = 0; font < kBuiltInFonts; ++font) {
        SCOPED_TRACE("font " + std::to_string(font));
        GraphicsSet set = before;
        LoadBuiltInFont(set, font);
        for (int c = 0; c < kCharacters; ++c) {
            // Written as literal codes instead of the font constants, so a changed constant fails
            // here and does not move the expectation. Code 33 takes glyph 0 and code 90 takes
            // glyph 57.
            const bool loaded = c >= 33 && c <= 90;
            for (int r = 0; r < kCharacterRows; ++r)
                EXPECT_EQ(set.PatternTable[c][r], loaded ? FontGlyphRow(font, c - 33, r) : before.PatternTable[c][r])
                    << "character " << c << " row " << r;
        }
        GraphicsSet rest = set;
        rest.PatternTable = before.PatternTable;
        EXPECT_TRUE(rest == before) << "a table other than the patterns changed";
    }
}

// The shape of each font, so that a glyph redrawn later cannot leave its
// font's rows unseen. Every glyph but "@" is drawn, and no two glyphs of a
// font are alike.
TEST(BuiltInFonts, EachFontKeepsItsRowRules) {
    struct Rule {
        const char* what;
        std::vector<int> fonts;
        std::string glyphs;
        std::function<bool(const Rows&)> holds;
    };
    // The rows are held by value: a captured initializer_list would point
    // into an array gone when the rule table is built.
    const auto empty = [](std::vector<int> rows) {
        return [rows](const Rows& g) {
            for (int r : rows)
                if (g[r] != 0) return false;
            return true;
        };
    };
    const auto used = [](std::vector<int> rows) {
        return [rows](const Rows& g) {
            for (int r : rows)
                if (g[r] == 0) return false;
            return true;
        };
    };
    const auto columnEmpty = [](int column, int firstRow, int lastRow) {
        return [=](const Rows& g) {
            for (int r = firstRow; r <= lastRow; ++r)
                if (Pixel(g, column, r)) return false;
            return true;
        };
    };
    // A corner of the 7 x 7 box drawn square: three pixels of its bar along
    // one edge and the next pixel down (or up) the other.
    const auto noSquareCorner = [](const Rows& g) {
        // The step points inwards from the edge column. The "A" of font 5 passes at the top
        // because its row 0, 0x7C, leaves columns 0 and 6 empty, so neither upper corner is drawn.
        for (const auto& [row, next, left] : {std::tuple{0, 1, true}, {0, 1, false}, {6, 5, true}, {6, 5, false}}) {
            const int edge = left ? 0 : 6, step = left ? 1 : -1;
            if (Pixel(g, edge, row) && Pixel(g, edge + step, row) && Pixel(g, edge + 2 * step, row) && Pixel(g, edge, next))
                return false;
        }
        return true;
    };
    // A row whose column 0 is empty passes; otherwise its top three bits must all be set. 0xE6
    // passes, 0xC6 would not.
    const auto lowerLeftStrokesThreeWide = [](const Rows& g) {
        for (int r = 4; r <= 6; ++r)
            if (Pixel(g, 0, r) && !(Pixel(g, 1, r) && Pixel(g, 2, r))) return false;
        return true;
    };

    const std::string ascenders = "BDFHIJKLT";  // b d f h i j k l t, dots included
    const std::string descenders = "GJPQY";     // g j p q y
    const std::string noAscender = AllBut(ascenders + "!\"#$%&'()*+,-./0123456789:;<=>?@");
    const std::string noDescender = AllBut(descenders + "!\"#$%&'()*+,-./0123456789:;<=>?@");

    // Font 3 is absent from the empty row 7 because its descenders use rows 6 and 7, and font 2
    // from the empty column 7 because its "A" draws there (0x0F). The x-height rule ORs its five
    // rows, so one used row is enough.
    const Rule rules[] = {
        {"row 7 empty", {0, 1, 2, 4, 5}, kLettersAndDigits, empty({7})},
        {"column 7 empty", {0, 1, 3, 4, 5}, AllBut("%"), columnEmpty(7, 0, 7)},
        {"leaning right: rows 0-1 keep column 0 empty", {0}, kLettersAndDigits, columnEmpty(0, 0, 1)},
        {"small: rows 0, 1 and 7 empty", {1}, kLettersAndDigits, empty({0, 1, 7})},
        {"column 0 empty above the bottom row", {2}, AllBut("%"), columnEmpty(0, 0, 5)},
        {"bottom row reaches the left edge", {2}, kLetters, [](const Rows& g) { return Pixel(g, 0, 6); }},
        {"gap on the left above the bottom row", {2}, kLetters, [](const Rows& g) { return (g[5] & 0xE0) == 0; }},
        {"row 5 empty", {2}, "EFLPYZ", empty({5})},
        {"ascenders and dots in row 0", {3}, ascenders, used({0})},
        {"row 0 empty without an ascender", {3}, noAscender, empty({0})},
        {"descenders in rows 6 and 7", {3}, descenders, used({6, 7})},
        {"rows 6 and 7 empty without a descender", {3}, noDescender, empty({6, 7})},
        {"x-height rows 1-5 used", {3}, kLetters, [](const Rows& g) { return g[1] | g[2] | g[3] | g[4] | g[5]; }},
        {"digits in rows 1-5", {3}, kDigits, empty({0, 6, 7})},
        {"lower left strokes three pixels wide", {4}, kLettersAndDigits, lowerLeftStrokesThreeWide},
        {"notched corners", {5}, kLettersAndDigits, noSquareCorner},
    };
    for (const Rule& rule : rules)
        for (int font : rule.fonts)
            for (char c : rule.glyphs)
                EXPECT_TRUE(rule.holds(Glyph(font, c))) << "font " << font << " '" << c << "': " << rule.what << "\n  " << Hex(Glyph(font, c));

    for (int font = 0; font < kBuiltInFonts; ++font) {
        // Made anew for each font, since "%" is the same glyph in all of them. The second member
        // of insert's result is false when the text was already there.
        std::set<std::string> seen;
        for (char c : AllBut("@")) {
            const Rows g = Glyph(font, c);
            EXPECT_NE(Hex(g), Hex({})) << "font " << font << " '" << c << "' is empty";
            EXPECT_TRUE(seen.insert(Hex(g)).second) << "font " << font << " '" << c << "' repeats another glyph";
        }
    }
}
