/*
 * Checks the four one-step scrolls of the screen table and the write of a single screen cell. The
 * fixture fills the table with a known pattern, marks a byte in three other tables and keeps a
 * copy, so a test sees both where the cells went and whether another table was touched.
 */
#include <gtest/gtest.h>

#include <functional>

#include "editor/ScreenOps.h"

using namespace tavik;

namespace {

class ScreenOps : public ::testing::Test {
protected:
    void SetUp() override {
        set = NewGraphicsSet();
        // A column holds 24 consecutive values modulo 256, and going k columns on adds 24k modulo
        // 256, which is zero only when k is a multiple of 32. So no partial turn can look like a
        // full one.
        for (int c = 0; c < kScreenColumns; ++c)
            for (int r = 0; r < kScreenRows; ++r) set.NameTable[c][r] = Byte(c * kScreenRows + r);  // all different
        set.PatternTable[7][3] = 0x5A;
        set.ColorTable[7][3] = 0x2D;
        set.SpritePatternTable[1][1] = 0x18;
        original = set;
    }
    GraphicsSet set;
    GraphicsSet original;
};

}  // namespace

TEST_F(ScreenOps, ScrollsWrapAroundAndRestoreAfterAFullTurn) {
    struct Case {
        const char* name;
        std::function<bool(GraphicsSet&)> scroll, inverse;
        int dc, dr;  // where a cell goes
        int period;
    };
    const Case cases[] = {
        {"up", ScrollScreenUp, ScrollScreenDown, 0, -1, 24},
        {"down", ScrollScreenDown, ScrollScreenUp, 0, 1, 24},
        {"left", ScrollScreenLeft, ScrollScreenRight, -1, 0, 32},
        {"right", ScrollScreenRight, ScrollScreenLeft, 1, 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set = original;
        EXPECT_TRUE(c.scroll(set));
        // Adding 32 and 24 keeps the index from going negative: column 0 scrolled left lands in (0
        // - 1 + 32) % 32 = 31.
        for (int column = 0; column < kScreenColumns; ++column)
            for (int row = 0; row < kScreenRows; ++row)
                ASSERT_EQ(set.NameTable[(column + c.dc + 32) % 32][(row + c.dr + 24) % 24], original.NameTable[column][row])
                    << column << "," << row;
        EXPECT_EQ(set.PatternTable, original.PatternTable);
        EXPECT_EQ(set.ColorTable, original.ColorTable);
        EXPECT_EQ(set.SpritePatternTable, original.SpritePatternTable);

        c.inverse(set);
        EXPECT_TRUE(set == original);
        for (int i = 0; i < c.period - 1; ++i) {
            c.scroll(set);
            ASSERT_FALSE(set == original) << "restored too early, after " << i + 1;
        }
        c.scroll(set);
        EXPECT_TRUE(set == original);
    }
}

// The result of a scroll tells whether a cell changed, not whether it ran.
TEST_F(ScreenOps, ScrollingAUniformScreenChangesNothing) {
    for (auto& column : set.NameTable) column.fill(32);
    const GraphicsSet uniform = set;
    for (auto scroll : {ScrollScreenUp, ScrollScreenDown, ScrollScreenLeft, ScrollScreenRight}) EXPECT_FALSE(scroll(set));
    EXPECT_TRUE(set == uniform);
}

// Cell (31, 23) starts as 767 modulo 256 = 255, so writing 200 is a real change.
TEST_F(ScreenOps, SetScreenCellReportsAChange) {
    EXPECT_TRUE(SetScreenCell(set, 31, 23, 200));
    EXPECT_EQ(set.NameTable[31][23], 200);
    EXPECT_FALSE(SetScreenCell(set, 31, 23, 200));
    set.NameTable[31][23] = original.NameTable[31][23];
    EXPECT_TRUE(set == original);
}
