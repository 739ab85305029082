// Every button and bar of the main window, clicked with the mouse on a random
// graphics set, against the table operation it stands for applied by hand to
// a copy. A button wired to the wrong operation, or to none, fails its case.
#include <ostream>
#include <random>
#include <string>

#include "GuiTestSupport.h"
#include "editor/CharacterOps.h"
#include "editor/ScreenOps.h"
#include "editor/SpriteOps.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// What the window should hold after the click.
struct Expected {
    GraphicsSet set;
    EditState state;
    bool spritePanelShown = true;
    bool pasteCharacter = false, pastePattern = false, pasteSprite = false;  // the Paste buttons' enabled state
    CharacterClipboard characterClipboard;
    PatternTableClipboard patternClipboard;
    SpriteClipboard spriteClipboard{};
};

// One row of the table below. The button's object name also serves as the test's name, so it must
// be unique and hold only letters, digits and underscores.
struct ButtonCase {
    const char* button;
    // A plain function pointer, so the lambdas in the table cannot capture: all they work on has
    // to come in through the Expected argument.
    void (*expect)(Expected&);  // the table operation the click stands for
    // Clicks before the one under test, each mirrored in the expectation.
    void (*prepare)(MainWindow&, Expected&) = nullptr;
    // False for the case that opens the panel. If the panel were already shown, a Show button
    // wired to nothing would pass.
    bool startWithSpritePanel = true;
};

// GoogleTest finds this overload by its name and prints the button for a case, instead of the raw
// bytes of the struct.
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.button; }

// Takes the generator by reference, so each table continues the sequence where the last one
// stopped. The same seed and the same fill order therefore give the same set on every run.
void FillRandom(GraphicsSet& set, std::mt19937& random) {
    auto fill = [&](auto& table) {
        for (auto& entry : table)
            for (Byte& b : entry) b = Byte(random());
    };
    // These four tables hold entries of several bytes each. The sprite colours are a flat row of
    // single bytes, which the nested loop of the lambda cannot walk, so they get their own loop.
    fill(set.PatternTable);
    fill(set.ColorTable);
    fill(set.NameTable);
    fill(set.SpritePatternTable);
    for (Byte& b : set.SpriteColorTable) b = Byte(random());
}

// Looks the sprite up at the moment of the call. A case that changes CurrentSprite gets another
// entry from the next call on.
SpritePattern& Sprite(Expected& e) { return e.set.SpritePatternTable[e.state.CurrentSprite]; }

// Clicks the middle of a character's cell. The table is laid out in cells of 16 pixels, eight to a
// column, running down first: character 200 is column 25, row 0, so the click lands at (408, 8).
void PickCharacter(MainWindow& window, int n) {
    auto* pattern = Child(window, "PATTERN");
    const QPoint at(16 * (n / 8) + 8, 16 * (n % 8) + 8);
    Press(pattern, Qt::LeftButton, at);
    Release(pattern, Qt::LeftButton, at);
}

// Index of the first entry that differs, or "" when the tables are equal.
template <typename Table>
std::string FirstDifference(const Table& actual, const Table& expected) {
    for (std::size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i]) return "entry " + std::to_string(i);
    return "";
}

// The second member of a row applies the operation to the expectation only, never to the window.
// Where a third is given, it acts on the window and on the expectation in step, so that both are
// equal again before the click under test.
const ButtonCase kButtons[] = {
    // Screen scrolling bars.
    {"cmd_scroll_up", [](Expected& e) { ScrollScreenUp(e.set); e.state.Modified = true; }},
    {"cmd_scroll_down", [](Expected& e) { ScrollScreenDown(e.set); e.state.Modified = true; }},
    {"cmd_scroll_left", [](Expected& e) { ScrollScreenLeft(e.set); e.state.Modified = true; }},
    {"cmd_scroll_right", [](Expected& e) { ScrollScreenRight(e.set); e.state.Modified = true; }},

    // Pattern-table buttons.
    {"cmd_copy_pattern", [](Expected& e) { CopyPatternTable(e.set, e.patternClipboard); e.pastePattern = true; }},
    {"cmd_paste_pattern", [](Expected& e) { PastePatternTable(e.set, e.patternClipboard); e.state.Modified = true; },
     [](MainWindow& window, Expected& e) {
         // The Paste button has to be enabled before the test clicks it, so a copy comes first. It
         // must also come before the tables are replaced below, or the paste would write back what
         // is already there and prove nothing.
         Click(window, "cmd_copy_pattern");
         CopyPatternTable(e.set, e.patternClipboard);
         e.pastePattern = true;
         // Other pattern and colour tables, as after loading another file.
         std::mt19937 random(7);
         GraphicsSet other;
         FillRandom(other, random);
         // Both sides get the same new tables, so a later difference can only come from the paste.
         // The name table and the sprites of the other set are left out.
         for (GraphicsSet* set : {&window.session().set, &e.set}) {
             set->PatternTable = other.PatternTable;
             set->ColorTable = other.ColorTable;
         }
         // The tables were written directly, without a click that would update the window, so the
         // views are redrawn by hand.
         window.session().RefreshAll();
         window.syncViews();
     }},
    {"cmd_clear_pattern", [](Expected& e) { ClearPatternTable(e.set); e.state.Modified = true; }},

    // Character shift bars and buttons.
    {"cmd3_scroll_up", [](Expected& e) { ShiftCharacterUp(e.set, e.state.CurrentCharacter); e.state.Modified = true; }},
    {"cmd3_scroll_down", [](Expected& e) { ShiftCharacterDown(e.set, e.state.CurrentCharacter); e.state.Modified = true; }},
    {"cmd3_scroll_left", [](Expected& e) { ShiftCharacterLeft(e.set, e.state.CurrentCharacter); e.state.Modified = true; }},
    {"cmd3_scroll_right", [](Expected& e) { ShiftCharacterRight(e.set, e.state.CurrentCharacter); e.state.Modified = true; }},
    {"cmd_copy_car",
     [](Expected& e) { CopyCharacter(e.set, e.state.CurrentCharacter, e.characterClipboard); e.pasteCharacter = true; }},
    {"cmd_paste_car",
     [](Expected& e) { PasteCharacter(e.set, e.state.CurrentCharacter, e.characterClipboard); e.state.Modified = true; },
     [](MainWindow& window, Expected& e) {
         // Copies character 167, the one SetUp selects, and then moves to 200. Pasting over the
         // source itself would leave the tables unchanged and hide a paste that does nothing.
         Click(window, "cmd_copy_car");
         CopyCharacter(e.set, e.state.CurrentCharacter, e.characterClipboard);
         e.pasteCharacter = true;
         PickCharacter(window, 200);
         e.state.CurrentCharacter = 200;
     }},
    {"cmd_clear_car", [](Expected& e) { ClearCharacter(e.set, e.state.CurrentCharacter); e.state.Modified = true; }},
    {"cmd_carac_flipx", [](Expected& e) { FlipCharacterX(e.set, e.state.CurrentCharacter); e.state.Modified = true; }},
    {"cmd_carac_flipy", [](Expected& e) { FlipCharacterY(e.set, e.state.CurrentCharacter); e.state.Modified = true; }},

    // Refresh All redraws every view from the tables and changes nothing.
    {"cmd_Refresh", [](Expected&) {},
     [](MainWindow& window, Expected&) {
         // Spoils the pictures, outlines, swatch and number texts while the tables stay as they
         // are. Anything Refresh All fails to redraw keeps the magenta or the question mark and no
         // longer matches the tables. The empty expectation above also demands that Modified does
         // not change.
         Views& views = window.session().views;
         for (Surface* surface : {&views.ecran, &views.pattern, &views.caractere, &views.sprite}) {
             surface->image.fill(MakeRgb32(255, 0, 255));
             surface->outline = OutlineRect{1, 2, 3, 4, MakeRgb32(255, 0, 255)};
         }
         views.swatch.fill(MakeRgb32(255, 0, 255));
         views.noCaractere = views.noSprite = "?";
         window.syncViews();
     }},

    // Sprite buttons.
    {"cmd_sprite_clean", [](Expected& e) { Sprite(e).fill(0); e.state.Modified = true; }},
    {"cmd_sprite_color",
     [](Expected& e) {
         // A reference into the table, so the assignment below changes the expected set itself.
         Byte& color = e.set.SpriteColorTable[e.state.CurrentSprite];
         color = NextSpriteColor(color);
         e.state.Modified = true;
     }},
    {"cmd_sprite_next", [](Expected& e) { e.state.CurrentSprite = (e.state.CurrentSprite + 1) % kSprites; }},
    {"cmd_sprite_previous", [](Expected& e) { e.state.CurrentSprite = (e.state.CurrentSprite + kSprites - 1) % kSprites; }},
    {"cmd_sprite_copy", [](Expected& e) { e.spriteClipboard = Sprite(e); e.pasteSprite = true; }},
    {"cmd_sprite_paste", [](Expected& e) { Sprite(e) = e.spriteClipboard; e.state.Modified = true; },
     [](MainWindow& window, Expected& e) {
         // Copies sprite 41 and steps back to 40, so that the paste goes into a different sprite.
         Click(window, "cmd_sprite_copy");
         // Has to stand before CurrentSprite changes below, because Sprite(e) follows the
         // selection.
         e.spriteClipboard = Sprite(e);
         e.pasteSprite = true;
         Click(window, "cmd_sprite_previous");
         e.state.CurrentSprite = (e.state.CurrentSprite + kSprites - 1) % kSprites;
     }},
    {"cmd_sprite_flipx", [](Expected& e) { MirrorSpriteX(Sprite(e)); e.state.Modified = true; }},
    {"cmd_sprite_flipy", [](Expected& e) { MirrorSpriteY(Sprite(e)); e.state.Modified = true; }},
    {"cmd_sprite_rotate", [](Expected& e) { RotateSpriteClockwise(Sprite(e)); e.state.Modified = true; }},
    {"cmd2_scroll_up", [](Expected& e) { ShiftSpritePatternUp(Sprite(e)); e.state.Modified = true; }},
    {"cmd2_scroll_down", [](Expected& e) { ShiftSpritePatternDown(Sprite(e)); e.state.Modified = true; }},
    {"cmd2_scroll_left", [](Expected& e) { ShiftSpritePatternLeft(Sprite(e)); e.state.Modified = true; }},
    {"cmd2_scroll_right", [](Expected& e) { ShiftSpritePatternRight(Sprite(e)); e.state.Modified = true; }},

    // The sprite panel's two switches change the window, not the tables.
    {"cmd_show_sprite", [](Expected& e) { e.spritePanelShown = true; }, nullptr, false},
    {"cmd_hide_sprite", [](Expected& e) { e.spritePanelShown = false; }},
};

// Gives each case a fresh window with known random contents, and an expectation that starts out
// equal to it.
class ButtonsGui : public ::testing::TestWithParam<ButtonCase> {
protected:
    void SetUp() override {
        window = ShowMainWindow();
        EditorSession& session = window->session();
        // A fixed seed, so a failing case fails again with the same bytes.
        std::mt19937 random(2024);
        FillRandom(session.set, random);
        // Neither selection is entry 0, so an operation that ignores the selection and works on
        // the first entry shows up as a difference. Character 167 is column 20, row 7 of the
        // pattern picture.
        session.state.CurrentCharacter = 167;
        session.state.CurrentSprite = 41;
        session.RefreshAll();
        window->syncViews();
        if (GetParam().startWithSpritePanel) Click(*window, "cmd_show_sprite");
        // Copied last, after the panel click, so that the comparison covers only what the case
        // itself does.
        expected.set = session.set;
        expected.state = session.state;
        // Taken from the case and not asked of the window, so a panel that failed to open is
        // noticed.
        expected.spritePanelShown = GetParam().startWithSpritePanel;
    }

    std::unique_ptr<MainWindow> window;
    Expected expected;
};

TEST_P(ButtonsGui, ClickDoesWhatItsTableOperationDoes) {
    const ButtonCase& c = GetParam();
    SCOPED_TRACE(c.button);
    // Runs before the button is checked, since a Paste button becomes enabled only through the
    // copy made here.
    if (c.prepare) c.prepare(*window, expected);
    auto* button = Child<QPushButton>(*window, c.button);
    ASSERT_NE(button, nullptr);
    // QTest sends the click straight to the widget, wherever it lies. Whether a user could click
    // it has to be asserted separately, here and in the next check.
    ASSERT_TRUE(button->isEnabled());
    ASSERT_TRUE(button->isVisible() && window->centralWidget()->rect().contains(button->geometry()))
        << "the user cannot reach the button";
    QTest::mouseClick(button, Qt::LeftButton);
    c.expect(expected);

    // All five tables are compared, also for cases that should touch only one or none, so a stray
    // write fails too. The helper returns text, so a failure names the first wrong entry instead
    // of dumping the table.
    const GraphicsSet& set = window->session().set;
    EXPECT_EQ(FirstDifference(set.PatternTable, expected.set.PatternTable), "") << "PatternTable";
    EXPECT_EQ(FirstDifference(set.ColorTable, expected.set.ColorTable), "") << "ColorTable";
    EXPECT_EQ(FirstDifference(set.NameTable, expected.set.NameTable), "") << "NameTable";
    EXPECT_EQ(FirstDifference(set.SpritePatternTable, expected.set.SpritePatternTable), "") << "SpritePatternTable";
    EXPECT_EQ(FirstDifference(set.SpriteColorTable, expected.set.SpriteColorTable), "") << "SpriteColorTable";
    const EditState& state = window->session().state;
    EXPECT_EQ(state.CurrentCharacter, expected.state.CurrentCharacter);
    EXPECT_EQ(state.CurrentSprite, expected.state.CurrentSprite);
    // Checked in both directions: edits must set the flag, while copying, stepping through sprites
    // and switching the panel must leave it as it was.
    EXPECT_EQ(state.Modified, expected.state.Modified);
    EXPECT_EQ(window->spritePanelShown(), expected.spritePanelShown);
    // Each Paste button must be enabled exactly when its own clipboard was filled, so a copy that
    // enables the wrong one fails.
    EXPECT_EQ(Child(*window, "cmd_paste_car")->isEnabled(), expected.pasteCharacter);
    EXPECT_EQ(Child(*window, "cmd_paste_pattern")->isEnabled(), expected.pastePattern);
    EXPECT_EQ(Child(*window, "cmd_sprite_paste")->isEnabled(), expected.pasteSprite);
    // Correct tables are not enough: the window must also show them.
    ExpectViewsMatchTables(*window);
}

// Names each test after its button, so a single one can be picked with a filter such as
// *cmd_scroll_up.
INSTANTIATE_TEST_SUITE_P(MainWindow, ButtonsGui, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.button); });

}  // namespace
