/*
 * Checks the operations on a project's maps, metatiles, names, sprite placements and character use
 * with small data whose results can be worked out by hand. A map cell selects a metatile and the
 * metatile supplies the characters, so the map tests compare both levels through MapCharacterAt.
 * Tests of refusals copy the map or project first and compare it afterwards, because a refused
 * operation must leave its argument as it was. Each test builds its own data, so the tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GraphicsSet.h"
#include "project/Project.h"
#include "project/ProjectOps.h"

namespace tavik {
namespace {

// Metatiles of 3 x 2 whose character k of tile t is 10 * t + k.
MetatileSet ThreeByTwo(int count) {
    // Character numbers reveal their origin: 14 can only be character 4 of tile 1, which is column
    // 1 of that tile's second row, since characters run row by row. Byte limits this numbering to
    // 25 tiles, as tile 25 would reach 255 and wrap.
    MetatileSet metatiles{3, 2, {}};
    for (int t = 0; t < count; ++t) {
        std::vector<Byte> tile;
        for (int k = 0; k < 6; ++k) tile.push_back(Byte(10 * t + k));
        metatiles.tiles.push_back(tile);
    }
    return metatiles;
}

TEST(ProjectOps, AMapShowsItsMetatilesCharactersAndCharacter0PastItsEdges) {
    const MetatileSet metatiles = ThreeByTwo(3);
    const TileMap map{"m", 2, 2, {0, 1, 2, 1}};  // 6 x 4 characters
    struct Case {
        int cx, cy, character;
    } cases[] = {
        {0, 0, 0},  {2, 0, 2},  {0, 1, 3},  {2, 1, 5},   // tile 0
        {3, 0, 10}, {5, 1, 15},                          // tile 1: right of tile 0
        {0, 2, 20}, {4, 3, 14},                          // tiles 2 and 1 of the second map row
        {6, 0, 0},  {0, 4, 0},  {-1, 0, 0}, {0, -1, 0},  // past the edges
    };
    // For (4, 3), the map cell is column 4 / 3 = 1, row 3 / 2 = 1, so cells[3] selects tile 1;
    // inside it, k = 1 * 3 + 1 = 4 gives 14. Negative coordinates need their own check because C++
    // division truncates, making -1 / 3 equal 0, a valid column.
    for (const Case& c : cases) EXPECT_EQ(MapCharacterAt(metatiles, map, c.cx, c.cy), c.character) << c.cx << "," << c.cy;
}

TEST(ProjectOps, ResizingAMapKeepsItsTopLeftAndRefusesSizesOutOfRange) {
    TileMap map{"m", 3, 2, {1, 2, 3, 4, 5, 6}};
    // Widening changes the row stride, so the cells must be moved and not just extended: the 4
    // that began row 1 at index 3 must land at index 4, with 0 in the new column and row.
    EXPECT_EQ(ResizeMap(map, 4, 3), "");
    EXPECT_EQ(map.cells, (std::vector<Byte>{1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ResizeMap(map, 2, 1), "");
    EXPECT_EQ(map.width, 2);
    EXPECT_EQ(map.height, 1);
    EXPECT_EQ(map.cells, (std::vector<Byte>{1, 2}));
    // Both sides accept 1 to 1024; each pair breaks a bound, and the first four break just one, so
    // neither check can hide the other.
    for (const auto& [w, h] : {std::pair{0, 1}, {1, 0}, {1025, 1}, {1, 1025}, {-1, -1}}) {
        const TileMap before = map;
        EXPECT_NE(ResizeMap(map, w, h), "") << w << " x " << h;
        EXPECT_EQ(map, before);
    }
    EXPECT_EQ(ResizeMap(map, 1024, 1024), "");
    EXPECT_EQ(map.cells.size(), 1024u * 1024u);
}

TEST(ProjectOps, MetatilesFromScreenAddsEachNewBlockOnceAndMakesTheMap) {
    Project project = ProjectOfSet(NewGraphicsSet());
    project.metatiles = ThreeByTwo(1);  // tile 0: characters 0..5
    ScreenCells cells{};
    cells.fill(32);
    // The top-left block equals tile 0; the block right of it is new; the
    // right edge's blocks are one column wide (32 = 10 * 3 + 2).
    for (int k = 0; k < 6; ++k) cells[ScreenCellIndex(k % 3, k / 3)] = Byte(k);
    // The 7 begins the second block of the top row. The 9 falls in block column 10, row 11, at k =
    // 3 * 1 + 1 = 4.
    cells[ScreenCellIndex(3, 0)] = 7;
    cells[ScreenCellIndex(31, 23)] = 9;

    const MetatilesFromScreenResult result = MetatilesFromScreen(project, cells, "level");
    ASSERT_EQ(result.refusal, "");
    ASSERT_EQ(project.maps.size(), 1u);
    const TileMap& map = project.maps[0];
    // The width rounds up, 32 / 3 to 11, so the two leftover columns get blocks of their own; 24 /
    // 2 gives 12 exactly.
    EXPECT_EQ(map.width, 11);
    EXPECT_EQ(map.height, 12);
    // Counts metatiles and not blocks: the plain block of 32s occurs many times on this screen,
    // yet only tile 0, present beforehand, counts as reused.
    EXPECT_EQ(result.reused, 1);
    EXPECT_EQ(result.added, int(project.metatiles.tiles.size()) - 1);
    EXPECT_EQ(project.metatiles.tiles[map.cells[0]], project.metatiles.tiles[0]);
    for (int cy = 0; cy < kScreenRows; ++cy)
        for (int cx = 0; cx < kScreenColumns; ++cx)
            ASSERT_EQ(MapCharacterAt(project.metatiles, map, cx, cy), cells[ScreenCellIndex(cx, cy)]) << cx << "," << cy;
    EXPECT_EQ(MapCharacterAt(project.metatiles, map, 32, 0), 0);  // the padding of the edge's blocks

    // The same screen again adds nothing.
    const std::size_t tiles = project.metatiles.tiles.size();
    EXPECT_EQ(MetatilesFromScreen(project, cells, "again").added, 0);
    EXPECT_EQ(project.metatiles.tiles.size(), tiles);
}

TEST(ProjectOps, MetatilesFromScreenRefusesAClashingNameOrTooManyMetatilesAndChangesNothing) {
    // The 2 x 2 blocks divide the 32 x 24 screen into 16 x 12 = 192. Block 17, for example, starts
    // at cell (2, 2).
    Project project = ProjectOfSet(NewGraphicsSet());
    // 192 different 2 x 2 blocks: block b has character b at its top left.
    const auto blocks = [](Byte topRight) {
        ScreenCells cells{};
        for (int b = 0; b < 192; ++b) {
            cells[ScreenCellIndex(2 * (b % 16), 2 * (b / 16))] = Byte(b);
            cells[ScreenCellIndex(2 * (b % 16) + 1, 2 * (b / 16))] = topRight;
        }
        return cells;
    };
    const ScreenCells distinct = blocks(0);
    Project before = project;
    // The first name is already held by the project's screen, and the second starts with a digit.
    EXPECT_NE(MetatilesFromScreen(project, distinct, "screen0").refusal, "");
    EXPECT_NE(MetatilesFromScreen(project, distinct, "9lives").refusal, "");
    EXPECT_EQ(project, before);

    ASSERT_EQ(MetatilesFromScreen(project, distinct, "first").added, 192);
    before = project;
    // With 1 at the top right no block matches a stored one, so 192 + 192 = 384 metatiles would be
    // needed. The comparison below also rules out a partial addition that stops at 256.
    EXPECT_EQ(MetatilesFromScreen(project, blocks(1), "second").refusal,
              "the screen needs more metatiles than the 256 a project can hold");
    EXPECT_EQ(project, before);
}

TEST(ProjectOps, NamesAreUniqueAcrossScreensMapsObjectsAndBitmaps) {
    Project project = ProjectOfSet(NewGraphicsSet());
    project.maps.push_back({"world", 1, 1, {0}});
    project.objects.push_back({"hero", {{1, {{0, 0, 0}}}}});
    project.bitmaps.push_back(Bitmap{"title", {}, {}, {}});
    for (const char* taken : {"screen0", "world", "hero", "title"}) EXPECT_NE(NameRefusal(project, taken), "") << taken;
    // The last name has 32 characters, one over the limit.
    for (const char* bad : {"", "2x", "a-b", "a b", "abcdefghijklmnopqrstuvwxyzABCDEF"}) EXPECT_NE(NameRefusal(project, bad), "") << bad;
    EXPECT_EQ(NameRefusal(project, "_level_9"), "");
    EXPECT_EQ(NameRefusal(project, "abcdefghijklmnopqrstuvwxyzABCDE"), "");  // 31 characters
    // The third argument is the item's present name, which is exempt from the clash check; without
    // it "world" is refused above.
    EXPECT_EQ(NameRefusal(project, "world", "world"), "");                   // a rename to itself
    EXPECT_EQ(MapsUsingMetatile(project, 0), std::vector<std::string>{"world"});
    EXPECT_TRUE(MapsUsingMetatile(project, 1).empty());
}

TEST(ProjectOps, PlacementsExpandToTheChipsAttributeEntries) {
    Project project = ProjectOfSet(NewGraphicsSet());
    project.set.SpriteColorTable[3] = 0x5A;  // only the low nibble is a colour
    project.set.SpriteColorTable[4] = 0x07;
    project.objects.push_back({"hero", {{1, {{3, 0, 0}}}, {1, {{4, -16, 0}, {3, 0, 16}, {4, 0, -16}}}}});
    ProjectScreen& screen = project.screens[0];
    screen.sprites = {
        {"", 3, 0, 0, 0},        // y 0 is drawn from vertical position 255
        {"", 4, 0, -32, -31},    // early clock: x + 32, bit 0x80
        {"hero", 0, 1, -20, 180}, // layers at (-36, 180) left out, (-20, 196) left out, (-20, 164) early
        {"", 3, 0, 255, 191},
    };
    // Each entry holds y - 1 modulo 256, x, 4 * sprite number, then colour. For the second
    // placement, y = -31 gives -32, stored as 224, and x = -32 becomes 0 with 0x80 added to colour
    // 7. The expected order follows the placements, then the layers within a frame.
    const std::vector<SpriteAttribute> entries = ExpandPlacements(project, screen);
    const std::vector<SpriteAttribute> expected = {
        {255, 0, 12, 0x0A}, {224, 0, 16, 0x87}, {163, 12, 16, 0x87}, {190, 255, 12, 0x0A}};
    EXPECT_EQ(entries, expected);
    const auto bytes = SpriteAttributeBytes(entries);
    // Four entries of four bytes fill indexes 0 to 15, so the end mark comes at 16. Index 9 is the
    // x of the third entry, 4 * 2 + 1.
    EXPECT_EQ(bytes[16], kSpriteListEnd);
    for (std::size_t i = 17; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(bytes[9], 12);

    // 32 entries fill the table and leave no end entry; more are dropped.
    screen.sprites.assign(40, SpritePlacement{"", 3, 0, 10, 10});
    const auto full = SpriteAttributeBytes(ExpandPlacements(project, screen));
    for (int k = 0; k < kHardwareSprites; ++k) ASSERT_EQ(full[std::size_t(4 * k)], 9) << k;
}

TEST(ProjectOps, CharactersInUseCountScreensAndMetatilesNotBitmaps) {
    Project project = ProjectOfSet(NewGraphicsSet());
    project.screens[0].cells.fill(32);
    project.screens[0].cells[5] = 200;
    project.metatiles.tiles.push_back({1, 2, 3, 4});
    Bitmap bitmap;
    bitmap.name = "picture";
    bitmap.cells.fill(99);
    project.bitmaps.push_back(bitmap);
    // The metatile counts although no map uses it, while the bitmap's 99 must not appear, as its
    // cells are kept apart from the screens'.
    const auto used = CharactersInUse(project);
    std::vector<int> numbers;
    for (int c = 0; c < kCharacters; ++c)
        if (used[c]) numbers.push_back(c);
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 32, 200}));
}

}  // namespace
}  // namespace tavik
