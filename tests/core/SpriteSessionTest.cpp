/*
 * Checks the sprite half of an editing session: painting with the mouse, choosing a sprite,
 * cycling its colour, and the copy, paste and transform actions. The tests act through the
 * session's methods, then look at the tables, the Modified flag and the drawn view. The view is
 * compared with one worked out anew from the tables, so an update that leaves it stale is found.
 * Tests that write a table directly either call RefreshAll, or leave the view behind on purpose to
 * see whether the next action redraws it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editor/EditorSession.h"
#include "view/Render.h"

using namespace tavik;

namespace {

using Action = void (EditorSession::*)();

struct NamedAction {
    const char* name;
    Action action;
};

// CycleSpriteColor is left out because the test that runs this list expects the colour table to
// stay the same. The entries run in this order on one session, so Previous undoes the selection
// made by Next.
const std::vector<NamedAction> kSpriteOperations = {
    {"Next", &EditorSession::NextSprite},          {"Previous", &EditorSession::PreviousSprite},
    {"Clear", &EditorSession::ClearSprite},        {"Copy", &EditorSession::CopySprite},
    {"Paste", &EditorSession::PasteSprite},        {"FlipX", &EditorSession::FlipSpriteX},
    {"FlipY", &EditorSession::FlipSpriteY},        {"Rotate", &EditorSession::RotateSprite},
    {"ShiftUp", &EditorSession::ShiftSpriteUp},    {"ShiftDown", &EditorSession::ShiftSpriteDown},
    {"ShiftLeft", &EditorSession::ShiftSpriteLeft}, {"ShiftRight", &EditorSession::ShiftSpriteRight},
};

// A session after its first RefreshAll, with an asymmetric drawing in sprite 0.
class SpriteSession : public ::testing::Test {
protected:
    // Sprites 0 and 1 get different colours, and the first byte of sprite 1 sets its top left
    // pixels, so showing the wrong sprite or colour can be noticed. RefreshAll comes last because
    // writing the tables does not redraw the views.
    SpriteSession() {
        for (int i = 0; i < 32; ++i) session.set.SpritePatternTable[0][i] = Byte(i * 37 + 5);
        session.set.SpritePatternTable[1][0] = 0xF0;
        session.set.SpriteColorTable[0] = 6;
        session.set.SpriteColorTable[1] = 9;
        session.RefreshAll();
    }

    // Takes one point inside the 8 by 8 block that shows a sprite pixel: column 8, row 3 is read
    // at (67, 27).
    Rgb32 Shown(int y, int x) const { return session.views.sprite.visible().pixel(8 * x + 3, 8 * y + 3); }
    Rgb32 Color(int n) const { return DisplayColor(session.palette, n); }
    // Compares the visible raster as well as the underlying image, and the caption too. It holds
    // only once the session has redrawn after the last change to the tables.
    void ExpectSpriteViewMatchesTables() const {
        const Views expected = session.ExpectedViews();
        EXPECT_TRUE(session.views.sprite.visible() == expected.sprite.visible());
        EXPECT_TRUE(session.views.sprite.image == expected.sprite.image);
        EXPECT_EQ(session.views.noSprite, expected.noSprite);
    }

    EditorSession session;
};

}  // namespace

TEST_F(SpriteSession, PaintingSetsWithLeftAndClearsWithRight) {
    session.set.SpritePatternTable[0].fill(0);
    session.RefreshAll();
    // 66 / 8 gives column 8 and 26 / 8 gives row 3, which is bit 7 of byte 16 + 3 = 19.
    session.SpriteMouse(kLeftButton, 8 * 8 + 2.0, 3 * 8 + 2.0);  // column 8, row 3
    EXPECT_TRUE(session.state.Modified);
    SpritePattern expected{};
    expected[19] = 0x80;
    EXPECT_EQ(session.set.SpritePatternTable[0], expected);
    EXPECT_EQ(Shown(3, 8), Color(6));
    ExpectSpriteViewMatchesTables();

    // Cleared so that the right click has to set the flag by itself.
    session.state.Modified = false;
    session.SpriteMouse(kRightButton, 8 * 8 + 2.0, 3 * 8 + 2.0);
    EXPECT_TRUE(session.state.Modified);
    EXPECT_FALSE(SpritePixel(session.set.SpritePatternTable[0], 8, 3));
    EXPECT_EQ(Shown(3, 8), Color(0));
    ExpectSpriteViewMatchesTables();
}

TEST_F(SpriteSession, PaintingThatChangesNothingLeavesModifiedAndTheViewAlone) {
    session.set.SpritePatternTable[0].fill(0);
    // Written without a refresh, so the view still lacks this pixel. If a click on the already set
    // pixel redrew anything, the comparison with the earlier raster would fail.
    session.set.SpritePatternTable[0][3] = 0x01;  // row 3, column 7, not yet drawn
    const Raster before = session.views.sprite.visible();
    session.SpriteMouse(kLeftButton, 7 * 8 + 4.0, 3 * 8 + 4.0);
    session.SpriteMouse(kRightButton, 2 * 8 + 4.0, 9 * 8 + 4.0);  // already clear
    EXPECT_FALSE(session.state.Modified);
    EXPECT_TRUE(session.views.sprite.visible() == before);
    EXPECT_EQ(session.set.SpritePatternTable[0][3], 0x01);
}

TEST_F(SpriteSession, OnlyExactlyOneOfLeftOrRightPaints) {
    session.set.SpritePatternTable[0].fill(0x0F);  // both set and clear pixels under the pointer sweep
    session.RefreshAll();
    const SpritePattern before = session.set.SpritePatternTable[0];
    // These are the button values from 0 to 7 other than 1 and 2. The sweep runs down the
    // diagonal, where 0x0F leaves columns 0 to 3 and 8 to 11 clear and the others set, so both a
    // stray paint and a stray erase would alter the pattern.
    for (unsigned buttons : {0u, 3u, 4u, 5u, 6u, 7u})
        for (double x = 0; x < 128; x += 8) session.SpriteMouse(buttons, x, x);
    EXPECT_EQ(session.set.SpritePatternTable[0], before);
    EXPECT_FALSE(session.state.Modified);
}

TEST_F(SpriteSession, PointerBeyondTheEdgePaintsTheNearestEdgeCell) {
    session.set.SpritePatternTable[0].fill(0);
    session.RefreshAll();
    // Column 300 / 8 is held at 15, and 20 / 8 gives row 2. In the next call -40 is held at column
    // 0 and 130 at row 15.
    session.SpriteMouse(kLeftButton, 300.0, 20.0);   // right of the surface, row 2
    session.SpriteMouse(kLeftButton, -40.0, 130.0);  // below-left
    session.SpriteMouse(kLeftButton, 63.5, 7.5);     // rounds to 64 and 8: column 8, row 1
    SpritePattern expected{};
    SetSpritePixel(expected, 15, 2, true);
    SetSpritePixel(expected, 0, 15, true);
    SetSpritePixel(expected, 8, 1, true);
    EXPECT_EQ(session.set.SpritePatternTable[0], expected);
    ExpectSpriteViewMatchesTables();
}

TEST_F(SpriteSession, NextAndPreviousWrapAndRedrawOnlyTheSpriteView) {
    EXPECT_EQ(session.views.noSprite, "Sprite Pattern # 0");
    // A full copy of the views, against which the three others are compared at the end.
    const Views before = session.views;
    session.PreviousSprite();
    EXPECT_EQ(session.state.CurrentSprite, 63);
    EXPECT_EQ(session.views.noSprite, "Sprite Pattern # 63");
    ExpectSpriteViewMatchesTables();
    session.NextSprite();
    EXPECT_EQ(session.state.CurrentSprite, 0);
    EXPECT_EQ(session.views.noSprite, "Sprite Pattern # 0");
    session.NextSprite();
    EXPECT_EQ(session.views.noSprite, "Sprite Pattern # 1");
    // Sprite 1 starts with 0xF0 and has colour 9, so its top left pixel must show that colour.
    EXPECT_EQ(Shown(0, 0), Color(9));
    ExpectSpriteViewMatchesTables();
    EXPECT_FALSE(session.state.Modified);
    EXPECT_TRUE(session.views.ecran.visible() == before.ecran.visible());
    EXPECT_TRUE(session.views.pattern.visible() == before.pattern.visible());
    EXPECT_TRUE(session.views.caractere.visible() == before.caractere.visible());
}

TEST_F(SpriteSession, ColorCyclesAndBringsAnyByteIntoRange) {
    const std::vector<std::pair<int, int>> cases = {{15, 1}, {0, 1}, {1, 2}, {0x93, 4}, {0xFF, 1}};
    for (auto [from, to] : cases) {
        // The byte is written without a refresh, so CycleSpriteColor has to bring the view up to
        // date itself. 0x93 counts as 3 and becomes 4.
        session.set.SpriteColorTable[0] = Byte(from);
        session.state.Modified = false;
        session.CycleSpriteColor();
        EXPECT_EQ(session.set.SpriteColorTable[0], to) << from;
        EXPECT_TRUE(session.state.Modified);
        ExpectSpriteViewMatchesTables();
    }
}

TEST_F(SpriteSession, ColourAboveFifteenIsShownAsItsLowFourBits) {
    session.set.SpritePatternTable[0].fill(0);
    session.set.SpritePatternTable[0][0] = 0xFF;  // a full half-row
    session.set.SpritePatternTable[0][17] = 0x40;  // row 1, column 9
    session.set.SpriteColorTable[0] = 0x93;
    session.RefreshAll();
    EXPECT_EQ(Shown(0, 0), Color(3));
    EXPECT_EQ(Shown(0, 7), Color(3));
    EXPECT_EQ(Shown(1, 9), Color(3));
    EXPECT_EQ(Shown(1, 8), Color(0));
    // Painting uses the same colour as the full redraw.
    session.SpriteMouse(kLeftButton, 100.0, 100.0);
    // 100 / 8 is 12.5, so the click paints row 12, column 12.
    EXPECT_EQ(Shown(12, 12), Color(3));
    ExpectSpriteViewMatchesTables();
}

TEST_F(SpriteSession, ClearEmptiesThePatternAndKeepsTheColour) {
    session.ClearSprite();
    EXPECT_EQ(session.set.SpritePatternTable[0], SpritePattern{});
    EXPECT_EQ(session.set.SpriteColorTable[0], 6);
    EXPECT_TRUE(session.state.Modified);
    ExpectSpriteViewMatchesTables();
    // Painting on the emptied sprite shows that the old colour, 6, is still in use.
    session.SpriteMouse(kLeftButton, 4.0, 4.0);
    EXPECT_EQ(Shown(0, 0), Color(6));
}

TEST_F(SpriteSession, PasteCopiesThePatternOnlyAndIsEnabledByTheFirstCopy) {
    EXPECT_FALSE(session.pasteSpriteEnabled);
    const SpritePattern target = session.set.SpritePatternTable[1];
    session.NextSprite();
    // Sprite 1 is selected and differs from sprite 0, so a paste that went through would be seen
    // in the table.
    session.PasteSprite();  // nothing copied yet: the disabled button does nothing
    EXPECT_EQ(session.set.SpritePatternTable[1], target);
    EXPECT_FALSE(session.state.Modified);

    session.PreviousSprite();
    session.CopySprite();
    EXPECT_TRUE(session.pasteSpriteEnabled);
    EXPECT_FALSE(session.state.Modified);
    session.NextSprite();
    session.PasteSprite();
    EXPECT_EQ(session.set.SpritePatternTable[1], session.set.SpritePatternTable[0]);
    EXPECT_EQ(session.set.SpriteColorTable[1], 9);
    EXPECT_TRUE(session.state.Modified);
    ExpectSpriteViewMatchesTables();

    // The buffer outlives the document: after a reset it still pastes the copied pattern.
    const SpritePattern copied = session.set.SpritePatternTable[0];
    // The selection is expected to remain on sprite 1, since the paste after the reset is looked
    // for there.
    ResetGraphicsSet(session.set, session.state);
    session.PasteSprite();
    EXPECT_TRUE(session.pasteSpriteEnabled);
    EXPECT_EQ(session.set.SpritePatternTable[1], copied);
}

// Row y has pixels in columns y % 8 and 15 - y % 8, a mirrored pair: row 12 has columns 4 and 11.
// FlipSpriteX sets Modified only when a byte changes, so this flip leaves it clear.
TEST_F(SpriteSession, FlipXOfASymmetricSpriteLeavesModifiedClear) {
    SpritePattern& sprite = session.set.SpritePatternTable[0];
    sprite.fill(0);
    for (int y = 0; y < 16; ++y) {
        SetSpritePixel(sprite, y % 8, y, true);
        SetSpritePixel(sprite, 15 - y % 8, y, true);
    }
    session.RefreshAll();
    session.FlipSpriteX();
    EXPECT_FALSE(session.state.Modified);
    ExpectSpriteViewMatchesTables();

    // Column 12 of this row is clear, so the extra pixel breaks the symmetry. It goes straight
    // into the table, and the flip has to draw it in its new place.
    SetSpritePixel(sprite, 3, 12, true);
    session.FlipSpriteX();
    EXPECT_TRUE(session.state.Modified);
    ExpectSpriteViewMatchesTables();
}

// Unlike FlipSpriteX, these actions set the flag even when the pattern comes out the same, which
// the blank sprite guarantees.
TEST_F(SpriteSession, FlipYRotateAndShiftsAlwaysSetModified) {
    for (Action action : {&EditorSession::FlipSpriteY, &EditorSession::RotateSprite, &EditorSession::ShiftSpriteUp,
                          &EditorSession::ShiftSpriteDown, &EditorSession::ShiftSpriteLeft, &EditorSession::ShiftSpriteRight}) {
        session.set.SpritePatternTable[0].fill(0);  // unchanged by every one of them
        session.state.Modified = false;
        (session.*action)();
        EXPECT_TRUE(session.state.Modified);
    }
}

TEST_F(SpriteSession, EveryOperationRedrawsOnlyTheSpriteViewAndKeepsTheColours) {
    // Without an earlier copy the Paste entry would do nothing.
    session.CopySprite();
    // Bytes above fifteen must survive as stored: folding this one to 3 would show in the
    // comparison of the colour table.
    session.set.SpriteColorTable[63] = 0x93;
    for (const NamedAction& op : kSpriteOperations) {
        const auto colours = session.set.SpriteColorTable;
        const Views before = session.views;
        (session.*op.action)();
        EXPECT_EQ(session.set.SpriteColorTable, colours) << op.name;
        ExpectSpriteViewMatchesTables();
        EXPECT_TRUE(session.views.ecran.visible() == before.ecran.visible()) << op.name;
        EXPECT_TRUE(session.views.pattern.visible() == before.pattern.visible()) << op.name;
        EXPECT_TRUE(session.views.caractere.visible() == before.caractere.visible()) << op.name;
    }
}
