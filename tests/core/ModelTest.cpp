/*
 * Checks the starting state of a graphics set, the bounds of table lookups and the packing of
 * palette colours. The reset test first dirties a place in each table it checks, the shared
 * BitMask and the edit state, so that a value the reset skips shows up. The other tests build
 * their own set or palette.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/GraphicsSet.h"

using namespace tavik;

TEST(ResetGraphicsSet, GivesEveryTableItsInitialValue) {
    GraphicsSet set;
    EditState state;
    set.PatternTable[200][3] = 0x5A;
    set.ColorTable[0][0] = 0;
    set.NameTable[31][23] = 7;
    set.SpritePatternTable[63][31] = 1;
    set.SpriteColorTable[10] = 3;
    BitMask = {1, 1, 1, 1, 1, 1, 1, 1};
    state.Modified = true;
    state.CurrentCharacter = 65;
    state.CurrentSprite = 9;
    state.SelectedSwatch = 4;

    ResetGraphicsSet(set, state);

    for (int c = 0; c < kCharacters; ++c)
        for (int y = 0; y < kCharacterRows; ++y) {
            ASSERT_EQ(lepattern(set, c, y), 0);
            // 65 is 0x41: colour 4 in the high half for set bits, colour 1 in the low half for
            // clear ones.
            ASSERT_EQ(lecolor(set, c, y), 65);
        }
    for (const auto& column : set.NameTable)
        for (Byte cell : column) ASSERT_EQ(cell, 32);
    for (const auto& sprite : set.SpritePatternTable)
        for (Byte b : sprite) ASSERT_EQ(b, 0);
    for (Byte color : set.SpriteColorTable) ASSERT_EQ(color, 15);
    EXPECT_EQ(BitMask, (std::array<Byte, 8>{128, 64, 32, 16, 8, 4, 2, 1}));
    EXPECT_FALSE(state.Modified);
    // The editing position survives a reset (New and Close keep it).
    EXPECT_EQ(state.CurrentCharacter, 65);
    EXPECT_EQ(state.CurrentSprite, 9);
    EXPECT_EQ(state.SelectedSwatch, 4);
}

TEST(Queries, ReadTheTablesAndNeverOutsideThem) {
    GraphicsSet set = NewGraphicsSet();
    set.PatternTable[255][7] = 0xC3;
    set.ColorTable[255][7] = 0xF1;
    EXPECT_EQ(lepattern(set, 255, 7), 0xC3);
    EXPECT_EQ(lecolor(set, 255, 7), 0xF1);
    // Just outside each limit, and far outside: cut to a byte, 256 would become 0 and 70000 would
    // become 112, both real characters.
    for (auto [car, y] : {std::pair{256, 0}, {0, 8}, {-1, 0}, {0, -1}, {70000, 3}}) {
        EXPECT_EQ(lepattern(set, car, y), 0) << car << "," << y;
        EXPECT_EQ(lecolor(set, car, y), 0) << car << "," << y;
    }
}

// The value is red + 256 * green + 65536 * blue: dark blue gives 84 + 85 * 256 + 237 * 65536 =
// 0xED5554.
TEST(Palette, PacksRedInTheLowByte) {
    Palette palette;
    EXPECT_EQ(lepalette(palette, 0), 0x404040);
    EXPECT_EQ(lepalette(palette, 0), 4210752);
    EXPECT_EQ(lepalette(palette, 15), 0xFFFFFF);
    EXPECT_EQ(lepalette(palette, 4), 0xED5554);   // dark blue: 84, 85, 237
    EXPECT_EQ(lepalette(palette, 8), 0x5455FC);   // medium red: 252, 85, 84
    EXPECT_EQ(lepalette(palette, 16), 0);
    EXPECT_EQ(lepalette(palette, -1), 0);
    std::set<std::int32_t> distinct;
    for (int c = 0; c < 16; ++c) distinct.insert(lepalette(palette, c));
    EXPECT_EQ(distinct.size(), 16u);
}
