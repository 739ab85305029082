/*
 * Drives an editor session through its mouse and command calls and checks the tables, the Modified
 * flag, the labels and the drawn views that result. The fixture starts each test with a drawn
 * session that accepts stamps. Tests that write straight into the tables call RefreshAll when they
 * go on to compare pictures, because such writes bypass the session's own drawing. Edits made
 * through the session patch the views in place, and comparing them with freshly built views shows
 * whether a patch missed something.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "editor/EditorSession.h"
#include "view/Render.h"

using namespace tavik;

namespace {

const Palette kPalette;
Rgb32 Color(int n) { return DisplayColor(kPalette, n); }
// A colour used as a stain on the images: if it is still there after an edit, that spot was not
// redrawn.
constexpr Rgb32 kMarker = MakeRgb32(1, 2, 3);

// A session as the user first sees it: everything drawn, placement allowed.
class EditingSession : public ::testing::Test {
protected:
    // Also called by hand after a test replaces the session. MouseInputReady must be set here, as
    // a press on the screen stamps nothing while it is false.
    void SetUp() override {
        s.RefreshAll();
        s.state.MouseInputReady = true;
    }
    // The views equal what a fresh RefreshAll would draw: images and outline.
    void ExpectViewsMatchTables() const {
        const Views expected = s.ExpectedViews();
        // The first element names the tuple type and the braced ones after it take the same type.
        // The tuples hold pointers, so no image is copied.
        for (auto [name, a, e] : {std::tuple{"ECRAN", &s.views.ecran, &expected.ecran}, {"PATTERN", &s.views.pattern, &expected.pattern},
                                  {"CARACTERE", &s.views.caractere, &expected.caractere}}) {
            EXPECT_TRUE(a->image == e->image) << name;
            EXPECT_TRUE(a->outline == e->outline) << name << " outline";
            // What the user sees is the image with the outline on top, so this also covers how the
            // two are combined.
            EXPECT_TRUE(a->visible() == e->visible()) << name << " as seen";
        }
        EXPECT_EQ(s.views.swatch, expected.swatch);
        EXPECT_EQ(s.views.noCaractere, expected.noCaractere);
    }
    EditorSession s;
};

}  // namespace

// Each action's Modified rule, and the views never drift from the tables.
TEST_F(EditingSession, ModifiedRulesAndRedraws) {
    // The setup runs before Modified is cleared, so the flag judged afterwards comes from the
    // action alone.
    struct Case {
        const char* name;
        std::function<void(EditorSession&)> setup, action;
        bool modified;
    };
    // Changes character 32, the one current in a new session. Row 0 is 0xF0, so its left pixel is
    // set and its right pixel is clear, which the paint and erase cases rely on. Its colour byte
    // is also 0xF0, foreground 15, so choosing colour 4 is a real change. The lone 7 on the screen
    // gives the scrolls something to move.
    auto asymmetric = [](EditorSession& e) {
        e.set.PatternTable[32] = {0xF0, 0x01, 0x22, 0x14, 0x0F, 0x30, 0x41, 0x03};
        for (int r = 0; r < 8; ++r) e.set.ColorTable[32][r] = Byte(0x10 * (15 - r) + r);
        e.set.NameTable[4][5] = 7;
        e.RefreshAll();
    };
    auto symmetricTopBottom = [](EditorSession& e) {
        e.set.PatternTable[32] = {0x18, 0x24, 0x42, 0x81, 0x81, 0x42, 0x24, 0x18};
        e.RefreshAll();
    };
    auto none = [](EditorSession&) {};
    // Modified does not simply mean that bytes changed. Clearing or shifting an empty character,
    // flipping a symmetric one top to bottom and recolouring all rows to the colour they have
    // still set it. FlipX on an empty character, a stamp of the same character and a single row's
    // unchanged colour do not.
    const Case cases[] = {
        {"FlipX empty", none, [](EditorSession& e) { e.FlipCharacterX(); }, false},
        {"FlipX asymmetric", asymmetric, [](EditorSession& e) { e.FlipCharacterX(); }, true},
        {"FlipY symmetric", symmetricTopBottom, [](EditorSession& e) { e.FlipCharacterY(); }, true},
        {"FlipY asymmetric", asymmetric, [](EditorSession& e) { e.FlipCharacterY(); }, true},
        {"Clear", asymmetric, [](EditorSession& e) { e.ClearCharacter(); }, true},
        {"Clear empty", none, [](EditorSession& e) { e.ClearCharacter(); }, true},
        {"Shift up empty", none, [](EditorSession& e) { e.ShiftCharacterUp(); }, true},
        {"Shift down", asymmetric, [](EditorSession& e) { e.ShiftCharacterDown(); }, true},
        {"Shift left", asymmetric, [](EditorSession& e) { e.ShiftCharacterLeft(); }, true},
        {"Shift right", asymmetric, [](EditorSession& e) { e.ShiftCharacterRight(); }, true},
        {"Copy character", asymmetric, [](EditorSession& e) { e.CopyCharacter(); }, false},
        {"Paste character", asymmetric,
         [](EditorSession& e) {
             // Picks character 0 between copy and paste, so that the paste lands on a different
             // character from the one copied.
             e.CopyCharacter();
             e.PatternMouse(kLeftButton, 0, 0);
             e.PasteCharacter();
         },
         true},
        {"Copy table", asymmetric, [](EditorSession& e) { e.CopyPatternTable(); }, false},
        {"Paste table", asymmetric, [](EditorSession& e) { e.PastePatternTable(); }, true},
        {"Clear table", asymmetric, [](EditorSession& e) { e.ClearPatternTable(); }, true},
        {"Scroll up new screen", none, [](EditorSession& e) { e.ScrollScreenUp(); }, true},
        {"Scroll down", asymmetric, [](EditorSession& e) { e.ScrollScreenDown(); }, true},
        {"Scroll left", asymmetric, [](EditorSession& e) { e.ScrollScreenLeft(); }, true},
        {"Scroll right", asymmetric, [](EditorSession& e) { e.ScrollScreenRight(); }, true},
        {"Stamp same character", none, [](EditorSession& e) { e.ScreenMouseDown(kLeftButton, 10, 10); }, false},
        {"Stamp with right button", none,
         [](EditorSession& e) {
             // The position (40, 20) is column 2, row 1 of the pattern table, character 2 * 8 + 1
             // = 17. It differs from the 32 in the screen cell, so the stamp is a real change.
             e.PatternMouse(kLeftButton, 40, 20);
             e.ScreenMouseDown(kRightButton, 10, 10);
         },
         true},
        {"Stamp while input held off", none,
         [](EditorSession& e) {
             // Character 17 would change the cell, so an unset Modified shows that the press was
             // held off and not merely without effect.
             e.PatternMouse(kLeftButton, 40, 20);
             e.state.MouseInputReady = false;
             e.ScreenMouseDown(kLeftButton, 10, 10);
         },
         false},
        {"Pick a character", asymmetric, [](EditorSession& e) { e.PatternMouse(kLeftButton, 16, 16); }, false},
        {"Paint a clear pixel", asymmetric, [](EditorSession& e) { e.CharacterMouse(kLeftButton, 79, 0); }, true},
        {"Paint a set pixel", asymmetric, [](EditorSession& e) { e.CharacterMouse(kLeftButton, 0, 0); }, false},
        {"Erase a set pixel", asymmetric, [](EditorSession& e) { e.CharacterMouse(kRightButton, 0, 0); }, true},
        {"Erase a clear pixel", asymmetric, [](EditorSession& e) { e.CharacterMouse(kRightButton, 79, 0); }, false},
        {"Paint with both buttons", asymmetric,
         [](EditorSession& e) { e.CharacterMouse(kLeftButton | kRightButton, 79, 0); }, false},
        {"Paint with the middle button", asymmetric, [](EditorSession& e) { e.CharacterMouse(kMiddleButton, 79, 0); }, false},
        {"Row colour unchanged", none, [](EditorSession& e) { e.ChooseColor(45); }, false},  // row 0 foreground is 4
        {"Row colour changed", asymmetric, [](EditorSession& e) { e.ChooseColor(45); }, true},
        {"All rows, same colour", none,
         [](EditorSession& e) {
             // Swatch 17 stands for the foregrounds of all eight rows. Position 40 is colour 40 /
             // 10 = 4, which they already have.
             e.SelectSwatch(17);
             e.ChooseColor(40);
         },
         true},
        {"All backgrounds", asymmetric,
         [](EditorSession& e) {
             e.SelectSwatch(16);
             e.ChooseColor(140);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session per case keeps the selection, copied data and tables of one case out of
        // the next.
        s = EditorSession();
        SetUp();
        c.setup(s);
        s.state.Modified = false;
        c.action(s);
        EXPECT_EQ(s.state.Modified, c.modified);
        // Runs for the unmodified cases too, so an action that leaves the flag alone must still
        // leave correct views.
        ExpectViewsMatchTables();
    }
}

TEST_F(EditingSession, CursorLabelsFollowThePointerInsideTheScreenOnly) {
    // The name table is indexed by column, then row. No refresh is needed, as the label takes the
    // character from the table and not from the picture.
    s.set.NameTable[31][23] = 65;
    // Holding input off stops stamps, but the labels must go on following the pointer.
    s.state.MouseInputReady = false;
    s.ScreenMouseMove(kNoButton, 255, 191);
    EXPECT_EQ(s.views.laCoorX, "X=31");
    EXPECT_EQ(s.views.laCoorY, "Y=23");
    EXPECT_EQ(s.views.laCarac, "C=65 (0x41)");
    // One step past each edge of the 256 x 192 screen: the labels keep the last cell inside.
    for (auto [x, y] : {std::pair{256, 0}, {0, 192}, {-1, 5}, {5, -1}}) {
        s.ScreenMouseMove(kLeftButton, x, y);
        EXPECT_EQ(s.views.laCoorX, "X=31");
        EXPECT_EQ(s.views.laCoorY, "Y=23");
    }
    s.ScreenMouseMove(kNoButton, 8, 0);
    EXPECT_EQ(s.views.laCoorX, "X=1");
    EXPECT_EQ(s.views.laCarac, "C=32 (0x20)");
}

// LACARAC names what the cell it reports holds after a stamp: a press where
// the pointer rests and a drag onto the cell; a stamp of another cell leaves
// it alone.
TEST_F(EditingSession, CursorCharacterLabelFollowsAStampOfItsCell) {
    s.PatternMouse(kLeftButton, 16, 16);  // character 9
    // Moves to cell (2, 2), since 20 / 8 = 2, so the press that follows hits the cell the labels
    // already report.
    s.ScreenMouseMove(kNoButton, 20, 20);
    ASSERT_EQ(s.views.laCarac, "C=32 (0x20)");
    s.ScreenMouseDown(kLeftButton, 20, 20);
    EXPECT_EQ(s.views.laCarac, "C=9 (0x09)");
    s.PatternMouse(kLeftButton, 16, 32);  // character 10
    s.ScreenMouseMove(kLeftButton, 40, 20);
    EXPECT_EQ(s.views.laCoorX, "X=5");
    EXPECT_EQ(s.views.laCarac, "C=10 (0x0A)");
    s.ScreenMouseDown(kLeftButton, 0, 0);
    EXPECT_EQ(s.views.laCarac, "C=10 (0x0A)");
}

TEST_F(EditingSession, ScreenDragStampsEachReportedCellAndPressesClamp) {
    s.PatternMouse(kLeftButton, 16, 16);  // character 9
    s.ScreenMouseMove(kLeftButton, 0, 0);
    // Pixel 30 is column 30 / 8 = 3. Cells between two reported positions are not filled in.
    s.ScreenMouseMove(kLeftButton, 30, 0);  // skips columns 1 and 2
    s.ScreenMouseMove(kNoButton, 60, 0);    // a plain move stamps nothing
    s.ScreenMouseMove(kLeftButton, 300, 0);  // outside: ignored
    s.ScreenMouseDown(kMiddleButton, 300, -40);  // a press clamps to the edge
    EXPECT_EQ(s.set.NameTable[0][0], 9);
    EXPECT_EQ(s.set.NameTable[1][0], 32);
    EXPECT_EQ(s.set.NameTable[2][0], 32);
    EXPECT_EQ(s.set.NameTable[3][0], 9);
    EXPECT_EQ(s.set.NameTable[7][0], 32);
    EXPECT_EQ(s.set.NameTable[31][0], 9);
    ExpectViewsMatchTables();
}

TEST_F(EditingSession, EditsPatchInPlaceAndNoOpsDrawNothing) {
    // Markers in places no single edit may redraw.
    auto mark = [&] {
        // This lies in screen cell (12, 12), and the pattern-table mark lies in character 18 * 8 +
        // 6 = 150. The edits below touch neither.
        s.views.ecran.image.setPixel(100, 100, kMarker);
        s.views.pattern.image.setPixel(300, 100, kMarker);
    };
    auto marked = [&] { return s.views.ecran.image.pixel(100, 100) == kMarker && s.views.pattern.image.pixel(300, 100) == kMarker; };

    s.PatternMouse(kLeftButton, 16, 16);
    mark();
    s.ScreenMouseDown(kLeftButton, 0, 0);
    EXPECT_EQ(s.views.ecran.visible().pixel(100, 100), kMarker) << "a placement redraws one cell, not the whole screen";
    s.CharacterMouse(kLeftButton, 35, 35);
    EXPECT_TRUE(marked()) << "a pixel edit redraws nothing but its own squares";

    // The copy is taken with the marks in place, so a full redraw would show up as a difference
    // from it.
    const Views before = s.views;
    // From here on each call repeats a state already reached: the cell holds 9, the pixel is set,
    // the erased one is clear and character 9 is current.
    s.ScreenMouseDown(kLeftButton, 0, 0);
    s.CharacterMouse(kLeftButton, 35, 35);
    s.CharacterMouse(kRightButton, 5, 5);
    s.PatternMouse(kLeftButton, 16, 16);
    s.ChooseColor(45);  // row 0 foreground is already colour 4
    s.CopyCharacter();
    s.CopyPatternTable();
    EXPECT_TRUE(s.views.ecran.visible() == before.ecran.visible() && s.views.pattern.visible() == before.pattern.visible() &&
                s.views.caractere.visible() == before.caractere.visible());
    EXPECT_TRUE(marked());
}

TEST_F(EditingSession, PickingMovesOutlineEditorAndLabel) {
    s.set.PatternTable[9] = {0xFF, 0, 0, 0, 0, 0, 0, 0x81};
    s.RefreshAll();
    s.PatternMouse(kLeftButton, 20, 30);
    EXPECT_EQ(s.state.CurrentCharacter, 9);
    EXPECT_EQ(s.views.noCaractere, "9 (0x09)");
    EXPECT_EQ(s.views.pattern.visible().pixel(16, 16), kSelectionOutlineColor);
    EXPECT_EQ(s.views.pattern.visible().pixel(31, 31), kSelectionOutlineColor);
    EXPECT_NE(s.views.pattern.visible().pixel(32, 0), kSelectionOutlineColor) << "the old outline is gone";
    ExpectViewsMatchTables();

    struct Case {
        int x, y, expected;
    };
    // Characters run down the columns, eight to a column, and positions clamp to the table. For
    // example (600, 40) becomes column 31, row 2, giving 31 * 8 + 2 = 250, and (-1, 200) becomes
    // column 0, row 7, giving 7.
    const Case cases[] = {{600, 40, 250}, {-50, -50, 0}, {511, 127, 255}, {-1, 200, 7}, {100, 0, 48}};
    for (const Case& c : cases) {
        s.PatternMouse(kLeftButton, c.x, c.y);
        EXPECT_EQ(s.state.CurrentCharacter, c.expected) << c.x << "," << c.y;
    }
    // Without a button the position of character 9 is ignored, and the last pick, 48, stays.
    s.PatternMouse(kNoButton, 20, 30);
    EXPECT_EQ(s.state.CurrentCharacter, 48);
    ExpectViewsMatchTables();
    EXPECT_FALSE(s.state.Modified);
}

TEST_F(EditingSession, PaintingPatchesEveryViewOfTheCharacter) {
    s.PatternMouse(kLeftButton, 16, 16);  // character 9
    s.ScreenMouseDown(kLeftButton, 8, 8);
    // The last pixel of the screen falls in cell (31, 23), whose top left pixel is (248, 184),
    // checked below.
    s.ScreenMouseDown(kLeftButton, 255, 191);
    s.CharacterMouse(kLeftButton, 0, 0);
    // The pattern-table square at (16, 16) is painted; the outline stays on top.
    EXPECT_EQ(s.views.pattern.image.pixel(16, 16), Color(4));
    // A character pixel is a 2 x 2 square here, and the one-pixel outline hides its edge, so (17,
    // 17) is the part of the square that stays visible.
    EXPECT_EQ(s.views.pattern.visible().pixel(17, 17), Color(4));
    EXPECT_EQ(s.views.pattern.visible().pixel(16, 16), kSelectionOutlineColor);
    EXPECT_EQ(s.views.caractere.visible().pixel(9, 9), Color(4));
    EXPECT_EQ(s.views.ecran.visible().pixel(8, 8), Color(4));
    EXPECT_EQ(s.views.ecran.visible().pixel(248, 184), Color(4));
    EXPECT_EQ(s.views.ecran.visible().pixel(0, 0), Color(1));
    ExpectViewsMatchTables();

    // Beyond the editor's edge the nearest edge pixel is used.
    s.CharacterMouse(kLeftButton, 500, -30);
    // The position clamps to pixel 7 of row 0, the lowest bit, which joins the 0x80 painted
    // before.
    EXPECT_EQ(s.set.PatternTable[9][0], 0x81);
    s.CharacterMouse(kRightButton, -5, 0);
    EXPECT_EQ(s.set.PatternTable[9][0], 0x01);
    ExpectViewsMatchTables();
}

TEST_F(EditingSession, ChoosingColours) {
    // Even swatches are backgrounds and odd ones foregrounds, so row 2 has 4 and 5.
    s.SelectSwatch(5);  // foreground of row 2
    s.ChooseColor(155);
    EXPECT_EQ(s.set.ColorTable[32][2], 0xF1);
    EXPECT_EQ(s.views.swatch[5], Color(15));
    s.state.Modified = false;
    s.ChooseColor(150);
    EXPECT_FALSE(s.state.Modified);

    s.SelectSwatch(16);
    s.ChooseColor(140);
    // The high half of a colour byte is the foreground and the low half the background. Row 2 goes
    // from 0xF1 to 0xFE and the others from 0x41 to 0x4E, so the foregrounds survive.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(s.set.ColorTable[32][r], r == 2 ? 0xFE : 0x4E) << r;
    ExpectViewsMatchTables();

    // The picker's position is clamped to its 16 colours.
    s.SelectSwatch(0);
    s.ChooseColor(-20);
    EXPECT_EQ(s.set.ColorTable[32][0], 0x40);
    s.ChooseColor(4000);
    EXPECT_EQ(s.set.ColorTable[32][0], 0x4F);
    EXPECT_EQ(s.state.SelectedSwatch, 0);
}

TEST_F(EditingSession, CopyEnablesItsPasteAndPasteTargetsTheCurrentCharacter) {
    // Turned off by hand so that the checks below can tell which copy turns it on.
    s.pastePatternEnabled = false;
    s.set.PatternTable[65] = {1, 2, 3, 4, 5, 6, 7, 8};
    s.set.ColorTable[65].fill(0x2D);
    s.PatternMouse(kLeftButton, 16 * 8, 16);  // character 65
    s.CopyCharacter();
    EXPECT_TRUE(s.pasteCharacterEnabled);
    EXPECT_FALSE(s.pastePatternEnabled);
    s.PatternMouse(kLeftButton, 16 * 8, 32);  // character 66
    s.PasteCharacter();
    EXPECT_EQ(s.set.PatternTable[66], s.set.PatternTable[65]);
    EXPECT_EQ(s.set.ColorTable[66], s.set.ColorTable[65]);
    s.CopyPatternTable();
    EXPECT_TRUE(s.pastePatternEnabled);
}

TEST_F(EditingSession, ClearShowsEachRowInItsOwnBackground) {
    s.set.PatternTable[32].fill(0xFF);
    // Gives the rows backgrounds 2 to 9, so a row drawn in a neighbour's colour is noticed.
    for (int r = 0; r < 8; ++r) s.set.ColorTable[32][r] = Byte(0xF0 | (r + 2));
    s.RefreshAll();
    s.ClearCharacter();
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(s.views.caractere.visible().pixel(40, 10 * r + 5), Color(r + 2));
        // Each row is two pixels high here. The lower one is read, clear of the outline along the
        // top of row 0, except in row 7, where the lower one lies under the outline.
        EXPECT_EQ(s.views.pattern.visible().pixel(PatternCellX(32) + 8, PatternCellY(32) + 2 * r + (r == 7 ? 0 : 1)), Color(r + 2));
        // Pixel (100, 96) is the top of cell (12, 12), which holds character 32 in a new screen.
        EXPECT_EQ(s.views.ecran.visible().pixel(100, 96 + r), Color(r + 2));
    }
    ExpectViewsMatchTables();
}
