/*
 * Checks the operations on a 32-byte sprite pattern against a plain model of 16 by 16 booleans. A
 * transformation runs on the packed bytes, the matching pixel map runs on the grid, and the two
 * results must agree. Other tests pin the byte layout, the rounding of pointer positions and the
 * colour cycle with fixed values. Two of the tests go through the shared list of transformations,
 * one of them by position, so the order of that list matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "editor/SpriteOps.h"

using namespace tavik;

namespace {

// A sprite as pixels, [row][column], independent of the byte layout.
using Grid = std::array<std::array<bool, 16>, 16>;

// Reads through SpritePixel, so the grid is only as right as that function;
// SpritePixels.MapToTheirHalfAndBit pins the layout by comparing raw bytes.
Grid ToGrid(const SpritePattern& sprite) {
    Grid grid{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) grid[y][x] = SpritePixel(sprite, x, y);
    return grid;
}

// Where each pixel goes under a transformation: (row, column) -> (row, column).
using PixelMap = std::function<std::pair<int, int>(int y, int x)>;

// The map has to send the 256 cells to 256 different cells within 0 to 15. With two sources on one
// target the later would overwrite the earlier, and a cell without a source would stay clear.
Grid Moved(const Grid& grid, const PixelMap& to) {
    Grid result{};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const auto [ny, nx] = to(y, x);
            result[ny][nx] = grid[y][x];
        }
    return result;
}

// The fixed seed gives the same twenty random sprites on every run. The full and the empty sprite
// are added as extremes: a bit lost or let in at an edge shows up there at once.
std::vector<SpritePattern> SampleSprites() {
    std::mt19937 random(4711);
    std::vector<SpritePattern> sprites;
    for (int n = 0; n < 20; ++n) {
        SpritePattern sprite{};
        for (Byte& b : sprite) b = Byte(random());
        sprites.push_back(sprite);
    }
    SpritePattern full{};
    full.fill(0xFF);
    sprites.push_back(full);
    sprites.push_back(SpritePattern{});
    return sprites;
}

// Takes the row first, while SetSpritePixel takes the column first.
SpritePattern SinglePixel(int y, int x) {
    SpritePattern sprite{};
    SetSpritePixel(sprite, x, y, true);
    return sprite;
}

struct Transformation {
    const char* name;
    std::function<void(SpritePattern&)> apply;
    PixelMap to;
};

// RepeatingRestoresTheSprite matches its periods to these entries by index, so an entry added or
// moved here needs the same change there. Adding 15 modulo 16 steps back by one without a negative
// value: row 0 shifted up goes to row 15. The rotation sends (0, 0) to (0, 15), the top right
// corner.
const std::vector<Transformation>& Transformations() {
    static const std::vector<Transformation> all = {
        {"rotate", RotateSpriteClockwise, [](int y, int x) { return std::pair{x, 15 - y}; }},
        {"mirror x", [](SpritePattern& s) { MirrorSpriteX(s); }, [](int y, int x) { return std::pair{y, 15 - x}; }},
        {"mirror y", [](SpritePattern& s) { MirrorSpriteY(s); }, [](int y, int x) { return std::pair{15 - y, x}; }},
        {"shift up", ShiftSpritePatternUp, [](int y, int x) { return std::pair{(y + 15) % 16, x}; }},
        {"shift down", ShiftSpritePatternDown, [](int y, int x) { return std::pair{(y + 1) % 16, x}; }},
        {"shift left", ShiftSpritePatternLeft, [](int y, int x) { return std::pair{y, (x + 15) % 16}; }},
        {"shift right", ShiftSpritePatternRight, [](int y, int x) { return std::pair{y, (x + 1) % 16}; }},
    };
    return all;
}

}  // namespace

// Bytes 0 to 15 are the rows of the left half, bytes 16 to 31 those of the right half, and bit 7
// is the leftmost pixel. Row 3, column 8 is therefore byte 16 + 3 = 19 with value 0x80, and column
// 7 beside it is byte 3 with value 0x01.
TEST(SpritePixels, MapToTheirHalfAndBit) {
    struct Case {
        int y, x, byte;
        Byte value;
    };
    const std::vector<Case> cases = {
        {3, 8, 19, 0x80}, {3, 7, 3, 0x01}, {0, 0, 0, 0x80}, {15, 15, 31, 0x01}, {15, 0, 15, 0x80}, {0, 15, 16, 0x01},
    };
    for (const Case& c : cases) {
        SpritePattern sprite{};
        EXPECT_TRUE(PaintSpritePixel(sprite, c.x, c.y, true));
        SpritePattern expected{};
        expected[c.byte] = c.value;
        EXPECT_EQ(sprite, expected) << "row " << c.y << " column " << c.x;
    }
}

TEST(SpritePixels, PaintReportsOnlyRealChanges) {
    SpritePattern sprite{};
    sprite[19] = 0x01;  // a neighbour in the same byte must survive
    EXPECT_TRUE(PaintSpritePixel(sprite, 8, 3, true));
    EXPECT_FALSE(PaintSpritePixel(sprite, 8, 3, true));
    EXPECT_EQ(sprite[19], 0x81);
    EXPECT_TRUE(PaintSpritePixel(sprite, 8, 3, false));
    EXPECT_FALSE(PaintSpritePixel(sprite, 8, 3, false));
    EXPECT_EQ(sprite[19], 0x01);
}

// The position is rounded first and divided by 8 afterwards: 7.5 becomes 8 and gives cell 1, while
// 6.5 becomes 6 and gives cell 0. Huge and infinite values end at cell 0 or 15, and NaN gives 0.
TEST(SpriteCellAt, RoundsHalvesToEvenThenDividesAndClamps) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<double, int>> cases = {
        {0.0, 0},   {7.0, 0},    {7.49, 0},  {7.5, 1},     {8.5, 1},  {15.5, 2},  {16.5, 2},    {6.5, 0},
        {-0.5, 0},  {-3.0, 0},   {-9.0, 0},  {-1e300, 0},  {120.0, 15}, {127.9, 15}, {128.0, 15}, {500.0, 15},
        {1e300, 15}, {inf, 15}, {-inf, 0},  {nan, 0},
    };
    for (auto [position, cell] : cases) EXPECT_EQ(SpriteCellAt(position), cell) << position;
}

// Only the low four bits count: 0x93 is taken as 3 and gives 4, 0x1F as 15 and wraps to 1, and
// 0x10 as 0 and gives 1.
TEST(NextSpriteColor, CyclesOneToFifteenAndFoldsAnyByteIntoRange) {
    const std::vector<std::pair<int, int>> cases = {{1, 2}, {14, 15}, {15, 1}, {0, 1}, {0x93, 4}, {0x1F, 1}, {0xFF, 1}, {0x10, 1}};
    for (auto [from, to] : cases) EXPECT_EQ(NextSpriteColor(Byte(from)), to) << from;
}

TEST(SpriteTransformations, MovePixelsAsTheirNamesSayForAnySprite) {
    for (const Transformation& t : Transformations())
        for (const SpritePattern& original : SampleSprites()) {
            SpritePattern sprite = original;
            t.apply(sprite);
            EXPECT_EQ(ToGrid(sprite), Moved(ToGrid(original), t.to)) << t.name;
        }
}

TEST(SpriteTransformations, RepeatingRestoresTheSprite) {
    // Four quarter turns, two mirrors, sixteen shifts.
    const std::vector<int> periods = {4, 2, 2, 16, 16, 16, 16};
    for (std::size_t i = 0; i < periods.size(); ++i)
        for (const SpritePattern& original : SampleSprites()) {
            SpritePattern sprite = original;
            for (int n = 0; n < periods[i]; ++n) Transformations()[i].apply(sprite);
            EXPECT_EQ(sprite, original) << Transformations()[i].name;
        }
}

// The same sprite is turned on and on, so each expected corner is the start of the next turn.
TEST(RotateSpriteClockwise, CarriesAPixelRoundTheFourCorners) {
    SpritePattern sprite = SinglePixel(0, 0);
    for (auto [y, x] : {std::pair{0, 15}, {15, 15}, {15, 0}, {0, 0}}) {
        RotateSpriteClockwise(sprite);
        EXPECT_EQ(sprite, SinglePixel(y, x)) << "expected the pixel at row " << y << " column " << x;
    }
}

TEST(ShiftSprite, CrossesTheHalfBoundaryAndWraps) {
    struct Case {
        const char* name;
        void (*shift)(SpritePattern&);
        int fromY, fromX, toY, toX;
    };
    const std::vector<Case> cases = {
        {"right 7->8", ShiftSpritePatternRight, 5, 7, 5, 8},   {"right 15->0", ShiftSpritePatternRight, 5, 15, 5, 0},
        {"right 0->1", ShiftSpritePatternRight, 2, 0, 2, 1},   {"left 8->7", ShiftSpritePatternLeft, 9, 8, 9, 7},
        {"left 0->15", ShiftSpritePatternLeft, 9, 0, 9, 15},   {"left 15->14", ShiftSpritePatternLeft, 1, 15, 1, 14},
        {"up left half", ShiftSpritePatternUp, 0, 3, 15, 3},   {"up right half", ShiftSpritePatternUp, 0, 12, 15, 12},
        {"up 1->0", ShiftSpritePatternUp, 1, 9, 0, 9},         {"down left half", ShiftSpritePatternDown, 15, 3, 0, 3},
        {"down right half", ShiftSpritePatternDown, 15, 12, 0, 12},
    };
    for (const Case& c : cases) {
        SpritePattern sprite = SinglePixel(c.fromY, c.fromX);
        c.shift(sprite);
        EXPECT_EQ(sprite, SinglePixel(c.toY, c.toX)) << c.name;
    }
    // In bytes: column 7 leaves bit 0 of byte r for bit 7 of byte 16 + r.
    SpritePattern sprite{};
    sprite[4] = 0x01;
    ShiftSpritePatternRight(sprite);
    EXPECT_EQ(sprite[4], 0x00);
    EXPECT_EQ(sprite[20], 0x80);
}

TEST(MirrorSprite, ReportsWhetherAnyByteChanged) {
    // Left half the mirror image of the right half in every row: unchanged by a left-right mirror.
    SpritePattern symmetric{};
    // Mixing the row number into 0x93 makes the rows differ from each other. Row 0 sets columns 0,
    // 3, 6 and 7 and their partners 15, 12, 9 and 8.
    for (int r = 0; r < 16; ++r)
        for (int x = 0; x < 8; ++x)
            if ((0x93 ^ r) & (0x80 >> x)) {
                SetSpritePixel(symmetric, x, r, true);
                SetSpritePixel(symmetric, 15 - x, r, true);
            }
    SpritePattern sprite = symmetric;
    EXPECT_FALSE(MirrorSpriteX(sprite));
    EXPECT_EQ(sprite, symmetric);

    sprite = SinglePixel(4, 2);
    EXPECT_TRUE(MirrorSpriteX(sprite));
    // A single changed row is enough.
    sprite = symmetric;
    // Flips row 15, column 11 alone; its partner in column 4 stays as it was, so only this last
    // row is asymmetric.
    sprite[31] ^= 0x10;
    EXPECT_TRUE(MirrorSpriteX(sprite));

    SpritePattern empty{};
    // An empty sprite is its own mirror image, so there is no change to report.
    EXPECT_FALSE(MirrorSpriteY(empty));
    sprite = SinglePixel(0, 9);
    EXPECT_TRUE(MirrorSpriteY(sprite));
    EXPECT_EQ(sprite, SinglePixel(15, 9));
}
