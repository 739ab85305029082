// tavik-cli project (new, add-screen, extract, list, metatiles) and render of
// a project's screens and maps: the files written byte for byte, the lines
// printed, the refusals that leave every file as it was, the pixels drawn.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "ReferenceViews.h"
#include "files/DatFile.h"
#include "files/FileKind.h"
#include "files/ProjectFile.h"
#include "project/ProjectOps.h"
#include "view/ViewImage.h"

using tavik::Byte;
using tavik::FileKind;
using tavik::GraphicsSet;
using tavik::Project;
using tavik::ProjectScreen;
using tavik::Raster;
using tavik::test_support::CliFolderTest;
using tavik::test_support::IsUsageError;
using tavik::test_support::Slurp;
using tavik::test_support::Spit;
using Result = tavik::test_support::CliResult;
namespace fs = std::filesystem;

namespace {

// Characters 1 to 6 of distinct patterns and colours over a new document.
GraphicsSet SampleSet() {
    GraphicsSet set = tavik::NewGraphicsSet();
    for (int n = 1; n <= 6; ++n)
        for (int row = 0; row < 8; ++row) {
            set.PatternTable[std::size_t(n)][std::size_t(row)] = Byte(0x11 * n + row);
            set.ColorTable[std::size_t(n)][std::size_t(row)] = Byte(0x10 * (n + 1) + (row & 3) + 1);
        }
    set.SpritePatternTable[2][0] = 0xF0;
    return set;
}

tavik::ScreenCells Blank() {
    tavik::ScreenCells cells;
    cells.fill(Byte(' '));
    return cells;
}

// Two screens, a map of 2 x 1 metatiles, two objects and a bitmap: each kind
// of line list prints.
Project SampleProject() {
    Project project = tavik::ProjectOfSet(SampleSet());
    project.screens[0].cells = Blank();
    project.screens[0].cells[tavik::ScreenCellIndex(0, 0)] = 1;
    project.screens[0].cells[tavik::ScreenCellIndex(31, 0)] = 2;
    project.screens[0].cells[tavik::ScreenCellIndex(5, 23)] = 3;
    project.screens.push_back(ProjectScreen{"title", Blank(), {}});
    project.metatiles = {2, 1, {{4, 5}, {5, 6}, {1, 0}}};
    project.maps.push_back({"world", 3, 2, {0, 1, 2, 2, 1, 0}});
    const tavik::ObjectFrame frame{4, {{2, 0, 0}}};
    project.objects.push_back({"hero", {frame, frame, frame}});
    project.objects.push_back({"coin", {frame}});
    tavik::Bitmap bitmap;
    bitmap.name = "titlepic";
    bitmap.cells.fill(200);
    project.bitmaps.push_back(bitmap);
    return project;
}

Project Read(const std::string& path) {
    Project project;
    const tavik::ProjectLoad load = tavik::ReadProjectFile(path, project);
    EXPECT_TRUE(load.loaded) << load.refusal;
    return project;
}

std::string DatOf(const Project& project, const ProjectScreen& screen) {
    GraphicsSet set = project.set;
    tavik::SetNameTable(set, screen.cells);
    return tavik::DatFileBytes(set);
}

QImage DecodeImage(const std::string& bytes) {
    return QImage::fromData(QByteArray(bytes.data(), qsizetype(bytes.size()))).convertToFormat(QImage::Format_RGB32);
}

QImage ImageOf(const Raster& raster) {
    return QImage(reinterpret_cast<const uchar*>(raster.data()), raster.width(), raster.height(),
                  qsizetype(raster.width()) * 4, QImage::Format_RGB32)
        .copy();
}

// A map drawn character by character from its cells and metatiles, each
// character as the reference screen draws it, at zoom z.
Raster ReferenceMap(const Project& project, const tavik::TileMap& map, int z) {
    const int w = project.metatiles.width, h = project.metatiles.height;
    Raster image(map.width * w * 8 * z, map.height * h * 8 * z, tavik::Surface::kNavy);
    for (int cy = 0; cy < map.height * h; ++cy)
        for (int cx = 0; cx < map.width * w; ++cx) {
            const int tile = map.cells[std::size_t((cy / h) * map.width + cx / w)];
            const int character = project.metatiles.tiles[std::size_t(tile)][std::size_t((cy % h) * w + cx % w)];
            tavik::testing::ReferenceCharacter(image, project.set, character, 8 * z * cx, 8 * z * cy, z);
        }
    return image;
}

class ProjectCli : public CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        sample_ = SampleProject();
        ASSERT_EQ(tavik::ProjectRefusal(sample_), "");
        Spit(file("p.tavik"), tavik::ProjectFileBytes(sample_));
        Spit(file("in.dat"), tavik::DatFileBytes(SampleSet()));
    }

    // Writes broken.tavik, a project of a newer version; returns the reader's
    // refusal of it (naming the path as given).
    std::string brokenProject() const {
        Spit(file("broken.tavik"), "{\"format\": \"tavik-project\", \"version\": 2}\n");
        Project broken;
        const std::string refusal = tavik::ReadProjectBytes("broken.tavik", Slurp(file("broken.tavik")), broken).refusal;
        EXPECT_NE(refusal.find("newer"), std::string::npos) << refusal;
        return refusal;
    }

    // Every file of the folder with its bytes.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const std::string& name : listing()) files[name] = Slurp(file(name));
        return files;
    }

    Project sample_;
};

}  // namespace

// Catches a project made of the wrong set (a new document's instead of
// --from's, or the reverse), a screen not taken from the set's name table
// or named otherwise than screen0, and standard output unlike the file.
TEST_F(ProjectCli, NewWritesTheProjectOfItsSet) {
    GraphicsSet drawn = SampleSet();
    drawn.NameTable[3][4] = 6;
    Spit(file("drawn.dat"), tavik::DatFileBytes(drawn));
    const struct {
        std::vector<std::string> args;
        std::string out;
        GraphicsSet set;
    } cases[] = {
        {{"project", "new", "a.tavik", "--from", "drawn.dat"}, "a.tavik", drawn},
        {{"project", "new", "--from", "drawn.dat", "-"}, "-", drawn},
        {{"project", "new", "b.tavik"}, "b.tavik", tavik::NewGraphicsSet()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const Result result = run(c.args);
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string expected = tavik::ProjectFileBytes(tavik::ProjectOfSet(c.set));
        EXPECT_TRUE((c.out == "-" ? result.out : Slurp(file(c.out))) == expected);
        if (c.out != "-") {
            EXPECT_EQ(result.out, "");
        }
    }
    EXPECT_EQ(Read(file("a.tavik")).screens.at(0).name, "screen0");
    EXPECT_EQ(Read(file("a.tavik")).screens.at(0).cells[tavik::ScreenCellIndex(3, 4)], 6);
}

// Catches a screen added anywhere but last, cells not taken from --from (or
// not all 32 without it), --from's characters taken into the project, a
// warning missing or given when the characters are the same, and extract
// writing another screen or the wrong set: the extract of a screen added
// from a graphics file of the project's characters is that file again.
TEST_F(ProjectCli, AddScreenThenExtractGivesTheGraphicsFileBack) {
    GraphicsSet level = SampleSet();
    for (int column = 0; column < 32; ++column) level.NameTable[std::size_t(column)][7] = Byte(1 + column % 6);
    Spit(file("level.dat"), tavik::DatFileBytes(level));
    GraphicsSet other = level;
    other.PatternTable[1][0] ^= 0xFF;
    Spit(file("other.dat"), tavik::DatFileBytes(other));

    Result result = run({"project", "add-screen", "p.tavik", "level1", "--from", "level.dat"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out + result.err, "");
    result = run({"project", "add-screen", "p.tavik", "empty"});
    ASSERT_EQ(result.code, 0) << result.err;
    result = run({"project", "add-screen", "--from", "other.dat", "p.tavik", "changed"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "tavik-cli: warning: other.dat: its characters differ from those of p.tavik; the new "
                          "screen shows the project's characters\n");

    const Project project = Read(file("p.tavik"));
    Project expected = sample_;
    expected.screens.push_back({"level1", tavik::ScreenCellsOf(level), {}});
    expected.screens.push_back({"empty", Blank(), {}});
    expected.screens.push_back({"changed", tavik::ScreenCellsOf(other), {}});
    EXPECT_TRUE(project.screens == expected.screens);
    EXPECT_TRUE(project.set.PatternTable == sample_.set.PatternTable && project.set.ColorTable == sample_.set.ColorTable);
    EXPECT_TRUE(Slurp(file("p.tavik")) == tavik::ProjectFileBytes(expected));

    ASSERT_EQ(run({"project", "extract", "p.tavik", "level1", "out.dat"}).code, 0);
    EXPECT_TRUE(Slurp(file("out.dat")) == Slurp(file("level.dat")));
    result = run({"project", "extract", "p.tavik", "changed", "-"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(result.out == DatOf(expected, expected.screens.back()));
    EXPECT_FALSE(result.out == Slurp(file("other.dat")));
}

// Catches a kind of item left out or listed out of order, a map's size
// swapped, "1 frames", metatiles counted otherwise than by the project, and
// characters counted from a bitmap's cells or a map's metatile numbers.
TEST_F(ProjectCli, ListPrintsOneLinePerItem) {
    const Result result = run({"project", "list", "p.tavik"});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Characters: 32, 1, 2 and 3 on the screens, 4, 5, 6, 1 and 0 in the
    // metatiles; the bitmap's 200 is its own.
    EXPECT_EQ(result.out,
              "screen screen0\n"
              "screen title\n"
              "map world 3x2\n"
              "object hero 3 frames\n"
              "object coin 1 frame\n"
              "bitmap titlepic\n"
              "metatiles 3 2x1\n"
              "characters 8 used\n");
}

// Catches metatiles not cut at the project's size, a block equal to a
// metatile already there added again, the map not appended or of another
// size, the counts printed wrong, and a project written otherwise than the
// core's Metatiles From Screen leaves it.
TEST_F(ProjectCli, MetatilesMakesAMapOfAScreen) {
    Project project = tavik::ProjectOfSet(SampleSet());
    project.screens[0].cells = Blank();
    const int block[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        project.screens[0].cells[tavik::ScreenCellIndex(block[k][0], block[k][1])] = Byte(1 + k);
        project.screens[0].cells[tavik::ScreenCellIndex(30 + block[k][0], 22 + block[k][1])] = Byte(1 + k);
    }
    project.metatiles.tiles = {{32, 32, 32, 32}};
    Spit(file("m.tavik"), tavik::ProjectFileBytes(project));

    const Result result = run({"project", "metatiles", "m.tavik", "screen0", "world"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "map world 16x12: 1 metatile added, 190 reused\n");

    const Project written = Read(file("m.tavik"));
    ASSERT_EQ(written.maps.size(), 1u);
    EXPECT_EQ(written.metatiles.tiles, (std::vector<std::vector<Byte>>{{32, 32, 32, 32}, {1, 2, 3, 4}}));
    std::vector<Byte> cells(16 * 12, 0);
    cells.front() = cells.back() = 1;
    EXPECT_EQ(written.maps[0].cells, cells);
    const tavik::MetatilesFromScreenResult made = tavik::MetatilesFromScreen(project, project.screens[0].cells, "world");
    ASSERT_EQ(made.refusal, "");
    EXPECT_TRUE(Slurp(file("m.tavik")) == tavik::ProjectFileBytes(project));
}

// Every refusal: the exit code, the message, and every file of the folder
// as it was, byte for byte (no output, no temporary file). Catches a name
// checked too late or not at all, a project half-written before a refusal,
// an output of another kind replaced, and a reader's refusal reworded.
TEST_F(ProjectCli, RefusalsChangeNoFile) {
    const std::string brokenRefusal = brokenProject();
    Spit(file("note.tavik"), "remember the milk\n");
    Spit(file("note.dat"), "remember the milk\n");

    const struct {
        const char* name;
        std::vector<std::string> args;
        int code;
        std::string err;  // exit 1: the whole of standard error; exit 2: the reason
    } cases[] = {
        {"extract of an unknown screen", {"project", "extract", "p.tavik", "nosuch", "out.dat"}, 1,
         "tavik-cli: p.tavik: no screen is named \"nosuch\"\n"},
        {"metatiles of an unknown screen", {"project", "metatiles", "p.tavik", "nosuch", "m"}, 1,
         "tavik-cli: p.tavik: no screen is named \"nosuch\"\n"},
        {"a screen name taken by a screen", {"project", "add-screen", "p.tavik", "title"}, 1,
         "tavik-cli: p.tavik: \"title\" is already the name of a screen, map, object or bitmap\n"},
        {"a screen name taken by a map", {"project", "add-screen", "p.tavik", "world", "--from", "in.dat"}, 1,
         "tavik-cli: p.tavik: \"world\" is already the name of a screen, map, object or bitmap\n"},
        {"a map name taken by a bitmap", {"project", "metatiles", "p.tavik", "title", "titlepic"}, 1,
         "tavik-cli: p.tavik: \"titlepic\" is already the name of a screen, map, object or bitmap\n"},
        {"a refused project listed", {"project", "list", "broken.tavik"}, 1, "tavik-cli: " + brokenRefusal + "\n"},
        {"a refused project grown", {"project", "add-screen", "broken.tavik", "more"}, 1,
         "tavik-cli: " + brokenRefusal + "\n"},
        {"a missing --from", {"project", "add-screen", "p.tavik", "more", "--from", "missing.dat"}, 1, ""},
        {"new over another kind", {"project", "new", "note.tavik"}, 1,
         "tavik-cli: note.tavik: holds content of another kind, not a project file; give --force to replace it\n"},
        {"extract over another kind", {"project", "extract", "p.tavik", "title", "note.dat"}, 1,
         "tavik-cli: note.dat: holds content of another kind, not a graphics file; give --force to replace it\n"},
        {"extract over its project", {"project", "extract", "p.tavik", "title", "p.tavik", "--force"}, 1,
         "tavik-cli: refusing to replace the input file p.tavik with a graphics file\n"},
        {"a bad screen name", {"project", "add-screen", "p.tavik", "1st"}, 2,
         "project: bad screen name '1st' (1 to 31 letters, digits and _, not first a digit)"},
        {"a bad map name", {"project", "metatiles", "p.tavik", "title", "my-map"}, 2,
         "project: bad map name 'my-map' (1 to 31 letters, digits and _, not first a digit)"},
        {"no subcommand", {"project"}, 2,
         "project: missing subcommand (new, add-screen, extract, list or metatiles)"},
        {"an unknown subcommand", {"project", "remove", "p.tavik"}, 2, "project: unknown subcommand 'remove'"},
        {"a missing argument", {"project", "extract", "p.tavik"}, 2, "project: missing screen name and output file"},
        {"an argument too many", {"project", "list", "p.tavik", "q.tavik"}, 2, "project: too many arguments"},
        {"--force where nothing is replaced", {"project", "list", "p.tavik", "--force"}, 2,
         "project: --force does not go with project list"},
        {"--from where nothing is read", {"project", "extract", "p.tavik", "title", "o.dat", "--from", "in.dat"}, 2,
         "project: --from does not go with project extract"},
        {"--from without its file", {"project", "new", "a.tavik", "--from"}, 2, "project: --from needs a graphics file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<std::string, std::string> before = snapshot();
        const Result result = run(c.args);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.out, "");
        if (c.code == 2) {
            EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "tavik-cli: " + c.err);
            EXPECT_TRUE(IsUsageError(result.err, "project"));
        } else if (!c.err.empty()) {
            EXPECT_EQ(result.err, c.err);
        } else {
            EXPECT_NE(result.err, "");
        }
        EXPECT_TRUE(snapshot() == before);
    }
    // The same outputs with --force are written.
    EXPECT_EQ(run({"project", "new", "note.tavik", "--force"}).code, 0);
    EXPECT_EQ(tavik::KindOfBytes(Slurp(file("note.tavik"))), FileKind::Project);
    EXPECT_EQ(run({"project", "extract", "p.tavik", "title", "note.dat", "--force"}).code, 0);
    EXPECT_EQ(tavik::KindOfBytes(Slurp(file("note.dat"))), FileKind::Dat);
}

// Catches a project's screen drawn from the wrong screen (or the set's own
// name table), the name after "--view screen" taken for a file or lost, the
// old views not drawing the project's characters, and a map drawn with
// its metatiles' characters out of place or not scaled.
TEST_F(ProjectCli, RendersAScreenAndAWholeMap) {
    ProjectScreen& title = sample_.screens[1];
    for (int column = 0; column < 32; ++column) title.cells[tavik::ScreenCellIndex(column, 12)] = Byte(column % 7);
    Spit(file("p.tavik"), tavik::ProjectFileBytes(sample_));
    Spit(file("plain"), tavik::ProjectFileBytes(sample_));  // told by its content
    const auto screenOf = [&](const ProjectScreen& screen) {
        GraphicsSet set = sample_.set;
        tavik::SetNameTable(set, screen.cells);
        return set;
    };
    const struct {
        std::vector<std::string> args;
        Raster expected;
    } cases[] = {
        {{"render", "p.tavik", "a.png", "--view", "screen", "title"}, tavik::testing::ReferenceScreen(screenOf(title))},
        {{"render", "--view", "screen", "title", "p.tavik", "b.png"}, tavik::testing::ReferenceScreen(screenOf(title))},
        {{"render", "plain", "h.png", "--view", "screen", "title"}, tavik::testing::ReferenceScreen(screenOf(title))},
        {{"render", "--view", "screen", "p.tavik", "c.png"}, tavik::testing::ReferenceScreen(screenOf(sample_.screens[0]))},
        {{"render", "p.tavik", "d.png"}, tavik::testing::ReferenceScreen(screenOf(sample_.screens[0]))},
        {{"render", "p.tavik", "e.png", "--view", "patterns"}, tavik::testing::ReferencePatterns(sample_.set)},
        {{"render", "p.tavik", "f.png", "--view", "map", "world"}, ReferenceMap(sample_, sample_.maps[0], 1)},
        {{"render", "p.tavik", "g.png", "--view", "map", "world", "--scale", "3"}, ReferenceMap(sample_, sample_.maps[0], 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[2] == "--view" ? c.args[5] : c.args[2]);
        const Result result = run(c.args);
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string out = std::find_if(c.args.begin(), c.args.end(), [](const std::string& arg) {
                                    return arg.ends_with(".png");
                                })[0];
        const QImage image = DecodeImage(Slurp(file(out)));
        EXPECT_EQ(image.width(), c.expected.width());
        EXPECT_EQ(image.height(), c.expected.height());
        EXPECT_TRUE(image == ImageOf(c.expected));
    }
    EXPECT_EQ(ReferenceMap(sample_, sample_.maps[0], 1).width(), 3 * 2 * 8);
}

// A map too large for one image is refused before anything is drawn, with
// its size; a screen or map the project does not have, a name asked of a
// graphics file and a project the reader refuses are refused too. Catches a crash or an allocation of
// gigabytes for the 1024 x 1024 map of 4 x 4 metatiles (32768 pixels a
// side), a limit applied before the scale, and no output file left unmade.
TEST_F(ProjectCli, RenderRefusesWhatItCannotDraw) {
    Project huge = tavik::ProjectOfSet(SampleSet());
    huge.metatiles = {4, 4, {std::vector<Byte>(16, 1)}};
    huge.maps.push_back({"vast", 1024, 1024, std::vector<Byte>(1024 * 1024, 0)});
    huge.maps.push_back({"small", 128, 64, std::vector<Byte>(128 * 64, 0)});
    huge.maps.push_back({"thin", 512, 1, std::vector<Byte>(512, 0)});
    huge.maps.push_back({"wider", 513, 1, std::vector<Byte>(513, 0)});
    Spit(file("huge.tavik"), tavik::ProjectFileBytes(huge));
    const std::string brokenRefusal = brokenProject();
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"render", "huge.tavik", "o.png", "--view", "map", "vast"},
         "tavik-cli: huge.tavik: map \"vast\" would be 32768 x 32768 pixels; an image of a map is at most 16384 "
         "pixels a side\n"},
        {{"render", "huge.tavik", "o.png", "--view", "map", "small", "--scale", "16"},
         "tavik-cli: huge.tavik: map \"small\" would be 65536 x 32768 pixels at scale 16; an image of a map is at "
         "most 16384 pixels a side\n"},
        {{"render", "huge.tavik", "o.png", "--view", "map", "wider"},
         "tavik-cli: huge.tavik: map \"wider\" would be 16416 x 32 pixels; an image of a map is at most 16384 "
         "pixels a side\n"},
        {{"render", "p.tavik", "o.png", "--view", "map", "nosuch"}, "tavik-cli: p.tavik: no map is named \"nosuch\"\n"},
        {{"render", "p.tavik", "o.png", "--view", "screen", "nosuch"},
         "tavik-cli: p.tavik: no screen is named \"nosuch\"\n"},
        {{"render", "in.dat", "o.png", "--view", "screen", "title"},
         "tavik-cli: in.dat: a graphics file has one screen and no maps; --view screen NAME needs a project file\n"},
        {{"render", "broken.tavik", "o.png"}, "tavik-cli: " + brokenRefusal + "\n"},
        {{"render", "in.dat", "o.png", "--view", "map", "world"},
         "tavik-cli: in.dat: a graphics file has one screen and no maps; --view map NAME needs a project file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const Result result = run(c.args);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_FALSE(fs::exists(file("o.png")));
    }
    // 512 map cells of 4 characters: 16384 pixels, at the limit.
    const Result fits = run({"render", "huge.tavik", "o.png", "--view", "map", "thin"});
    EXPECT_EQ(fits.code, 0) << fits.err;
    EXPECT_EQ(DecodeImage(Slurp(file("o.png"))).size(), QSize(16384, 32));

    const Result badName = run({"render", "p.tavik", "o.png", "--view", "map", "9lives"});
    EXPECT_EQ(badName.code, 2);
    EXPECT_TRUE(IsUsageError(badName.err, "render"));
}
