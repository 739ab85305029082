// The session's screens: the commands, their undo steps and the switch to
// the screen an undone step changed.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/EditorSession.h"

using namespace tavik;

namespace {

// The names come in screen order, so one comparison with an expected list checks count, order and
// spelling together.
std::vector<std::string> Names(const EditorSession& s) {
    std::vector<std::string> names;
    for (const ProjectScreen& screen : s.WholeProject().screens) names.push_back(screen.name);
    return names;
}

// Three screens a, b, c; b current; each screen's cell (0, 0) holds its own
// character and the history is fresh.
EditorSession ThreeScreens() {
    EditorSession s;
    // NewScreen makes the added screen current, so the three writes to this same cell land on
    // three different screens: 1 on the first, 2 on the second, 3 on the third.
    s.set.NameTable[0][0] = 1;
    s.BeginStep("New Screen");
    s.NewScreen();
    s.EndStep();
    s.set.NameTable[0][0] = 2;
    s.BeginStep("New Screen");
    s.NewScreen();
    s.EndStep();
    s.set.NameTable[0][0] = 3;
    for (int i = 0; i < 3; ++i) {
        // RenameScreen works on the current screen, so the screen has to be selected first; i = 2
        // gives 'a' + 2, the name "c".
        s.SelectScreen(i);
        EXPECT_EQ(s.RenameScreen(std::string(1, char('a' + i))), "");
    }
    s.SelectScreen(1);
    // Must come last: it drops the two New Screen steps of the setup, so a test that runs one
    // command can expect exactly one step.
    s.StartFreshHistory();
    return s;
}

void ExpectViewsFresh(const EditorSession& s, const std::string& when) {
    EXPECT_TRUE(s.views.ecran.visible() == s.ExpectedViews().ecran.visible()) << when;
}

}  // namespace

// Every screen command: what it does, one undo step of its name that brings
// back the whole document and the current screen, and a redo that gives the
// command's result again.
TEST(ScreenSession, EveryCommandDoesItsWorkAndIsOneUndoStep) {
    struct Case {
        const char* step;
        std::function<void(EditorSession&)> command;
        std::vector<std::string> names;  // after
        int current;                     // after
        int firstCell;                   // the current screen's cell (0, 0) after
    };
    // Each row starts from a, b, c with b current at index 1. A new or duplicated screen goes
    // right behind b and becomes current at index 2; the new one is filled with 32, the duplicate
    // keeps b's 2. Deleting b leaves the index at 1, where c now stands, hence 3. A moved screen
    // stays current and takes its cell along.
    const Case cases[] = {
        {"New Screen", [](EditorSession& s) { s.NewScreen(); }, {"a", "b", "screen0", "c"}, 2, 32},
        {"Duplicate Screen", [](EditorSession& s) { s.DuplicateScreen(); }, {"a", "b", "screen0", "c"}, 2, 2},
        {"Rename Screen", [](EditorSession& s) { EXPECT_EQ(s.RenameScreen("level_2"), ""); }, {"a", "level_2", "c"}, 1, 2},
        {"Delete Screen", [](EditorSession& s) { EXPECT_EQ(s.DeleteScreen(), ""); }, {"a", "c"}, 1, 3},
        {"Move Screen Up", [](EditorSession& s) { s.MoveScreenUp(); }, {"b", "a", "c"}, 0, 2},
        {"Move Screen Down", [](EditorSession& s) { s.MoveScreenDown(); }, {"a", "c", "b"}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        EditorSession s = ThreeScreens();
        const Project before = s.WholeProject();
        s.BeginStep(c.step);
        c.command(s);
        s.EndStep();
        EXPECT_EQ(Names(s), c.names);
        EXPECT_EQ(s.CurrentScreen(), c.current);
        EXPECT_EQ(s.set.NameTable[0][0], c.firstCell);
        ExpectViewsFresh(s, "after the command");
        const Project after = s.WholeProject();
        ASSERT_EQ(s.history.steps(), 1u);
        EXPECT_EQ(s.UndoName(), c.step);
        EXPECT_TRUE(s.IsProject());

        s.Undo();
        EXPECT_TRUE(s.WholeProject() == before);
        // Checked apart from the document, because the commands that add or move a screen leave
        // another index current and undo has to bring back 1.
        EXPECT_EQ(s.CurrentScreen(), 1);
        EXPECT_EQ(s.set.NameTable[0][0], 2);
        ExpectViewsFresh(s, "after undo");
        s.Redo();
        EXPECT_TRUE(s.WholeProject() == after);
        EXPECT_EQ(s.CurrentScreen(), c.current);
        ExpectViewsFresh(s, "after redo");
    }
}

TEST(ScreenSession, RefusedCommandsChangeNothing) {
    EditorSession single;
    // The step is opened and closed around a refused command, which shows that EndStep records
    // nothing when the document is unchanged.
    single.BeginStep("Delete Screen");
    EXPECT_NE(single.DeleteScreen(), "");
    single.EndStep();
    EXPECT_EQ(single.ScreenCount(), 1);
    EXPECT_EQ(single.history.steps(), 0u);

    EditorSession s = ThreeScreens();
    const Project before = s.WholeProject();
    // Refused in turn: an empty name, a leading digit, a space, the names of the two other
    // screens, and a name of 32 characters. The characters of the last are acceptable, as
    // "level_2" shows for digits and the underscore, so its length is what is tested.
    for (const char* name : {"", "2b", "a b", "a", "c", "abcdefghijklmnopqrstuvwxyz_67890"}) {
        s.BeginStep("Rename Screen");
        EXPECT_NE(s.RenameScreen(name), "") << name;
        s.EndStep();
    }
    s.BeginStep("Rename Screen");
    // The search for a duplicate has to leave out the screen being renamed; keeping the name
    // succeeds but still adds no step.
    EXPECT_EQ(s.RenameScreen("b"), "") << "its own name";
    s.EndStep();
    s.SelectScreen(0);
    s.BeginStep("Move Screen Up");
    s.MoveScreenUp();  // already first
    s.EndStep();
    // Screen 0 is current now while b was when the copy was taken, so this also requires that
    // selecting a screen leaves the document equal.
    EXPECT_TRUE(s.WholeProject() == before);
    EXPECT_EQ(s.history.steps(), 0u);
}

// Switching is no step; undoing a cell edit of another screen makes that
// screen current, undoing a character edit leaves the current screen.
TEST(ScreenSession, UndoShowsTheScreenItChanges) {
    EditorSession s = ThreeScreens();
    s.state.MouseInputReady = true;
    s.state.CurrentCharacter = 77;
    s.BeginStep("Stamp");
    // Cells are 8 pixels wide and high, so pixel (40, 32) is column 5, row 4: NameTable[5][4] of
    // screen b.
    s.ScreenMouseDown(kLeftButton, 8 * 5, 8 * 4);
    s.EndStep();
    s.SelectScreen(0);
    s.NextScreen();
    s.NextScreen();
    EXPECT_EQ(s.CurrentScreen(), 2);
    s.NextScreen();
    EXPECT_EQ(s.CurrentScreen(), 2) << "no screen after the last";
    s.BeginStep("Paint");
    // Character patterns are shared by the screens, so this step has no screen of its own to
    // return to.
    s.CharacterMouse(kLeftButton, 5, 5);
    s.EndStep();
    ASSERT_EQ(s.history.steps(), 2u);

    s.Undo();  // the character
    EXPECT_EQ(s.CurrentScreen(), 2);
    s.Undo();  // the stamp on b
    EXPECT_EQ(s.CurrentScreen(), 1);
    EXPECT_EQ(s.set.NameTable[5][4], 32);
    EXPECT_EQ(s.set.NameTable[0][0], 2) << "b's cells";
    // The neighbours must keep their own cells when undo exchanges the current screen; 1 or 3
    // would be lost if c's cells were stored under the wrong index.
    EXPECT_EQ(s.WholeProject().screens[0].cells[0], 1);
    EXPECT_EQ(s.WholeProject().screens[2].cells[0], 3);
    ExpectViewsFresh(s, "after undoing the stamp");
    // Moves to a, so that redo has to switch back to b before it puts the 77 in place.
    s.PreviousScreen();
    s.Redo();
    EXPECT_EQ(s.CurrentScreen(), 1);
    EXPECT_EQ(s.set.NameTable[5][4], 77);
    EXPECT_EQ(s.WholeProject().screens[0].cells[ScreenCellIndex(5, 4)], 32);
}

// Random cell edits, character edits, screen commands and switches; undoing
// every step gives back each recorded document, redoing gives them again.
TEST(ScreenSession, RandomScreenWorkUndoesToTheRecordedDocuments) {
    std::mt19937 random(2626);
    EditorSession s;
    s.state.MouseInputReady = true;
    // states[0] is the starting document and states[k] the one after step k.
    std::vector<Project> states{s.WholeProject()};
    for (int i = 0; i < 1500; ++i) {
        const std::size_t steps = s.history.steps();
        switch (random() % 9) {
        case 0: s.SelectScreen(int(random() % unsigned(s.ScreenCount()))); break;
        case 1:
            s.BeginStep("Stamp");
            s.state.CurrentCharacter = int(random() % 256);
            s.ScreenMouseDown(kLeftButton, int(random() % 256), int(random() % 192));
            s.EndStep();
            break;
        case 2:
            s.BeginStep("Paint");
            s.CharacterMouse(random() % 2 ? kLeftButton : kRightButton, int(random() % 80), int(random() % 80));
            s.EndStep();
            break;
        case 3: s.BeginStep("Scroll Screen Left"); s.ScrollScreenLeft(); s.EndStep(); break;
        case 4: s.BeginStep("New Screen"); s.NewScreen(); s.EndStep(); break;
        case 5: s.BeginStep("Duplicate Screen"); s.DuplicateScreen(); s.EndStep(); break;
        case 6: s.BeginStep("Delete Screen"); s.DeleteScreen(); s.EndStep(); break;
        case 7: s.BeginStep("Move Screen Up"); random() % 2 ? s.MoveScreenUp() : s.MoveScreenDown(); s.EndStep(); break;
        default:
            s.BeginStep("Rename Screen");
            // With just 20 possible names, clashes with other screens and renames to the same name
            // turn up often, which exercises refused and empty steps.
            s.RenameScreen("s" + std::to_string(random() % 20));
            s.EndStep();
        }
        if (s.history.steps() != steps) states.push_back(s.WholeProject());
        // Without a new step the last recorded document must still hold, which covers screen
        // switches, refused deletions and moves at either end.
        ASSERT_TRUE(s.WholeProject() == states.back()) << "a change without a step, action " << i;
    }
    // Guards against a run in which most actions do nothing and the loops below would prove
    // little.
    ASSERT_GT(states.size(), 800u);
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        s.Undo();
        ASSERT_TRUE(s.WholeProject() == states[k - 1]) << "after undoing step " << k;
        // Switches screens between undos without recording a step, so the next undo may start from
        // a screen other than the one it changes.
        if (k % 97 == 0) s.SelectScreen(int(random() % unsigned(s.ScreenCount())));
    }
    for (std::size_t k = 1; k < states.size(); ++k) {
        s.Redo();
        ASSERT_TRUE(s.WholeProject() == states[k]) << "after redoing step " << k;
        if (k % 89 == 0) s.SelectScreen(int(random() % unsigned(s.ScreenCount())));
    }
    ExpectViewsFresh(s, "at the end");
}

// A document is a project once it holds what a DAT file cannot, or came
// from a project file; the warning names what a DAT file leaves out.
TEST(ScreenSession, ProjectOnceADatFileCannotHoldIt) {
    EditorSession s;
    EXPECT_FALSE(s.IsProject());
    EXPECT_EQ(s.DatLeavesOut(), "");
    s.BeginStep("New Screen");
    s.NewScreen();
    s.EndStep();
    EXPECT_TRUE(s.IsProject());
    EXPECT_EQ(s.DatLeavesOut(), "the other screen");
    s.Undo();
    EXPECT_FALSE(s.IsProject());
    // Renamed outside a step: the name alone is enough to be listed among what a DAT file leaves
    // out.
    EXPECT_EQ(s.RenameScreen("title"), "");
    s.project.metatiles.tiles.assign(2, std::vector<Byte>(4, 0));
    s.project.maps.push_back(TileMap{"m", 1, 1, {0}});
    // The counts choose singular or plural, and with one screen there is no part about other
    // screens.
    EXPECT_EQ(s.DatLeavesOut(), "the screen's name \"title\", 2 metatiles and 1 map");

    EditorSession loaded;
    Project project = ProjectOfSet(loaded.set);
    project.screens[0].cells[ScreenCellIndex(3, 2)] = 9;
    loaded.StartProject(project);
    // One changed cell would fit a DAT file; it is starting from a project that makes this a
    // project, until StartSingleScreen ends that.
    EXPECT_TRUE(loaded.IsProject());
    EXPECT_EQ(loaded.set.NameTable[3][2], 9);
    loaded.StartSingleScreen();
    EXPECT_FALSE(loaded.IsProject());
}
