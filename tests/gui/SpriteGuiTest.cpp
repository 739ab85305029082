/*
 * Drives the sprite editor with synthetic mouse events and button clicks, then compares the
 * session's tables with what the widgets show. The fixture opens the main window and switches to
 * the sprite panel, so each test starts on sprite 0 with an unmodified document. Input goes
 * through the widgets, while results are read from the session's sprite table and from pixels
 * grabbed off the screen. A test that writes to the table directly has to refresh the view before
 * comparing.
 */
#include "GuiTestSupport.h"

#include <vector>

#include "view/Render.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// The main window with its sprite panel shown.
class SpriteGui : public ::testing::Test {
protected:
    SpriteGui() : window(ShowMainWindow()) {
        Click(*window, "cmd_show_sprite");
        sprite = Child<SurfaceWidget>(*window, "SPRITE");
    }

    // A live reference into the session, looked up through CurrentSprite at each call: after next
    // or previous it names another sprite, so tests copy the value to keep a "before" state.
    SpritePattern& Pattern() { return window->session().set.SpritePatternTable[window->session().state.CurrentSprite]; }
    Rgb32 Color(int n) { return DisplayColor(window->session().palette, n); }
    // The colour the SPRITE widget paints at the centre of sprite pixel (row y, column x).
    Rgb32 Painted(int y, int x) { return Grab(*window, "SPRITE").pixel(8 * x + 4, 8 * y + 4); }

    std::unique_ptr<MainWindow> window;
    // Belongs to the window's widget tree, so it is usable only while window lives.
    SurfaceWidget* sprite = nullptr;
};

}  // namespace

// A sprite pixel covers 8 x 8 widget pixels. Beyond the right edge the column is held at 15 while
// the row still follows the mouse: (200, 52) gives column 25, held at 15, and row 6. Points
// between two moves are not filled in, so six events set six pixels.
TEST_F(SpriteGui, LeftDragLeavingToTheRightKeepsSettingColumn15) {
    ASSERT_TRUE(sprite->isVisible());
    Press(sprite, Qt::LeftButton, {20, 20});  // row 2, column 2
    for (QPoint at : {QPoint(100, 20), QPoint(127, 28), QPoint(140, 36), QPoint(200, 52), QPoint(400, 70)})
        Move(sprite, Qt::LeftButton, at);
    Release(sprite, Qt::LeftButton, {400, 70});
    Move(sprite, Qt::NoButton, {300, 90});  // no button held: nothing more

    SpritePattern expected{};
    // The pairs are row first, whereas SetSpritePixel takes the column first.
    for (auto [y, x] : {std::pair{2, 2}, {2, 12}, {3, 15}, {4, 15}, {6, 15}, {8, 15}}) SetSpritePixel(expected, x, y, true);
    EXPECT_EQ(Pattern(), expected);
    EXPECT_TRUE(window->session().state.Modified);
    EXPECT_EQ(Painted(6, 15), Color(15));
    ExpectViewsMatchTables(*window);
}

TEST_F(SpriteGui, BothButtonsHeldPaintNothing) {
    // Every other pixel set, so that neither a stray set nor a stray clear can go unseen.
    Pattern().fill(0x55);
    // The fill went straight into the table, so the view must be redrawn before it can match.
    Click(*window, "cmd_Refresh");
    const SpritePattern before = Pattern();
    // Steps of 3 are shorter than an 8 pixel cell, so the path skips no cell on the diagonal.
    for (int p = 0; p < 128; p += 3) Move(sprite, Qt::LeftButton | Qt::RightButton, {p, p});
    for (int p = 0; p < 128; p += 3) Move(sprite, Qt::MiddleButton, {p, 127 - p});
    for (int p = 0; p < 128; p += 3) Move(sprite, Qt::LeftButton | Qt::MiddleButton, {p, 64});
    EXPECT_EQ(Pattern(), before);
    EXPECT_FALSE(window->session().state.Modified);
    ExpectViewsMatchTables(*window);
}

TEST_F(SpriteGui, RightClickClearsWhatLeftClickSet) {
    Press(sprite, Qt::LeftButton, {70, 60});  // row 7, column 8
    Release(sprite, Qt::LeftButton, {70, 60});
    EXPECT_TRUE(SpritePixel(Pattern(), 8, 7));
    EXPECT_EQ(Painted(7, 8), Color(15));

    // Another point of the same cell: 66 / 8 = 8 and 62 / 8 = 7. The whole pattern must then be
    // empty, which also shows that no neighbour was touched.
    Press(sprite, Qt::RightButton, {66, 62});
    Release(sprite, Qt::RightButton, {66, 62});
    EXPECT_EQ(Pattern(), SpritePattern{});
    EXPECT_EQ(Painted(7, 8), Color(0));
    ExpectViewsMatchTables(*window);
}

TEST_F(SpriteGui, ViewMatchesTheTablesAfterEveryOperation) {
    // An asymmetric drawing so that every transformation shows.
    for (QPoint at : {QPoint(4, 4), QPoint(12, 4), QPoint(60, 20), QPoint(68, 20), QPoint(100, 90), QPoint(30, 120)}) {
        Press(sprite, Qt::LeftButton, at);
        Release(sprite, Qt::LeftButton, at);
    }
    ExpectViewsMatchTables(*window);
    // The order matters: sprite 0 is copied before moving to sprite 1 for the paste, and cleaned
    // only afterwards, so the copy must outlive its source.
    const std::vector<const char*> buttons = {
        "cmd_sprite_color",  "cmd_sprite_rotate", "cmd_sprite_flipx",  "cmd_sprite_flipy", "cmd2_scroll_up",
        "cmd2_scroll_down",  "cmd2_scroll_left",  "cmd2_scroll_right", "cmd_sprite_copy",  "cmd_sprite_next",
        "cmd_sprite_paste",  "cmd_sprite_color",  "cmd_sprite_previous", "cmd_sprite_clean", "cmd_sprite_next",
    };
    SpritePattern copied{};
    for (const char* name : buttons) {
        SCOPED_TRACE(name);
        if (std::string(name) == "cmd_sprite_copy") copied = Pattern();
        const SpritePattern before = Pattern();
        Click(*window, name);
        ExpectViewsMatchTables(*window);
        if (std::string(name) == "cmd_sprite_rotate") {
            // A quarter turn clockwise: the top row becomes the right column, so column 1 of row 0
            // lands in column 15 of row 1.
            SpritePattern turned{};
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) SetSpritePixel(turned, 15 - y, x, SpritePixel(before, x, y));
            EXPECT_EQ(Pattern(), turned);
        }
    }
    // Sprite 1 holds what was copied from sprite 0, which was cleared later; Color 15 -> 1 on each.
    const GraphicsSet& set = window->session().set;
    EXPECT_EQ(window->session().state.CurrentSprite, 1);
    EXPECT_EQ(set.SpritePatternTable[1], copied);
    // Without this, an empty copy would let the paste check pass with nothing pasted.
    EXPECT_NE(copied, SpritePattern{});
    EXPECT_EQ(set.SpritePatternTable[0], SpritePattern{});
    EXPECT_EQ(set.SpriteColorTable[0], 1);
    EXPECT_EQ(set.SpriteColorTable[1], 1);
}

// The number wraps within 0 to 63: previous from 0 gives 63, and two steps on give 0, then 1.
// Changing sprites does not count as an edit.
TEST_F(SpriteGui, LabelShowsTheSpriteNumber) {
    EXPECT_EQ(LabelText(*window, "NOSPRITE"), "Sprite Pattern # 0");
    Click(*window, "cmd_sprite_previous");
    EXPECT_EQ(LabelText(*window, "NOSPRITE"), "Sprite Pattern # 63");
    Click(*window, "cmd_sprite_next");
    Click(*window, "cmd_sprite_next");
    EXPECT_EQ(LabelText(*window, "NOSPRITE"), "Sprite Pattern # 1");
    EXPECT_FALSE(window->session().state.Modified);
}

TEST_F(SpriteGui, PasteIsEnabledByTheFirstCopyAndStaysEnabled) {
    auto* paste = Child<QPushButton>(*window, "cmd_sprite_paste");
    EXPECT_FALSE(paste->isEnabled());
    // The press alone sets pixel (0, 0), giving the copy something to recognise after the paste on
    // sprite 1.
    Press(sprite, Qt::LeftButton, {5, 5});
    Click(*window, "cmd_sprite_copy");
    EXPECT_TRUE(paste->isEnabled());
    Click(*window, "cmd_sprite_next");
    Click(*window, "cmd_sprite_paste");
    EXPECT_TRUE(SpritePixel(Pattern(), 0, 0));
    Click(*window, "cmd_sprite_clean");
    Click(*window, "cmd_Refresh");
    EXPECT_TRUE(paste->isEnabled());
    ExpectViewsMatchTables(*window);
}
