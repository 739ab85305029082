#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/UndoHistory.h"

using namespace tavik;

namespace {

GraphicsSet RandomSet(std::mt19937& random) {
    GraphicsSet set;
    auto fill = [&](auto& table) {
        for (auto& entry : table)
            for (Byte& b : entry) b = Byte(random());
    };
    fill(set.PatternTable);
    fill(set.ColorTable);
    fill(set.NameTable);
    fill(set.SpritePatternTable);
    for (Byte& b : set.SpriteColorTable) b = Byte(random());
    return set;
}

// A random edit: sometimes nothing, sometimes a byte, sometimes a run in one
// table, sometimes bytes scattered over all five.
void RandomEdit(GraphicsSet& set, std::mt19937& random) {
    switch (random() % 5) {
    case 0: break;  // no change
    case 1: set.PatternTable[random() % 256][random() % 8] ^= Byte(1u << (random() % 8)); break;
    case 2: {
        auto& rows = set.ColorTable[random() % 256];
        for (Byte& b : rows) b = Byte(random());
        break;
    }
    case 3: set.SpritePatternTable[random() % 64].fill(Byte(random())); break;
    default:
        for (int k = 0; k < 20; ++k) {
            set.NameTable[random() % 32][random() % 24] = Byte(random());
            set.SpriteColorTable[random() % 64] = Byte(random());
            set.PatternTable[255][random() % 8] = Byte(random());
        }
    }
}

}  // namespace

// Every state reached by the recorded edits comes back byte for byte, in
// order, through undo and redo, and through any mix of undo, redo and new
// edits (checked against a model: the list of states and a position).
TEST(UndoHistory, UndoAndRedoRestoreEveryRecordedState) {
    std::mt19937 random(99);
    GraphicsSet set = RandomSet(random);
    UndoHistory history;
    std::vector<GraphicsSet> states{set};
    for (int i = 0; i < 2500; ++i) {
        GraphicsSet before = set;
        RandomEdit(set, random);
        const bool recorded = history.record("Edit", before, set);
        EXPECT_EQ(recorded, !(before == set));
        if (recorded) states.push_back(set);
    }
    ASSERT_EQ(history.steps(), states.size() - 1);
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(history.undo(set));
        ASSERT_TRUE(set == states[k - 1]) << "after undoing step " << k;
    }
    EXPECT_FALSE(history.undo(set));
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(history.redo(set));
        ASSERT_TRUE(set == states[k]) << "after redoing step " << k;
    }
    EXPECT_FALSE(history.redo(set));

    std::size_t position = states.size() - 1;
    for (int i = 0; i < 4000; ++i) {
        const unsigned what = random() % 3;
        if (what == 0) {
            EXPECT_EQ(bool(history.undo(set)), position > 0);
            if (position > 0) --position;
        } else if (what == 1) {
            EXPECT_EQ(bool(history.redo(set)), position + 1 < states.size());
            if (position + 1 < states.size()) ++position;
        } else {
            GraphicsSet before = set;
            RandomEdit(set, random);
            if (history.record("Edit", before, set)) {
                states.resize(position + 1);  // the redo states are gone
                states.push_back(set);
                position = states.size() - 1;
            }
        }
        ASSERT_TRUE(set == states[position]) << "action " << i;
        ASSERT_EQ(history.canUndo(), position > 0);
        ASSERT_EQ(history.canRedo(), position + 1 < states.size());
    }
}

TEST(UndoHistory, UnchangedTablesAddNoStepAndKeepTheRedoSteps) {
    GraphicsSet set;
    UndoHistory history;
    GraphicsSet before = set;
    set.PatternTable[3][1] = 0x80;
    ASSERT_TRUE(history.record("Paint", before, set));
    history.undo(set);
    EXPECT_FALSE(history.record("Flip Character X", set, set));
    EXPECT_TRUE(history.canRedo());
    EXPECT_EQ(history.redoName(), "Paint");
    history.redo(set);
    EXPECT_EQ(set.PatternTable[3][1], 0x80);
    EXPECT_EQ(history.undoName(), "Paint");
    EXPECT_EQ(history.redoName(), "");
}

// The clean state is the one of the last clear (New, Open, Close) or
// markClean (Save); a new edit after undoing past it makes it unreachable.
TEST(UndoHistory, CleanStateFollowsSaveUndoAndRedo) {
    GraphicsSet set;
    UndoHistory history;
    EXPECT_TRUE(history.atClean());
    auto edit = [&](int n) {
        GraphicsSet before = set;
        set.NameTable[n][0] = Byte(n + 1);
        history.record("Stamp", before, set);
    };
    edit(0);
    edit(1);
    EXPECT_FALSE(history.atClean());
    history.markClean();  // saved after two stamps
    EXPECT_TRUE(history.atClean());
    edit(2);
    EXPECT_FALSE(history.atClean());
    history.undo(set);
    EXPECT_TRUE(history.atClean());
    history.undo(set);
    EXPECT_FALSE(history.atClean());
    history.redo(set);
    EXPECT_TRUE(history.atClean());

    history.undo(set);
    edit(5);  // drops the saved state's branch
    EXPECT_FALSE(history.atClean());
    history.undo(set);
    EXPECT_FALSE(history.atClean());
    history.redo(set);
    EXPECT_FALSE(history.atClean());

    history.markClean();
    history.forgetClean();  // as after a picture import
    EXPECT_FALSE(history.atClean());
    history.undo(set);
    history.redo(set);
    EXPECT_FALSE(history.atClean());

    history.clear();
    EXPECT_TRUE(history.atClean());
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

// Undoing back to the saved state and editing from there drops only the steps
// after it: the saved state itself can still be reached. Catches the branch
// cut taking the saved position itself as unreachable.
TEST(UndoHistory, NewEditFromTheSavedStateKeepsItReachable) {
    GraphicsSet set;
    UndoHistory history;
    auto edit = [&](int n) {
        GraphicsSet before = set;
        set.PatternTable[7][0] = Byte(n);
        ASSERT_TRUE(history.record("Paint", before, set));
    };
    edit(1);
    history.markClean();
    const GraphicsSet saved = set;
    edit(2);
    history.undo(set);
    ASSERT_TRUE(history.atClean());
    edit(3);  // a new branch from the saved state
    EXPECT_FALSE(history.atClean());
    EXPECT_FALSE(history.canRedo());
    history.undo(set);
    EXPECT_TRUE(set == saved);
    EXPECT_TRUE(history.atClean());
    history.undo(set);
    EXPECT_FALSE(history.atClean());
}

// A step remembers the one character or sprite it changed, so undo can select it.
TEST(UndoHistory, StepNamesTheOneCharacterOrSpriteItChanged) {
    struct Case {
        const char* name;
        void (*edit)(GraphicsSet&);
        std::optional<int> character, sprite;
    };
    const Case cases[] = {
        {"pattern row", [](GraphicsSet& s) { s.PatternTable[65][0] = 1; }, 65, std::nullopt},
        {"pattern and colour of one character",
         [](GraphicsSet& s) {
             s.PatternTable[200][7] = 1;
             s.ColorTable[200][0] = 0x1F;
         },
         200, std::nullopt},
        {"two characters",
         [](GraphicsSet& s) {
             s.PatternTable[1][0] = 1;
             s.PatternTable[2][0] = 1;
         },
         std::nullopt, std::nullopt},
        {"screen cell", [](GraphicsSet& s) { s.NameTable[3][4] = 9; }, std::nullopt, std::nullopt},
        {"sprite pattern and colour",
         [](GraphicsSet& s) {
             s.SpritePatternTable[63][31] = 1;
             s.SpriteColorTable[63] = 4;
         },
         std::nullopt, 63},
        {"two sprites",
         [](GraphicsSet& s) {
             s.SpritePatternTable[0][0] = 1;
             s.SpriteColorTable[1] = 4;
         },
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsSet set;
        UndoHistory history;
        const GraphicsSet before = set;
        c.edit(set);
        ASSERT_TRUE(history.record("Edit", before, set));
        const auto undone = history.undo(set);
        ASSERT_TRUE(undone);
        EXPECT_EQ(undone->character, c.character);
        EXPECT_EQ(undone->sprite, c.sprite);
        EXPECT_TRUE(set == before);
    }
}
