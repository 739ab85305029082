/*
 * Tests editor operations that change a GraphicsSet in place, on a single character or on the
 * whole pattern table. The fixture builds a fresh set before each test, with one asymmetric
 * character at kN, and keeps a copy in original. A test changes set and compares it with that
 * copy, and several call ExpectOthersUntouched to catch stray writes. Return values matter too: an
 * operation that leaves the set as it was must report false.
 */
#include <gtest/gtest.h>

#include <functional>

#include "editor/CharacterOps.h"

using namespace tavik;

namespace {

// A character with no symmetry, distinct colours on every row, and neighbours
// that must never be touched.
class CharacterOps : public ::testing::Test {
protected:
    static constexpr int kN = 65;
    void SetUp() override {
        set = NewGraphicsSet();
        set.PatternTable[kN] = {0x80, 0xC1, 0x22, 0x14, 0x0F, 0x30, 0x41, 0x03};
        // Gives 0x20, 0x31 and so on up to 0x97, so both nibbles tell the rows apart.
        for (int r = 0; r < 8; ++r) set.ColorTable[kN][r] = Byte(0x10 * (r + 2) + r);
        set.PatternTable[kN + 1] = {1, 2, 3, 4, 5, 6, 7, 8};
        original = set;
    }
    // Everything but character kN is as it was.
    void ExpectOthersUntouched() const {
        // The copy takes kN's rows back from original, so one comparison covers the neighbours and
        // the other tables, while set stays as the operation left it.
        GraphicsSet others = set;
        others.PatternTable[kN] = original.PatternTable[kN];
        others.ColorTable[kN] = original.ColorTable[kN];
        EXPECT_TRUE(others == original);
    }
    GraphicsSet set;
    GraphicsSet original;
};

// The 8 is added because % keeps the sign in C++: -1 becomes 7, and 8 becomes 0. v must not be
// below -8.
int Wrap(int v) { return (v + 8) % 8; }

}  // namespace

TEST_F(CharacterOps, ShiftsMovePixelsWithWrapAroundAndRestoreAfterEight) {
    struct Case {
        const char* name;
        std::function<bool(GraphicsSet&, int)> shift, inverse;
        int dx, dy;  // where a pixel goes
    };
    const Case cases[] = {
        {"up", ShiftCharacterUp, ShiftCharacterDown, 0, -1},
        {"down", ShiftCharacterDown, ShiftCharacterUp, 0, 1},
        {"left", ShiftCharacterLeft, ShiftCharacterRight, -1, 0},
        {"right", ShiftCharacterRight, ShiftCharacterLeft, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set = original;
        EXPECT_TRUE(c.shift(set, kN));
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                EXPECT_EQ(CharacterPixel(set, kN, Wrap(x + c.dx), Wrap(y + c.dy)), CharacterPixel(original, kN, x, y)) << x << "," << y;
        // Colour bytes travel with their rows on vertical shifts only.
        for (int y = 0; y < 8; ++y) EXPECT_EQ(set.ColorTable[kN][Wrap(y + c.dy)], original.ColorTable[kN][y]) << y;
        ExpectOthersUntouched();

        EXPECT_TRUE(c.inverse(set, kN));
        EXPECT_TRUE(set == original);
        // The inverse has just restored the character, so these eight shifts start from original
        // again.
        for (int i = 0; i < 8; ++i) c.shift(set, kN);
        EXPECT_TRUE(set == original) << "eight shifts must restore the character";
    }
}

TEST_F(CharacterOps, ShiftingAnEmptyCharacterChangesNothing) {
    for (auto shift : {ShiftCharacterUp, ShiftCharacterDown, ShiftCharacterLeft, ShiftCharacterRight}) {
        // Character 0 is blank in a fresh set and its colour rows are alike, so moving the rows
        // with their colours also leaves the bytes equal.
        GraphicsSet empty = set;
        EXPECT_FALSE(shift(empty, 0));
        EXPECT_TRUE(empty == set);
    }
}

TEST_F(CharacterOps, FlipXMirrorsColumnsAndReportsWhetherAnythingChanged) {
    struct Case {
        CharacterRows rows;
        bool changes;
    };
    // 0x81 and 0x42 are mirror images of themselves, while 0x01 becomes 0x80. The result must be
    // false exactly when no row changes.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0, 0, 0}, false},
        {{0x81, 0x42, 0x24, 0x18, 0xFF, 0x3C, 0x66, 0xE7}, false},  // every row reads the same both ways
        {{0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, true},
        {{0xF0, 0xC1, 0x22, 0x14, 0x0F, 0x30, 0x41, 0x03}, true},
    };
    for (const Case& c : cases) {
        set.PatternTable[kN] = c.rows;
        const GraphicsSet before = set;
        EXPECT_EQ(FlipCharacterX(set, kN), c.changes);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y) EXPECT_EQ(CharacterPixel(set, kN, 7 - x, y), CharacterPixel(before, kN, x, y));
        // A colour byte belongs to a whole row, so mirroring the columns must leave it in place.
        EXPECT_EQ(set.ColorTable, before.ColorTable);
        FlipCharacterX(set, kN);
        EXPECT_TRUE(set == before);
    }
}

TEST_F(CharacterOps, FlipYSwapsRowsWithTheirColours) {
    FlipCharacterY(set, kN);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(set.PatternTable[kN][7 - y], original.PatternTable[kN][y]);
        EXPECT_EQ(set.ColorTable[kN][7 - y], original.ColorTable[kN][y]);
    }
    ExpectOthersUntouched();
    FlipCharacterY(set, kN);
    EXPECT_TRUE(set == original);
}

TEST_F(CharacterOps, ClearEmptiesThePatternAndKeepsTheColours) {
    EXPECT_TRUE(ClearCharacter(set, kN));
    EXPECT_EQ(set.PatternTable[kN], CharacterRows{});
    EXPECT_EQ(set.ColorTable[kN], original.ColorTable[kN]);
    ExpectOthersUntouched();
    // The pattern is already empty, and the colours that were kept do not count as something to
    // clear.
    EXPECT_FALSE(ClearCharacter(set, kN));
}

TEST_F(CharacterOps, PasteWritesShapeAndColoursIntoAnotherCharacter) {
    CharacterClipboard clipboard;
    CopyCharacter(set, kN, clipboard);
    EXPECT_TRUE(PasteCharacter(set, kN + 1, clipboard));
    EXPECT_EQ(set.PatternTable[kN + 1], original.PatternTable[kN]);
    EXPECT_EQ(set.ColorTable[kN + 1], original.ColorTable[kN]);
    EXPECT_EQ(set.PatternTable[kN], original.PatternTable[kN]);
    EXPECT_EQ(set.ColorTable[kN], original.ColorTable[kN]);
    EXPECT_FALSE(PasteCharacter(set, kN + 1, clipboard));
}

TEST_F(CharacterOps, PatternTableClearCopyAndPaste) {
    // Gives the other tables values of their own, so a clear that reached them would be seen.
    set.NameTable[3][4] = 65;
    set.SpritePatternTable[2][5] = 0x7E;
    set.SpriteColorTable[2] = 9;
    const GraphicsSet edited = set;

    PatternTableClipboard clipboard;
    CopyPatternTable(set, clipboard);
    // The clipboard has to hold its own copy of the table, because the set is emptied before the
    // paste brings it back.
    EXPECT_TRUE(ClearPatternTable(set));
    for (int n = 0; n < kCharacters; ++n)
        for (int r = 0; r < 8; ++r) {
            ASSERT_EQ(set.PatternTable[n][r], 0);
            ASSERT_EQ(set.ColorTable[n][r], 0x41) << "cleared colours are those of a new document";
        }
    EXPECT_EQ(set.NameTable, edited.NameTable);
    EXPECT_EQ(set.SpritePatternTable, edited.SpritePatternTable);
    EXPECT_EQ(set.SpriteColorTable, edited.SpriteColorTable);
    EXPECT_FALSE(ClearPatternTable(set));

    EXPECT_TRUE(PastePatternTable(set, clipboard));
    EXPECT_TRUE(set == edited);
}

TEST_F(CharacterOps, SetCharacterPixel) {
    struct Case {
        Byte before;
        int column;
        bool on;
        Byte after;
        bool changes;
    };
    // Column 0 is bit 0x80, column 3 is 0x10 and column 7 is 0x01, so clearing column 3 of 0xFF
    // leaves 0xEF. Setting a pixel to the state it already has reports no change.
    const Case cases[] = {
        {0x00, 0, true, 0x80, true},  {0x80, 0, true, 0x80, false}, {0x80, 0, false, 0x00, true},
        {0x00, 7, false, 0x00, false}, {0x7E, 7, true, 0x7F, true},  {0xFF, 3, false, 0xEF, true},
    };
    for (const Case& c : cases) {
        set.PatternTable[kN][5] = c.before;
        EXPECT_EQ(SetCharacterPixel(set, kN, c.column, 5, c.on), c.changes) << int(c.before) << " " << c.column;
        EXPECT_EQ(set.PatternTable[kN][5], c.after) << int(c.before) << " " << c.column;
    }
    set.PatternTable[kN][5] = original.PatternTable[kN][5];
    ExpectOthersUntouched();
}

TEST_F(CharacterOps, RowColoursReplaceOneNibbleOnly) {
    set.ColorTable[kN][2] = 0x41;
    // true picks the high nibble and false the low one: 0x41 becomes 0xF1, then 0xFE.
    EXPECT_TRUE(SetRowColor(set, kN, 2, true, 15));
    EXPECT_EQ(set.ColorTable[kN][2], 0xF1);
    EXPECT_FALSE(SetRowColor(set, kN, 2, true, 15));
    EXPECT_TRUE(SetRowColor(set, kN, 2, false, 14));
    EXPECT_EQ(set.ColorTable[kN][2], 0xFE);

    set = original;
    // Row 0 goes from 0x20 to 0x2E here and to 0x0E once the high nibble is cleared, hence the
    // plain 14 expected below.
    EXPECT_TRUE(SetAllRowsColor(set, kN, false, 14));
    for (int r = 0; r < 8; ++r) EXPECT_EQ(set.ColorTable[kN][r], (original.ColorTable[kN][r] & 0xF0) | 14);
    EXPECT_TRUE(SetAllRowsColor(set, kN, true, 0));
    for (int r = 0; r < 8; ++r) EXPECT_EQ(set.ColorTable[kN][r], 14);
    EXPECT_FALSE(SetAllRowsColor(set, kN, true, 0));
    EXPECT_EQ(set.PatternTable, original.PatternTable);
}
