/*
 * Checks the project format in both directions: a project becomes JSON text, and that text becomes
 * an equal project again. RichProject builds in memory what the fixture holds as text, so the byte
 * comparison, the round trip and the refusals all rest on the two agreeing. The refusal cases
 * change one spot of the fixture, or of a built project, and compare the message. Each failed load
 * must also leave the caller's project as it was. Tests that touch the disk work in a TempDir of
 * their own.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/ProjectFile.h"
#include "model/GraphicsSet.h"
#include "project/Project.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so a caller has to check for
// empty before trusting a comparison. Binary mode keeps line ends as they are on disk.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Owns a fresh directory and removes it with all its contents when the test's scope ends, also
// after a failed ASSERT, which returns from the test.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::path(testing::TempDir()) / "tavik-project-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs a writable string
        // rather than a constant.
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Consecutive values that wrap at 256: with start 0, cell 255 holds 255 and cell 256 holds 0
// again, so the same row of 32 comes back every 8 rows.
ScreenCells CellsFrom(int start) {
    ScreenCells cells{};
    for (int i = 0; i < kScreenCells; ++i) cells[i] = Byte(start + i);
    return cells;
}

// The project of tests/fixtures/project/rich.tavik, which was written by an
// independent JSON pretty-printer (indent 2) from the same formulas: every
// member of the format, ranges at their ends.
Project RichProject() {
    Project project;
    for (int c = 0; c < kCharacters; ++c)
        for (int r = 0; r < kCharacterRows; ++r) {
            // The cast keeps the low 8 bits: c = 255, r = 7 gives 1876, stored as 84.
            project.set.PatternTable[c][r] = Byte(c * 7 + r * 13);
            project.set.ColorTable[c][r] = Byte(c + r * 16);
        }
    for (int s = 0; s < kSprites; ++s) {
        for (int b = 0; b < kSpriteBytes; ++b) project.set.SpritePatternTable[s][b] = Byte(s * 3 + b);
        project.set.SpriteColorTable[s] = Byte(s & 15);
    }
    // "hero" is referred to by name and defined further down; its frame 1 is the second and last
    // of the two frames given there.
    project.screens.push_back({"title", CellsFrom(0), {{"", 5, 0, -32, -31}, {"hero", 0, 1, 255, 191}}});
    project.screens.push_back({"level_2", CellsFrom(7), {}});
    // The set's own name table has to match the first screen, or the project read back would not
    // compare equal to this one.
    SetNameTable(project.set, project.screens[0].cells);
    project.metatiles.width = 3;
    project.metatiles.height = 2;
    for (int t = 0; t < 3; ++t) {
        std::vector<Byte> tile;
        // Six bytes make one 3 x 2 metatile; tile 1 holds 6 to 11.
        for (int i = 0; i < 6; ++i) tile.push_back(Byte(t * 6 + i));
        project.metatiles.tiles.push_back(tile);
    }
    TileMap world{"world", 4, 2, {}};
    // i % 3 stays below the number of metatiles. The first row is 0, 1, 2, 0, the text "00010200"
    // that a refusal case looks for.
    for (int i = 0; i < 8; ++i) world.cells.push_back(Byte(i % 3));
    project.maps.push_back(world);
    project.objects.push_back({"hero", {{1, {{0, 0, 0}}}, {255, {{63, -16, 16}, {1, 16, -16}}}}});
    Bitmap picture;
    picture.name = "picture";
    for (int i = 0; i < kBitmapCharacters; ++i)
        for (int r = 0; r < kCharacterRows; ++r) {
            picture.patterns[i][r] = Byte(i + r);
            picture.colors[i][r] = Byte(i * 3 + r);
        }
    picture.cells = CellsFrom(3);
    project.bitmaps.push_back(picture);
    return project;
}

// Changes the first match only. If from is not there, the test is marked failed and the text comes
// back unchanged, so a case cannot quietly run on the good file.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ProjectFile, WritesTheFormatsTextByteForByte) {
    const std::string fixture = Slurp(TAVIK_FIXTURES "/project/rich.tavik");
    ASSERT_FALSE(fixture.empty());
    EXPECT_EQ(ProjectFileBytes(RichProject()), fixture);
}

TEST(ProjectFile, ReadsEveryMemberAndWritesTheSameFileAgain) {
    const std::string fixture = Slurp(TAVIK_FIXTURES "/project/rich.tavik");
    Project read;
    const ProjectLoad load = ReadProjectBytes("rich.tavik", fixture, read);
    ASSERT_TRUE(load.loaded) << load.refusal;
    EXPECT_EQ(read, RichProject());
    EXPECT_EQ(ProjectFileBytes(read), fixture);

    // Lower-case digits and another layout read as the same project, which
    // is written back in the format's own text.
    std::string loose;
    // Drops every space and line feed, inside strings too, and lowers every A to F; this is
    // harmless only while no name in the fixture contains any of them.
    for (const char c : fixture)
        if (c != '\n' && c != ' ') loose += (c >= 'A' && c <= 'F') ? char(c - 'A' + 'a') : c;
    Project again;
    ASSERT_TRUE(ReadProjectBytes("loose.tavik", Replaced(loose, "tavik-project", "tavik-project"), again).loaded);
    EXPECT_EQ(again, RichProject());
}

TEST(ProjectFile, ANewDocumentsProjectRoundTripsThroughAFile) {
    TempDir dir;
    const Project project = ProjectOfSet(NewGraphicsSet());
    ASSERT_EQ(project.screens.size(), 1u);
    EXPECT_EQ(project.screens[0].name, "screen0");
    std::string error;
    ASSERT_TRUE(WriteProjectFile(dir.file("p.tavik"), project, &error)) << error;
    // Starts from a full project so that anything the load fails to replace shows up in the
    // comparison.
    Project read = RichProject();
    ASSERT_TRUE(ReadProjectFile(dir.file("p.tavik"), read).loaded);
    EXPECT_EQ(read, project);
    EXPECT_EQ(read.set, NewGraphicsSet());
}

struct BadProject {
    const char* what;
    std::string text;
    std::string message;  // the refusal after "bad.tavik"
};

TEST(ProjectFile, EveryRefusalNamesTheMemberAndLoadsNothing) {
    const std::string good = Slurp(TAVIK_FIXTURES "/project/rich.tavik");
    Project noScreens = RichProject();
    noScreens.screens.clear();
    noScreens.objects.clear();
    // Row 1 of the first screen (row 0 is also sprite 0's pattern).
    const std::string row1 = "\"202122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F\"";
    // Each replacement relies on the order of members in the file, since the first match is the
    // one changed. For a name used twice the later member is blamed: the map is renamed to "hero",
    // yet the refusal names objects[0].
    const std::vector<BadProject> cases = {
        {"truncated", good.substr(0, good.size() / 2), " is not JSON text: line "},
        {"not JSON", "NAME\r\n", " is not JSON text: line 1, column 1: "},
        {"not an object", "[]", ": the file: an object is needed, not an array"},
        {"format", Replaced(good, "\"tavik-project\"", "\"tavik-map\""), ": format: \"tavik-map\" is not \"tavik-project\""},
        {"newer version", Replaced(good, "\"version\": 1", "\"version\": 2"),
         ": version: 2 is not 1: the file was made by a newer TAVIK"},
        {"version as text", Replaced(good, "\"version\": 1", "\"version\": \"1\""),
         ": version: a whole number is needed, not a string"},
        {"no version", Replaced(good, "\"version\": 1,", ""), ": the file: the member \"version\" is missing"},
        {"unknown member", Replaced(good, "\"maps\": [", "\"levels\": [], \"maps\": ["), ": levels: unknown member"},
        {"missing member", Replaced(good, ",\n      \"sprites\": []", ""), ": screens[1]: the member \"sprites\" is missing"},
        {"member twice", Replaced(good, "\"name\": \"title\",", "\"name\": \"title\", \"name\": \"t2\","),
         ": screens[0].name: the member is given twice"},
        {"short hex", Replaced(good, row1, "\"0001\""), ": screens[0].cells[1]: not 64 hexadecimal digits"},
        {"not hex", Replaced(good, row1, "\"2G2122232425262728292A2B2C2D2E2F303132333435363738393A3B3C3D3E3F\""),
         ": screens[0].cells[1]: not 64 hexadecimal digits"},
        {"rows missing", Replaced(good, row1 + ",", ""), ": screens[0].cells: 23 rows where 24 are needed"},
        {"number in an array", Replaced(good, row1, "7"), ": screens[0].cells[1]: a string or an object is needed, not a number"},
        {"fraction", Replaced(good, "\"ticks\": 1,", "\"ticks\": 1.5,"),
         ": objects[0].frames[0].ticks: a whole number is needed, not a number with a fraction or an exponent"},
        {"map cell past the last metatile", Replaced(good, "\"00010200\"", "\"00010300\""),
         ": maps[0].cells[0]: map cell 2 is metatile 3, and there are 3 metatiles"},
        {"huge width", Replaced(good, "\"width\": 4", "\"width\": 100000"), ": maps[0].width: 100000 is out of its range, 1 to 1024"},
        {"metatile side", Replaced(good, "\"width\": 3", "\"width\": 5"), ": metatiles.width: 5 is out of its range, 1 to 4"},
        {"name twice", Replaced(good, "\"name\": \"world\"", "\"name\": \"hero\""),
         ": objects[0].name: \"hero\" is used twice (also maps[0].name)"},
        {"illegal name", Replaced(good, "\"name\": \"level_2\"", "\"name\": \"2nd level\""),
         ": screens[1].name: \"2nd level\" is not a name: 1 to 31 letters, digits and _, not beginning with a digit"},
        {"x out of range", Replaced(good, "\"x\": 255", "\"x\": 256"), ": screens[0].sprites[1].x: 256 is out of its range, -32 to 255"},
        {"unknown object", Replaced(good, "\"object\": \"hero\"", "\"object\": \"villain\""),
         ": screens[0].sprites[1].object: no object is named \"villain\""},
        {"frame past the last", Replaced(good, "\"frame\": 1", "\"frame\": 2"),
         ": screens[0].sprites[1].frame: 2 is not a frame of \"hero\", which has 2"},
        {"no screen", ProjectFileBytes(noScreens), ": screens: a project holds at least one screen"},
        {"nested too deep", Replaced(good, "\"bitmaps\": [", "\"bitmaps\": [[[[[[[[[[]]]]]]]]]], \"b\": ["),
         ": bitmaps[0][0][0][0][0][0][0]: nested deeper than any member of a project"},
    };
    for (const BadProject& bad : cases) {
        Project project = RichProject();
        // Makes the project differ from the fixture, so a partly applied load cannot pass as no
        // change.
        project.screens[0].name = "untouched";
        const Project before = project;
        const ProjectLoad load = ReadProjectBytes("bad.tavik", bad.text, project);
        EXPECT_FALSE(load.loaded) << bad.what;
        // rfind from position 0 tests for a prefix, which lets the JSON cases leave out the
        // parser's own wording.
        EXPECT_EQ(load.refusal.rfind("bad.tavik" + bad.message, 0), 0u) << bad.what << ": " << load.refusal;
        EXPECT_EQ(project, before) << bad.what;
    }
}

TEST(ProjectFile, RefusesWhatTheWriterWouldNotWrite) {
    Project empty = RichProject();
    empty.screens.clear();
    EXPECT_EQ(ProjectRefusal(empty), "screens: a project holds at least one screen");

    // 32 hardware sprites fit; one more does not. Layers that cannot be seen
    // make no entry.
    Project crowded = RichProject();
    crowded.objects[0].frames[1].layers = {{0, 0, 0}, {1, 16, 16}, {2, -16, -16}, {3, 0, 0}};
    auto& placements = crowded.screens[0].sprites;
    placements.clear();
    // Seven placements of four visible layers make 28; the one at (-32, 191) adds two and two
    // plain sprites bring it to 32. The next plain one is the 33rd, at index 10.
    for (int i = 0; i < 7; ++i) placements.push_back({"hero", 0, 1, 16 * i, 20});
    placements.push_back({"hero", 0, 1, -32, 191});  // the two (0, 0) layers are seen, the others are off the ranges
    placements.push_back({"", 9, 0, 0, 0});
    placements.push_back({"", 9, 0, 0, 0});
    EXPECT_EQ(ProjectRefusal(crowded), "");
    placements.push_back({"", 9, 0, 0, 0});
    EXPECT_EQ(ProjectRefusal(crowded), "screens[0].sprites[10]: the screen's placements make more than 32 hardware sprites");

    TempDir dir;
    std::string error;
    // The refusal must come before the file is created, as the last check shows.
    EXPECT_FALSE(WriteProjectFile(dir.file("crowded.tavik"), crowded, &error));
    EXPECT_NE(error.find("more than 32 hardware sprites"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir.file("crowded.tavik")));
}

TEST(ProjectFile, AFileLargerThan64MiBIsRefusedBeforeItIsRead) {
    TempDir dir;
    const std::string path = dir.file("huge.tavik");
    { std::ofstream(path) << "{"; }
    // Extends the one-byte file to 100 MiB, past the limit of 64. Had the contents been parsed,
    // the refusal would be about JSON instead of the size.
    ASSERT_EQ(truncate(path.c_str(), off_t(100) << 20), 0);  // sparse: no disk used
    Project project = RichProject();
    const ProjectLoad load = ReadProjectFile(path, project);
    EXPECT_FALSE(load.loaded);
    EXPECT_EQ(load.refusal, path + " is larger than 64 MiB, too large for a project file");
    EXPECT_EQ(project, RichProject());
}

}  // namespace
}  // namespace tavik
