// Maps and metatiles through the editor session, with their undo and redo.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/EditorSession.h"
#include "editor/StrokeLine.h"

using namespace tavik;

namespace {

// A project of two maps over three metatiles, its characters on screen 0.
EditorSession TwoMaps() {
    EditorSession s;
    s.BeginStep("New Map");
    EXPECT_EQ(s.NewMap("world", 6, 5, 2, 1), "");
    EXPECT_EQ(s.NewMap("cave", 4, 3), "");
    EXPECT_EQ(s.NewMetatile(), "");
    s.SetMetatileCharacter(1, 1, 0, 65);
    EXPECT_EQ(s.NewMetatile(), "");
    s.SetMetatileCharacter(2, 0, 0, 66);
    s.FillMapRect(0, 0, 0, 2, 1, 2);
    s.PaintMapCell(1, 3, 2, 1);
    s.EndStep();
    s.StartFreshHistory();
    s.state.Modified = false;
    s.SelectMap(0);
    return s;
}

int Cell(const EditorSession& s, int map, int mx, int my) {
    const TileMap& m = s.project.maps[std::size_t(map)];
    return m.cells[std::size_t(my * m.width + mx)];
}

struct Command {
    const char* name;
    std::function<void(EditorSession&)> run;
    int mapAfterUndo;  // the current map that undo leaves
};

}  // namespace

// Every command as one step: undo gives back the project byte for byte and
// makes current the map the step changed, redo gives the state after it.
TEST(MapSession, EveryCommandUndoesAndRedoesTheWholeProject) {
    const std::vector<Command> commands = {
        {"New Map", [](EditorSession& s) { EXPECT_EQ(s.NewMap("sea", 3, 3), ""); }, 0},
        {"Rename Map", [](EditorSession& s) { EXPECT_EQ(s.RenameMap("land"), ""); }, 0},
        {"Delete Map", [](EditorSession& s) { EXPECT_EQ(s.DeleteMap(), ""); }, 0},
        {"Resize Map", [](EditorSession& s) { EXPECT_EQ(s.ResizeMap(2, 9), ""); }, 0},
        {"Paint", [](EditorSession& s) { s.PaintMapCell(1, 1, 1, 2); }, 1},
        {"Paint Line", [](EditorSession& s) { s.PaintMapLine(1, 0, 0, 3, 2, 1); }, 1},
        {"Paint Stroke", [](EditorSession& s) {
             s.PaintMapCell(1, 0, 0, 2);
             s.PaintMapCell(1, 0, 0, 1);  // the same cell twice in the stroke
             s.PaintMapCell(1, 1, 0, 2);
         }, 1},
        {"Fill", [](EditorSession& s) { s.FillMapRect(0, 5, 4, 1, 1, 1); }, 0},
        {"New Metatile", [](EditorSession& s) { EXPECT_EQ(s.NewMetatile(), ""); }, 0},
        {"Duplicate Metatile", [](EditorSession& s) { s.SelectMetatile(2); EXPECT_EQ(s.DuplicateMetatile(), ""); }, 0},
        {"Delete Metatile", [](EditorSession& s) {  // world's 2 becomes 1
             s.PaintMapCell(1, 3, 2, 0);
             s.SelectMetatile(1);
             EXPECT_EQ(s.DeleteMetatile(), "");
         }, 0},
        {"Set Metatile Character", [](EditorSession& s) { s.SetMetatileCharacter(0, 1, 0, 200); }, 0},
        {"Metatiles From Screen", [](EditorSession& s) {
             s.ScreenMouseDown(kLeftButton, 40, 8);  // character 0 at one cell of the screen
             EXPECT_EQ(s.MetatilesFromScreen("fromscreen").refusal, "");
         }, 0},
        {"Paint Then Resize", [](EditorSession& s) {  // cells logged before the map list was noted
             s.PaintMapCell(0, 5, 4, 2);
             EXPECT_EQ(s.ResizeMap(5, 4), "");
         }, 0},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name);
        EditorSession s = TwoMaps();
        const Project before = s.WholeProject();
        s.BeginStep(command.name);
        command.run(s);
        s.EndStep();
        const Project after = s.WholeProject();
        ASSERT_NE(after, before);
        EXPECT_TRUE(s.state.Modified);
        EXPECT_EQ(s.UndoName(), command.name);
        s.SelectMap(s.MapCount() - 1);
        s.Undo();
        EXPECT_EQ(s.WholeProject(), before);
        EXPECT_EQ(s.CurrentMap(), command.mapAfterUndo);
        EXPECT_FALSE(s.state.Modified);
        s.Redo();
        EXPECT_EQ(s.WholeProject(), after);
        EXPECT_LT(s.CurrentMap(), s.MapCount());
        EXPECT_LT(s.CurrentMetatile(), s.MetatileCount());
    }
}

TEST(MapSession, RefusalsChangeNothingAndAddNoStep) {
    const std::vector<std::pair<const char*, std::function<std::string(EditorSession&)>>> refusals = {
        {"map name taken by a screen", [](EditorSession& s) { return s.NewMap("screen0", 2, 2); }},
        {"map name not a name", [](EditorSession& s) { return s.NewMap("9lives", 2, 2); }},
        {"new map too wide", [](EditorSession& s) { return s.NewMap("wide", 1025, 2); }},
        {"new map empty", [](EditorSession& s) { return s.NewMap("flat", 4, 0); }},
        {"metatile size with metatiles", [](EditorSession& s) { return s.NewMap("other", 2, 2, 4, 4); }},
        {"rename to another map's name", [](EditorSession& s) { return s.RenameMap("cave"); }},
        {"resize to 0", [](EditorSession& s) { return s.ResizeMap(0, 3); }},
        {"resize past 1024", [](EditorSession& s) { return s.ResizeMap(3, 1025); }},
        {"delete a used metatile", [](EditorSession& s) { s.SelectMetatile(0); return s.DeleteMetatile(); }},
        {"from screen with a taken name", [](EditorSession& s) { return s.MetatilesFromScreen("world").refusal; }},
    };
    for (const auto& [what, run] : refusals) {
        SCOPED_TRACE(what);
        EditorSession s = TwoMaps();
        const Project before = s.WholeProject();
        s.BeginStep(what);
        EXPECT_NE(run(s), "");
        s.EndStep();
        EXPECT_EQ(s.WholeProject(), before);
        EXPECT_FALSE(s.state.Modified);
        EXPECT_FALSE(s.CanUndo());
    }
    EditorSession empty;
    EXPECT_NE(empty.NewMap("bad", 2, 2, 5, 1), "");
    EXPECT_NE(empty.RenameMap("x"), "");
    EXPECT_NE(empty.DeleteMap(), "");
    EXPECT_NE(empty.DeleteMetatile(), "");
    EXPECT_EQ(empty.WholeProject(), EditorSession().WholeProject());
}

// The first map of a project sets the metatile size and makes a blank
// metatile; deleting a metatile names the maps that use it, and once free
// moves the higher ones down in every map.
TEST(MapSession, MetatileSizeBlankMetatileAndRenumbering) {
    EditorSession s;
    ASSERT_EQ(s.NewMap("first", 3, 2, 3, 4), "");
    EXPECT_EQ(s.project.metatiles.width, 3);
    EXPECT_EQ(s.project.metatiles.height, 4);
    EXPECT_EQ(s.project.metatiles.tiles, (std::vector<std::vector<Byte>>{std::vector<Byte>(12, 0)}));
    EXPECT_TRUE(s.IsProject());

    s = TwoMaps();
    s.SelectMetatile(1);
    EXPECT_EQ(s.DeleteMetatile(), "Metatile 1 cannot be deleted: the map cave uses it");
    s.PaintMapCell(0, 5, 0, 1);
    EXPECT_EQ(s.DeleteMetatile(), "Metatile 1 cannot be deleted: the maps world and cave use it");
    s.PaintMapCell(0, 5, 0, 0);
    s.PaintMapCell(1, 3, 2, 0);
    ASSERT_EQ(s.DeleteMetatile(), "");
    EXPECT_EQ(s.MetatileCount(), 2);
    EXPECT_EQ(Cell(s, 0, 0, 0), 1);  // was metatile 2
    EXPECT_EQ(Cell(s, 0, 5, 4), 0);
    EXPECT_EQ(s.project.metatiles.tiles[1][0], 66);
}

// PickMapCell selects the metatile; a line stroke leaves no gap (the same
// cells as the views' line rule).
TEST(MapSession, PickAndLinePainting) {
    EditorSession s = TwoMaps();
    EXPECT_EQ(s.PickMapCell(0, 2, 1), 2);
    EXPECT_EQ(s.CurrentMetatile(), 2);
    EXPECT_EQ(s.PickMapCell(0, 6, 0), -1);
    EXPECT_EQ(s.CurrentMetatile(), 2);

    ASSERT_EQ(s.ResizeMap(40, 9), "");
    s.PaintMapLine(0, 1, 8, 38, 0, 1);
    std::vector<std::pair<int, int>> line{{1, 8}};
    ForEachCellBetween(1, 8, 38, 0, [&](int x, int y) { line.emplace_back(x, y); });
    line.emplace_back(38, 0);
    int painted = 0;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 40; ++x) painted += Cell(s, 0, x, y) == 1;
    EXPECT_EQ(painted, int(line.size()));
    for (const auto& [x, y] : line) EXPECT_EQ(Cell(s, 0, x, y), 1);
    s.PaintMapLine(0, -5, 0, 45, 0, 2);  // clipped to the map
    EXPECT_EQ(Cell(s, 0, 0, 0), 2);
    EXPECT_EQ(Cell(s, 0, 39, 0), 2);
}

// A stroke on a 1024 x 1024 map keeps the cells it painted, not the map.
TEST(MapSession, AStrokeStepKeepsOnlyThePaintedCells) {
    EditorSession s;
    ASSERT_EQ(s.NewMap("big", kMaxMapSide, kMaxMapSide), "");
    ASSERT_EQ(s.NewMetatile(), "");
    s.StartFreshHistory();
    const std::size_t empty = s.history.memoryUsed();
    s.BeginStep("Paint");
    for (int x = 100; x < 110; ++x) s.PaintMapCell(0, x, 500, 1);
    s.EndStep();
    EXPECT_LT(s.history.memoryUsed() - empty, std::size_t(1024));
    s.Undo();
    EXPECT_EQ(Cell(s, 0, 105, 500), 0);
    s.Redo();
    EXPECT_EQ(Cell(s, 0, 105, 500), 1);

    // A change of the map list keeps the maps it changed, not the big one.
    const std::size_t stroke = s.history.memoryUsed();
    s.BeginStep("New Map");
    ASSERT_EQ(s.NewMap("small", 3, 2), "");
    s.EndStep();
    s.BeginStep("Rename Map");
    ASSERT_EQ(s.RenameMap("tiny"), "");
    s.EndStep();
    EXPECT_LT(s.history.memoryUsed() - stroke, std::size_t(4096));
    s.Undo();
    s.Undo();
    EXPECT_EQ(s.MapCount(), 1);
    s.Redo();
    s.Redo();
    EXPECT_EQ(s.project.maps[1].name, "tiny");
}

// Random map strokes, metatile edits, map and screen commands and undo or redo: every
// undo and redo lands on a state the project had, in order.
TEST(MapSession, RandomEditsUndoAndRedoToTheStatesTheyLeft) {
    std::mt19937 random(26);
    EditorSession s = TwoMaps();
    std::vector<Project> states{s.WholeProject()};
    std::size_t at = 0;
    const auto pick = [&](int n) { return n > 0 ? int(random() % unsigned(n)) : 0; };
    for (int i = 0; i < 400; ++i) {
        const unsigned what = random() % 14;
        if (what >= 12) {
            if (what == 12 && at > 0) {
                s.Undo();
                --at;
            } else if (what == 13 && at + 1 < states.size()) {
                s.Redo();
                ++at;
            }
            ASSERT_EQ(s.WholeProject(), states[at]) << "at step " << i;
            continue;
        }
        const Project before = s.WholeProject();
        s.BeginStep("Edit");
        const int map = pick(s.MapCount()), tile = pick(s.MetatileCount());
        const int w = s.MapCount() ? s.project.maps[std::size_t(map)].width : 1;
        const int h = s.MapCount() ? s.project.maps[std::size_t(map)].height : 1;
        switch (what) {
        case 0:
        case 1:
            for (int n = 0; n < 5; ++n) s.PaintMapLine(map, pick(w), pick(h), pick(w), pick(h), tile);
            break;
        case 2: s.FillMapRect(map, pick(w), pick(h), pick(w), pick(h), tile); break;
        case 3: s.SetMetatileCharacter(tile, pick(2), 0, pick(256)); break;
        case 4: (void)s.NewMetatile(); break;
        case 5: s.SelectMetatile(tile); (void)s.DeleteMetatile(); break;
        case 6: s.SelectMap(map); (void)s.ResizeMap(1 + pick(9), 1 + pick(9)); break;
        case 7: (void)s.NewMap("map" + std::to_string(i), 1 + pick(8), 1 + pick(8)); break;
        case 8: s.SelectMap(map); if (s.MapCount() > 1) (void)s.DeleteMap(); break;
        case 9: (void)s.MetatilesFromScreen("screenmap" + std::to_string(i)); break;
        case 10: s.NewScreen(); break;  // the screens' steps between the maps'
        case 11:
            s.SelectScreen(pick(s.ScreenCount()));
            s.ScreenMouseDown(kLeftButton, pick(256), pick(192));
            break;
        }
        s.EndStep();
        if (s.WholeProject() != before) {
            states.resize(at + 1);
            states.push_back(s.WholeProject());
            ++at;
        }
    }
    while (at > 0) {
        s.Undo();
        ASSERT_EQ(s.WholeProject(), states[--at]);
    }
}
