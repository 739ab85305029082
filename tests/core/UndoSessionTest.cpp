// Undo and redo through the editor session, with actions of every kind.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/EditorSession.h"

using namespace tavik;

namespace {

void FillRandom(GraphicsSet& set, std::mt19937& random) {
    auto fill = [&](auto& table) {
        for (auto& entry : table)
            for (Byte& b : entry) b = Byte(random());
    };
    fill(set.PatternTable);
    fill(set.ColorTable);
    fill(set.NameTable);
    fill(set.SpritePatternTable);
    for (Byte& b : set.SpriteColorTable) b = Byte(random() & 15);
}

// One random action of the editor, run as the main window runs it: a press,
// moves with the button held and the release for strokes; one step for the rest.
void RandomAction(EditorSession& s, std::mt19937& random) {
    using Op = void (EditorSession::*)();
    static const Op buttons[] = {
        &EditorSession::FlipCharacterX,  &EditorSession::FlipCharacterY,   &EditorSession::ClearCharacter,
        &EditorSession::CopyCharacter,   &EditorSession::PasteCharacter,   &EditorSession::ShiftCharacterUp,
        &EditorSession::ShiftCharacterDown, &EditorSession::ShiftCharacterLeft, &EditorSession::ShiftCharacterRight,
        &EditorSession::CopyPatternTable, &EditorSession::PastePatternTable, &EditorSession::ScrollScreenUp,
        &EditorSession::ScrollScreenDown, &EditorSession::ScrollScreenLeft, &EditorSession::ScrollScreenRight,
        &EditorSession::NextSprite,      &EditorSession::PreviousSprite,   &EditorSession::CycleSpriteColor,
        &EditorSession::CopySprite,      &EditorSession::PasteSprite,      &EditorSession::FlipSpriteX,
        &EditorSession::FlipSpriteY,     &EditorSession::RotateSprite,     &EditorSession::ShiftSpriteUp,
        &EditorSession::ShiftSpriteDown, &EditorSession::ShiftSpriteLeft,  &EditorSession::ShiftSpriteRight,
        &EditorSession::ClearSprite,
    };
    const unsigned button = random() % 2 ? kLeftButton : kRightButton;
    switch (random() % 9) {
    case 0: {  // a paint stroke in the character editor
        s.BeginStep("Paint");
        for (int k = int(random() % 6); k >= 0; --k) s.CharacterMouse(button, int(random() % 80), int(random() % 80));
        s.EndStep();
        break;
    }
    case 1: {  // a stamp stroke on the screen
        s.state.MouseInputReady = true;
        s.BeginStep("Stamp");
        for (int k = int(random() % 6); k >= 0; --k) s.ScreenMouseMove(button, int(random() % 256), int(random() % 192));
        s.EndStep();
        break;
    }
    case 2: {  // a sprite stroke
        s.BeginStep("Paint Sprite");
        for (int k = int(random() % 6); k >= 0; --k) s.SpriteMouse(button, random() % 128, random() % 128);
        s.EndStep();
        break;
    }
    case 3:  // pick another character: no change to the tables
        s.PatternMouse(kLeftButton, int(random() % 512), int(random() % 128));
        break;
    case 4:  // a colour for a row, or for all rows
        s.SelectSwatch(int(random() % 18));
        s.BeginStep("Color");
        s.ChooseColor(int(random() % 160));
        s.EndStep();
        break;
    case 5:
        s.BeginStep("Load Font");
        s.LoadBuiltInFont(int(random() % 6));
        s.EndStep();
        break;
    case 6:
        if (random() % 8 == 0) {
            s.BeginStep("Clear Pattern Table");
            s.ClearPatternTable();
            s.EndStep();
        }
        break;
    default:
        s.BeginStep("Button");
        (s.*buttons[random() % std::size(buttons)])();
        s.EndStep();
    }
}

}  // namespace

// From a random set, 2,500 random actions; undo all, checking each state
// against the one recorded at that point; redo all; then a random mix of
// undo, redo and new actions checked the same way.
TEST(UndoSession, EveryActionUndoesAndRedoesToTheRecordedStates) {
    std::mt19937 random(4242);
    EditorSession s;
    FillRandom(s.set, random);
    s.RefreshAll();
    std::vector<GraphicsSet> states{s.set};
    for (int i = 0; i < 2500; ++i) {
        const std::size_t steps = s.history.steps();
        const GraphicsSet before = s.set;
        RandomAction(s, random);
        if (s.history.steps() != steps) {
            ASSERT_EQ(s.history.steps(), steps + 1) << "one action, one step";
            ASSERT_FALSE(s.set == before) << "a step that changes nothing";
            states.push_back(s.set);
        } else {
            ASSERT_TRUE(s.set == before) << "a change without a step, action " << i;
        }
    }
    ASSERT_GT(states.size(), 1500u);
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        s.Undo();
        ASSERT_TRUE(s.set == states[k - 1]) << "after undoing step " << k;
    }
    for (std::size_t k = 1; k < states.size(); ++k) {
        s.Redo();
        ASSERT_TRUE(s.set == states[k]) << "after redoing step " << k;
    }
    std::size_t position = states.size() - 1;
    for (int i = 0; i < 3000; ++i) {
        const unsigned what = random() % 3;
        if (what == 0) {
            s.Undo();
            if (position > 0) --position;
        } else if (what == 1) {
            s.Redo();
            if (position + 1 < states.size()) ++position;
        } else {
            const std::size_t steps = s.history.steps();
            const bool couldRedo = s.history.canRedo();
            RandomAction(s, random);
            if (s.history.steps() != steps || (couldRedo && !s.history.canRedo())) {
                states.resize(position + 1);
                states.push_back(s.set);
                position = states.size() - 1;
            }
        }
        ASSERT_TRUE(s.set == states[position]) << "step " << i;
    }
    EXPECT_TRUE(s.views.ecran.visible() == s.ExpectedViews().ecran.visible());
}

// Undo selects the one character or sprite a step changed, redraws every
// view, and clears Modified exactly at the saved state.
TEST(UndoSession, UndoSelectsWhatItChangedAndFollowsTheSavedState) {
    EditorSession s;
    s.RefreshAll();
    auto expectViews = [&](const char* when) {
        const Views expected = s.ExpectedViews();
        EXPECT_TRUE(s.views.ecran.visible() == expected.ecran.visible()) << when;
        EXPECT_TRUE(s.views.pattern.visible() == expected.pattern.visible()) << when;
        EXPECT_TRUE(s.views.caractere.visible() == expected.caractere.visible()) << when;
        EXPECT_TRUE(s.views.sprite.visible() == expected.sprite.visible()) << when;
        EXPECT_EQ(s.views.noCaractere, expected.noCaractere) << when;
        EXPECT_EQ(s.views.noSprite, expected.noSprite) << when;
    };
    s.PatternMouse(kLeftButton, 16 * 8 + 1, 16 * 1 + 1);  // character 65
    ASSERT_EQ(s.state.CurrentCharacter, 65);
    s.BeginStep("Paint");
    s.CharacterMouse(kLeftButton, 5, 5);
    s.BeginStep("Ignored");  // a step is open: it goes on
    s.CharacterMouse(kLeftButton, 15, 5);
    s.EndStep();
    EXPECT_EQ(s.history.steps(), 1u) << "a stroke is one step";
    EXPECT_EQ(s.history.undoName(), "Paint");
    s.MarkSaved();
    s.state.Modified = false;  // as Save leaves it

    s.state.CurrentSprite = 9;
    s.BeginStep("Paint Sprite");
    s.SpriteMouse(kLeftButton, 3, 3);
    s.EndStep();
    s.state.MouseInputReady = true;
    s.BeginStep("Stamp");
    s.ScreenMouseDown(kLeftButton, 0, 0);
    s.ScreenMouseMove(kLeftButton, 8, 0);
    s.EndStep();
    s.PatternMouse(kLeftButton, 16 * 12 + 1, 16 * 4 + 1);  // character 100
    s.NextSprite();
    ASSERT_EQ(s.history.steps(), 3u);

    s.Undo();  // the stamp: no single character or sprite, selection stays
    EXPECT_EQ(s.state.CurrentCharacter, 100);
    EXPECT_EQ(s.state.CurrentSprite, 10);
    EXPECT_TRUE(s.state.Modified);
    expectViews("undo stamp");
    s.Undo();  // the sprite pixel: back to the saved state
    EXPECT_EQ(s.state.CurrentSprite, 9);
    EXPECT_FALSE(s.state.Modified);
    expectViews("undo sprite");
    s.Undo();  // the character stroke
    EXPECT_EQ(s.state.CurrentCharacter, 65);
    EXPECT_EQ(s.set.PatternTable[65][0], 0);
    EXPECT_TRUE(s.state.Modified);
    expectViews("undo paint");
    s.Undo();  // nothing left: nothing changes
    EXPECT_TRUE(s.state.Modified);
    s.Redo();  // the paint: the saved state
    EXPECT_FALSE(s.state.Modified);
    s.Redo();
    EXPECT_TRUE(s.state.Modified);
    s.Redo();
    EXPECT_TRUE(s.state.Modified);
    expectViews("redo all");

    s.StartFreshHistory();
    EXPECT_FALSE(s.history.canUndo());
    EXPECT_TRUE(s.history.atClean());
}

// Save, edit, undo, edit again, undo: the document is back in its saved
// state and unmodified, however often the user branches from it.
TEST(UndoSession, BranchingFromTheSavedStateComesBackUnmodified) {
    EditorSession s;
    s.BeginStep("Paint");
    s.CharacterMouse(kLeftButton, 5, 5);
    s.EndStep();
    s.MarkSaved();
    s.state.Modified = false;  // as Save leaves it
    const GraphicsSet saved = s.set;
    for (int x : {15, 25, 35}) {
        s.BeginStep("Paint");
        s.CharacterMouse(kLeftButton, x, 5);
        s.EndStep();
        s.Undo();
        EXPECT_TRUE(s.set == saved) << x;
        EXPECT_FALSE(s.state.Modified) << "after the edit at " << x;
    }
    s.Undo();
    EXPECT_TRUE(s.state.Modified);
}

// An action that leaves the tables as they were adds no step and keeps the
// steps that could be redone.
TEST(UndoSession, ActionsThatChangeNothingAddNoStep) {
    EditorSession s;
    s.BeginStep("Paint");
    s.CharacterMouse(kLeftButton, 5, 5);
    s.EndStep();
    s.Undo();
    ASSERT_TRUE(s.history.canRedo());
    for (auto op : {&EditorSession::ClearCharacter, &EditorSession::FlipCharacterX, &EditorSession::ScrollScreenUp,
                    &EditorSession::CopyPatternTable, &EditorSession::ClearSprite, &EditorSession::NextSprite}) {
        s.BeginStep("Button");
        (s.*op)();
        s.EndStep();
    }
    EXPECT_EQ(s.history.steps(), 1u);
    EXPECT_TRUE(s.history.canRedo());
}
