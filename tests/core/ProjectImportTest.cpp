// A picture imported as a screen of a project, over the characters that the
// project's other screens and metatiles already use.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "picture/PictureImport.h"
#include "project/ProjectOps.h"
#include "view/Render.h"
#include "../common/ScreenPictures.h"

using namespace tavik;
using namespace tavik::picture;

namespace {

// Cells 0..count-1 show the 16 bits of from + k (k the cell number, from + k
// nonzero) as white pixels in their rows 0 and 2; the rest is black. So
// count + 1 distinct cells with the black ones, or count when it is 768.
RgbaImage Numbers(int from, int count) {
    RgbaImage image(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) image.set(x, y, 0, 0, 0);
    for (int k = 0; k < count; ++k) {
        const int x0 = (k % kScreenColumns) * 8, y0 = (k / kScreenColumns) * 8;
        for (int bit = 0; bit < 16; ++bit)
            if ((from + k) >> bit & 1) image.set(x0 + bit % 8, y0 + bit / 8 * 2, 255, 255, 255);
    }
    return image;
}

Raster Drawn(const GraphicsSet& characters, const ScreenCells& cells) {
    GraphicsSet set = characters;
    SetNameTable(set, cells);
    return test_support::ScreenRaster(set);
}

RgbaImage FromRaster(const Raster& raster) { return test_support::PictureOfRaster(raster); }

// The project of a set that the importer made of picture.
Project ProjectOfPicture(const RgbaImage& picture) {
    GraphicsSet set = NewGraphicsSet();
    EXPECT_TRUE(ImportPicture(picture, {}, set).imported);
    return ProjectOfSet(set);
}

const ProjectScreen* ScreenNamed(const Project& project, const std::string& name) {
    for (const ProjectScreen& screen : project.screens)
        if (screen.name == name) return &screen;
    return nullptr;
}

// The characters that used marks kept their pattern and colour bytes.
void ExpectKept(const GraphicsSet& before, const GraphicsSet& after, const std::array<bool, kCharacters>& used) {
    for (int c = 0; c < kCharacters; ++c)
        if (used[std::size_t(c)]) {
            EXPECT_EQ(after.PatternTable[std::size_t(c)], before.PatternTable[std::size_t(c)]) << "character " << c;
            EXPECT_EQ(after.ColorTable[std::size_t(c)], before.ColorTable[std::size_t(c)]) << "character " << c;
        }
}

}  // namespace

// A picture whose cells the project's characters hold already adds nothing:
// the new screen is the first one, character for character, dithered or not.
TEST(ProjectImport, APictureAlreadyThereReusesEveryCharacter) {
    RgbaImage photo(64, 48);  // few enough cells for no merging
    for (int y = 0; y < photo.height; ++y)
        for (int x = 0; x < photo.width; ++x) photo.set(x, y, x * 4, y * 5, 128);
    for (const Dither dither : {Dither::None, Dither::Ordered, Dither::Diffusion}) {
        SCOPED_TRACE(int(dither));
        const RgbaImage& picture = dither == Dither::None ? Numbers(1, 200) : photo;
        GraphicsSet set = NewGraphicsSet();
        const ImportReport first = ImportPicture(picture, {dither, 0, 255, false}, set);
        ASSERT_TRUE(first.imported);
        ASSERT_EQ(first.mergedCells, 0);
        Project project = ProjectOfSet(set);
        const ProjectImportReport report = ImportPictureIntoProject(picture, {dither, 0, 255, false}, project, "again");
        ASSERT_TRUE(report.imported) << report.refusal;
        EXPECT_FALSE(report.replaced);
        EXPECT_EQ(report.addedCharacters, 0);
        EXPECT_EQ(report.mergedCells, 0);
        EXPECT_EQ(report.reusedCharacters, first.distinctCells);
        ASSERT_EQ(project.screens.size(), 2u);
        EXPECT_EQ(project.screens[1].name, "again");
        EXPECT_EQ(project.screens[1].cells, project.screens[0].cells);
        EXPECT_TRUE(project.set == set);
    }
}

// A character counts by what it shows: random bytes (many rows not in the
// importer's own form, one colour under a pattern, the lower colour in
// front) are reused for the cells they show. With every character in use,
// a cell one pixel off goes onto the character it came from rather than
// changing any.
TEST(ProjectImport, CellsGoOntoTheUsedCharacterThatShowsThemBest) {
    std::mt19937 random(7);
    GraphicsSet set = NewGraphicsSet();
    for (int c = 0; c < kCharacters; ++c)
        for (int y = 0; y < 8; ++y) {
            set.PatternTable[std::size_t(c)][std::size_t(y)] = Byte(random());
            set.ColorTable[std::size_t(c)][std::size_t(y)] = Byte(random());
        }
    Project project = ProjectOfSet(set);
    for (int cell = 0; cell < kScreenCells; ++cell) project.screens[0].cells[std::size_t(cell)] = Byte(cell * 7 % 256);
    const Raster shown = Drawn(set, project.screens[0].cells);
    const Project before = project;

    Project exact = project;
    const ProjectImportReport same = ImportPictureIntoProject(FromRaster(shown), {}, exact, "same");
    ASSERT_TRUE(same.imported) << same.refusal;
    EXPECT_EQ(same.reusedCharacters, 256);
    EXPECT_EQ(same.addedCharacters, 0);
    EXPECT_EQ(same.mergedCells, 0);
    EXPECT_EQ(exact.screens[1].cells, project.screens[0].cells);

    // The first pixel of every cell of the top row turned to another colour.
    RgbaImage changed = FromRaster(shown);
    for (int column = 0; column < kScreenColumns; ++column) {
        const Rgb32 v = shown.pixel(column * 8, 0);
        const bool black = (v & 0xFFFFFF) == (DisplayColor(Palette(), 1) & 0xFFFFFF);
        const Rgb32 other = DisplayColor(Palette(), black ? 15 : 1);
        changed.set(column * 8, 0, int(other >> 16 & 255), int(other >> 8 & 255), int(other & 255));
    }
    const ProjectImportReport report = ImportPictureIntoProject(changed, {}, project, "changed");
    ASSERT_TRUE(report.imported) << report.refusal;
    EXPECT_EQ(report.addedCharacters, 0);
    EXPECT_EQ(report.reusedCharacters, 256);
    EXPECT_EQ(report.mergedCells, report.distinctCells - 256);
    EXPECT_GT(report.mergedCells, 0);
    EXPECT_EQ(project.screens[1].cells, project.screens[0].cells);
    EXPECT_TRUE(project.set == before.set);
}

// New cells take the characters no screen and no metatile uses, in screen
// order, and leave the used ones as they were byte for byte; when too few
// are free, the rest is merged and still no used character changes.
TEST(ProjectImport, NewCellsFillOnlyFreeCharactersThenMerge) {
    struct Case {
        int otherCells;  // distinct cells of the first screen, black not counted
        int newCells;
        int free;
    };
    // The first screen uses characters 0..otherCells (its black one last),
    // a metatile character 120.
    const Case cases[] = {
        {100, 50, 154}, {100, 154, 154}, {100, 160, 154}, {250, 30, 5}, {255, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.otherCells * 1000 + c.newCells);
        Project project = ProjectOfPicture(Numbers(1, c.otherCells));
        project.metatiles.tiles.push_back({120, 0, 0, 0});
        project.maps.push_back({"level", 1, 1, {0}});
        const Project before = project;
        const std::array<bool, kCharacters> used = CharactersInUse(before);
        const RgbaImage picture = Numbers(1001, c.newCells);
        const ProjectImportReport report = ImportPictureIntoProject(picture, {}, project, "second");
        ASSERT_TRUE(report.imported) << report.refusal;
        EXPECT_EQ(report.distinctCells, c.newCells + 1);
        ExpectKept(before.set, project.set, used);
        EXPECT_EQ(project.screens[0], before.screens[0]);
        EXPECT_EQ(project.metatiles, before.metatiles);
        EXPECT_EQ(project.maps, before.maps);
        const ProjectScreen* second = ScreenNamed(project, "second");
        ASSERT_NE(second, nullptr);
        // The black cells reuse the first screen's black character.
        EXPECT_EQ(second->cells.back(), before.screens[0].cells.back());
        std::set<int> added;
        for (const Byte n : second->cells)
            if (!used[n]) added.insert(n);
        EXPECT_EQ(int(added.size()), report.addedCharacters);
        if (c.newCells <= c.free) {
            EXPECT_EQ(report.addedCharacters, c.newCells);
            EXPECT_EQ(report.reusedCharacters, 1);
            EXPECT_EQ(report.mergedCells, 0);
            // In screen order after the used ones, 120 passed over.
            const int firstFree = c.otherCells + 1, last = firstFree + c.newCells - 1;
            EXPECT_EQ(second->cells[0], firstFree);
            EXPECT_EQ(*added.rbegin(), last + (last >= 120 ? 1 : 0));
            GraphicsSet alone = NewGraphicsSet();
            ImportPicture(picture, {}, alone);
            EXPECT_TRUE(Drawn(project.set, second->cells) == Drawn(alone, ScreenCellsOf(alone)));
        } else {
            // Only black is there already: every other cell is added or merged.
            EXPECT_LE(report.addedCharacters, c.free);
            EXPECT_EQ(report.mergedCells, c.newCells - report.addedCharacters);
        }
    }
}

// --chars bounds the characters written; cells may still show a used
// character outside it, and free ones outside it are neither written nor
// shown.
TEST(ProjectImport, NewCharactersStayInTheRange) {
    struct Case {
        int first, last, newCells;
    };
    for (const Case c : {Case{100, 149, 40}, Case{100, 149, 80}, Case{30, 30, 3}}) {
        SCOPED_TRACE(c.first * 1000 + c.newCells);
        Project project = ProjectOfPicture(Numbers(1, 20));  // characters 0..20 used, 20 black
        const Project before = project;
        const std::array<bool, kCharacters> used = CharactersInUse(before);
        const ProjectImportReport report =
            ImportPictureIntoProject(Numbers(5001, c.newCells), {Dither::None, c.first, c.last, false}, project, "ranged");
        ASSERT_TRUE(report.imported) << report.refusal;
        const int free = c.last - c.first + 1;
        EXPECT_EQ(report.addedCharacters, std::min(c.newCells, free));
        EXPECT_EQ(report.mergedCells > 0, c.newCells > free);
        for (int n = 0; n < kCharacters; ++n)
            if (n < c.first || n > c.last) {
                EXPECT_EQ(project.set.PatternTable[std::size_t(n)], before.set.PatternTable[std::size_t(n)]) << n;
                EXPECT_EQ(project.set.ColorTable[std::size_t(n)], before.set.ColorTable[std::size_t(n)]) << n;
            }
        for (const Byte n : project.screens[1].cells) EXPECT_TRUE(used[n] || (n >= c.first && n <= c.last)) << int(n);
    }
}

// Replacing a screen frees the characters only it used: the same picture
// that must be merged as a new screen fits in their place, and the screen
// keeps its place and its sprites.
TEST(ProjectImport, ReplacingAScreenFreesItsOwnCharacters) {
    Project project = ProjectOfPicture(Numbers(1, 150));  // characters 0..150
    project.screens[0].sprites.push_back({"", 3, 0, 10, 20});
    project.screens.push_back({"other", {}, {}});  // character 0 only
    const RgbaImage picture = Numbers(7001, 200);

    Project added = project;
    const ProjectImportReport asNew = ImportPictureIntoProject(picture, {}, added, "third");
    ASSERT_TRUE(asNew.imported);
    EXPECT_FALSE(asNew.replaced);
    EXPECT_LE(asNew.addedCharacters, 105);
    EXPECT_GT(asNew.mergedCells, 0);

    const ProjectImportReport replaced = ImportPictureIntoProject(picture, {}, project, "screen0");
    ASSERT_TRUE(replaced.imported) << replaced.refusal;
    EXPECT_TRUE(replaced.replaced);
    EXPECT_EQ(replaced.mergedCells, 0);
    // Black from the first free black character, 150; character 0, which
    // "other" keeps, shows none of the new cells.
    EXPECT_EQ(replaced.reusedCharacters, 1);
    EXPECT_EQ(replaced.addedCharacters, 200);
    EXPECT_EQ(project.screens[0].cells.back(), 150);
    ASSERT_EQ(project.screens.size(), 2u);
    EXPECT_EQ(project.screens[0].name, "screen0");
    EXPECT_EQ(project.screens[0].sprites.size(), 1u);
    EXPECT_EQ(project.screens[1].name, "other");
    GraphicsSet alone = NewGraphicsSet();
    ImportPicture(picture, {}, alone);
    EXPECT_TRUE(Drawn(project.set, project.screens[0].cells) == Drawn(alone, ScreenCellsOf(alone)));
}

// A refused name or picture leaves the project as it was.
TEST(ProjectImport, RefusalsChangeNothing) {
    Project project = ProjectOfPicture(Numbers(1, 10));
    project.metatiles.tiles.push_back({0, 0, 0, 0});
    project.maps.push_back({"level", 1, 1, {0}});
    const Project before = project;
    struct Case {
        RgbaImage picture;
        ImportOptions options;
        std::string name, refusal;
    };
    const Case cases[] = {
        {Numbers(1, 5), {}, "level", "\"level\" is already the name of a screen, map, object or bitmap"},
        {Numbers(1, 5), {}, "2nd", "\"2nd\" is not a name: 1 to 31 letters, digits and _, not beginning with a digit"},
        {RgbaImage(), {}, "title", "The picture is empty"},
        {RgbaImage(300, 10), {}, "title", "The picture is 300 x 10 pixels, larger than the screen's 256 x 192"},
        {Numbers(1, 5), {Dither::None, 9, 3, false}, "title", "The character range 9-3 is not within 0-255"},
    };
    for (const Case& c : cases) {
        const ProjectImportReport report = ImportPictureIntoProject(c.picture, c.options, project, c.name);
        EXPECT_FALSE(report.imported);
        EXPECT_EQ(report.refusal, c.refusal);
        EXPECT_TRUE(project == before);
    }
}
