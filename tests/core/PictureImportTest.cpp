#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "model/GraphicsSet.h"
#include "picture/ColorDistance.h"
#include "picture/PictureImport.h"
#include "view/Render.h"
#include "../common/ScreenPictures.h"

using namespace tavik;
using namespace tavik::picture;

namespace {

RgbaImage FromRaster(const Raster& raster) { return test_support::PictureOfRaster(raster); }
Raster Screen(const GraphicsSet& set) { return test_support::ScreenRaster(set); }

Rgb32 Shown(int color) { return DisplayColor(Palette(), color); }

// A set whose screen the importer can show exactly: cells drawn from `used`
// random characters in first..first+used-1.
GraphicsSet RandomSet(unsigned seed, int first, int used) {
    std::mt19937 random(seed);
    GraphicsSet set = NewGraphicsSet();
    for (int n = first; n < first + used; ++n)
        for (int y = 0; y < 8; ++y) {
            set.PatternTable[std::size_t(n)][std::size_t(y)] = Byte(random());
            set.ColorTable[std::size_t(n)][std::size_t(y)] = Byte(random());
        }
    for (auto& column : set.NameTable)
        for (Byte& name : column) name = Byte(first + int(random() % unsigned(used)));
    return set;
}

}  // namespace

// Published CIEDE2000 test pairs (Sharma, Wu, Dalal 2005): a wrong hue
// average or rotation term moves these.
TEST(PictureColor, DeltaE2000MatchesPublishedPairs) {
    struct Case {
        Lab x, y;
        double expected;
    };
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
        {{50, -0.001, 2.49}, {50, 0.0009, -2.49}, 4.8045},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(DeltaE2000(c.x, c.y), c.expected, 1e-4);
        EXPECT_NEAR(DeltaE2000(c.y, c.x), c.expected, 1e-4);
    }
    const Lab white = SrgbToLab(255, 255, 255);
    EXPECT_NEAR(white.L, 100, 0.01);
    EXPECT_NEAR(white.a, 0, 0.01);
}

// (0, 68, 102) is nearest to colour 12 in RGB distance but to colour 4
// perceptually: a row of it beside white must get the pair 15 / 4. The other
// rows pin the canonical form.
TEST(PictureRows, PairAndBitsOfLeastPerceptualError) {
    struct Case {
        std::array<std::array<int, 3>, 8> pixels;
        Byte pattern, color;
    };
    const std::array<int, 3> W{255, 255, 255}, T{0, 68, 102}, K{0, 0, 0}, R{252, 85, 84};
    const Case cases[] = {
        {{W, W, T, T, W, T, T, T}, 0xC8, 0xF4},  // white is the higher colour: its bits set
        {{R, R, R, R, R, R, R, R}, 0x00, 0x88},  // one colour: pattern 0, fg = bg
        {{K, K, K, K, K, K, K, K}, 0x00, 0x11},
        {{K, R, K, R, K, R, K, R}, 0x55, 0x81},  // lower colour number is the background
        {{R, K, R, K, R, K, R, K}, 0xAA, 0x81},
    };
    for (const Case& c : cases) {
        std::array<ColorCosts, 8> costs;
        for (int x = 0; x < 8; ++x) {
            const Byte px[4] = {Byte(c.pixels[x][0]), Byte(c.pixels[x][1]), Byte(c.pixels[x][2]), 255};
            costs[std::size_t(x)] = PixelCosts(px);
        }
        const RowChoice row = ChooseRow(costs);
        EXPECT_EQ(row.pattern, c.pattern);
        EXPECT_EQ(row.color, c.color);
    }
}

// Alpha below 128 and the exact grey of colour 0 become colour 0; alpha 128
// is opaque, and a grey one step off is matched like any colour.
TEST(PictureImport, TransparencyAndColourZeroGrey) {
    struct Case {
        int r, g, b, a;
        int color;
    };
    const Case cases[] = {
        {255, 0, 0, 0, 0}, {255, 255, 255, 127, 0}, {0, 0, 0, 128, 1}, {64, 64, 64, 255, 0},
        {65, 64, 64, 255, 1}, {255, 255, 255, 128, 15},
    };
    RgbaImage image(8, int(std::size(cases)));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < 8; ++x) image.set(x, y, cases[y].r, cases[y].g, cases[y].b, cases[y].a);
    GraphicsSet set = NewGraphicsSet();
    const ImportReport report = ImportPicture(image, {}, set);
    ASSERT_TRUE(report.imported) << report.refusal;
    const int n = set.NameTable[0][0];
    for (int y = 0; y < image.height; ++y) {
        EXPECT_EQ(set.PatternTable[std::size_t(n)][std::size_t(y)], 0) << "row " << y;
        EXPECT_EQ(set.ColorTable[std::size_t(n)][std::size_t(y)], cases[y].color * 17) << "row " << y;
    }
    EXPECT_DOUBLE_EQ(report.meanError, report.floorError);
}

// Colour 0 comes from the source pixels alone: a dither or the scaling that
// moves opaque pixels onto colour 0's grey never makes them transparent.
// Random dark greys around that grey, none of them exactly it, and black and
// mid-grey checks that average to it when scaled down, under every dither;
// a scaled-down picture of that grey alone stays colour 0.
TEST(PictureImport, OpaquePixelsNeverBecomeColourZero) {
    std::mt19937 random(7);
    RgbaImage greys(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            int v = 40 + int(random() % 60);
            if (v == 64) v = 63;
            greys.set(x, y, v, v, v);
        }
    RgbaImage checks(2 * kScreenWidth, 2 * kScreenHeight), grey(2 * kScreenWidth, 2 * kScreenHeight);
    for (int y = 0; y < checks.height; ++y)
        for (int x = 0; x < checks.width; ++x) {
            const int v = (x + y) % 2 ? 128 : 0;
            checks.set(x, y, v, v, v);
            grey.set(x, y, 64, 64, 64);
        }
    const struct {
        const char* name;
        const RgbaImage& image;
        bool fit;
        int transparent;
    } pictures[] = {{"dark greys", greys, false, 0}, {"checks scaled down", checks, true, 0},
                    {"colour 0's grey scaled down", grey, true, kScreenWidth * kScreenHeight}};
    const Rgb32 colorZero = Shown(0);
    for (const auto& picture : pictures)
        for (const Dither dither : {Dither::None, Dither::Ordered, Dither::Diffusion}) {
            SCOPED_TRACE(std::string(picture.name) + ", dither " + std::to_string(int(dither)));
            GraphicsSet set = NewGraphicsSet();
            ASSERT_TRUE(ImportPicture(picture.image, {dither, 0, 255, picture.fit}, set).imported);
            const Raster screen = Screen(set);
            int transparent = 0;
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x) transparent += screen.pixel(x, y) == colorZero;
            EXPECT_EQ(transparent, picture.transparent);
        }
}

// A small picture goes to the top left, the rest of the screen black; the
// sprites are kept and the error counts the picture's pixels alone.
TEST(PictureImport, SmallPictureTopLeftOnBlack) {
    RgbaImage image(13, 10);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const Rgb32 v = Shown((x / 4 + y) % 2 ? 15 : 1);
            image.set(x, y, int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255));
        }
    GraphicsSet set = NewGraphicsSet();
    set.SpritePatternTable[5][3] = 0x42;
    set.SpriteColorTable[5] = 9;
    const GraphicsSet before = set;
    const ImportReport report = ImportPicture(image, {}, set);
    ASSERT_TRUE(report.imported) << report.refusal;
    EXPECT_EQ(report.placedWidth, 13);
    EXPECT_EQ(report.placedHeight, 10);
    EXPECT_EQ(report.meanError, 0);
    EXPECT_EQ(set.SpritePatternTable, before.SpritePatternTable);
    EXPECT_EQ(set.SpriteColorTable, before.SpriteColorTable);
    const Raster screen = Screen(set);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool inside = x < 13 && y < 10;
            const Byte* p = inside ? image.at(x, y) : nullptr;
            const Rgb32 expected = inside ? MakeRgb32(p[0], p[1], p[2]) : Shown(1);
            ASSERT_EQ(screen.pixel(x, y), expected) << x << "," << y;
        }
    // Cells of the picture, the black one and its two edge cells: 2 x 2 in all
    // (the picture spans two cells each way), plus black.
    EXPECT_EQ(report.distinctCells, 5);
}

// Cells that differ only in their colours are different characters; equal
// cells share one.
TEST(PictureImport, SamePatternInOtherColoursIsAnotherCharacter) {
    // Along the top row: the left half of each cell in white, red, white,
    // blue, and a cell all white and one all red (pattern 0 each), all on black.
    const int fronts[] = {15, 8, 15, 4, 15, 8};
    RgbaImage image(48, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 48; ++x) {
            const int cell = x / 8;
            const Rgb32 v = Shown(x % 8 < 4 || cell >= 4 ? fronts[cell] : 1);
            image.set(x, y, int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255));
        }
    GraphicsSet set = NewGraphicsSet();
    const ImportReport report = ImportPicture(image, {}, set);
    ASSERT_TRUE(report.imported) << report.refusal;
    EXPECT_EQ(report.distinctCells, 6);  // five of the picture, and black
    EXPECT_EQ(report.mergedCells, 0);
    EXPECT_EQ(report.meanError, 0);
    const auto name = [&](int column) { return set.NameTable[std::size_t(column)][0]; };
    EXPECT_EQ(name(0), name(2));
    const std::set<Byte> names{name(0), name(1), name(3), name(4), name(5), set.NameTable[6][0]};
    EXPECT_EQ(names.size(), 6u);
    const Raster screen = Screen(set);
    for (int x = 0; x < 48; ++x) {
        const Byte* p = image.at(x, 3);
        ASSERT_EQ(screen.pixel(x, 3), MakeRgb32(p[0], p[1], p[2])) << x;
    }
}

// Any screen of at most the available number of distinct cells comes back
// pixel for pixel, whatever characters made it.
TEST(PictureImport, RepresentableScreensComeBackExactly) {
    struct Case {
        unsigned seed;
        int first, used;
        ImportOptions options;
    };
    const Case cases[] = {
        {1, 0, 256, {}},
        {2, 32, 90, {}},
        {3, 128, 128, {Dither::None, 128, 255, false}},
        {4, 200, 40, {Dither::None, 10, 49, false}},
        {5, 0, 1, {Dither::None, 7, 7, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        const GraphicsSet source = RandomSet(c.seed, c.first, c.used);
        const Raster expected = Screen(source);
        GraphicsSet set = NewGraphicsSet();
        const ImportReport report = ImportPicture(FromRaster(expected), c.options, set);
        ASSERT_TRUE(report.imported) << report.refusal;
        EXPECT_EQ(report.mergedCells, 0);
        EXPECT_EQ(report.meanError, 0);
        EXPECT_TRUE(Screen(set) == expected);
        for (const auto& column : set.NameTable)
            for (const Byte name : column) {
                EXPECT_GE(name, c.options.firstCharacter);
                EXPECT_LE(name, c.options.lastCharacter);
            }
    }
}

// Larger than the screen: refused with its size and nothing changed, unless
// fit scales it down by area averaging, proportions kept.
TEST(PictureImport, LargerPictureRefusedOrFitted) {
    // Black and white columns: point sampling would give black or white,
    // averaging gives one grey.
    RgbaImage image(512, 300);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.set(x, y, x % 2 ? 255 : 0, x % 2 ? 255 : 0, x % 2 ? 255 : 0);
    GraphicsSet set = NewGraphicsSet();
    const GraphicsSet before = set;
    ImportReport report = ImportPicture(image, {}, set);
    EXPECT_FALSE(report.imported);
    EXPECT_TRUE(report.tooLarge);
    EXPECT_NE(report.refusal.find("512 x 300"), std::string::npos) << report.refusal;
    EXPECT_EQ(set, before);

    ImportOptions fit;
    fit.fit = true;
    report = ImportPicture(image, fit, set);
    ASSERT_TRUE(report.imported) << report.refusal;
    EXPECT_EQ(report.placedWidth, 256);
    EXPECT_EQ(report.placedHeight, 150);

    const RgbaImage scaled = FitToScreen(image);
    ASSERT_EQ(scaled.width, 256);
    ASSERT_EQ(scaled.height, 150);
    for (const int x : {0, 100, 255}) {
        const Byte* p = scaled.at(x, 77);
        EXPECT_EQ(p[0], 128);
        EXPECT_EQ(p[3], 255);
    }
    // Tall, partly transparent: alpha averaged, colour weighted by alpha.
    RgbaImage tall(3, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 3; ++x) tall.set(x, y, 200, 10, 10, y % 2 ? 255 : 0);
    const RgbaImage narrow = FitToScreen(tall);
    EXPECT_EQ(narrow.width, 1);
    EXPECT_EQ(narrow.height, 192);
    EXPECT_EQ(narrow.at(0, 50)[0], 200);
    EXPECT_NEAR(narrow.at(0, 50)[3], 128, 8);
    // Never scaled up.
    EXPECT_EQ(FitToScreen(RgbaImage(100, 50)).width, 100);
}

// The characters outside the range and the sprites are kept byte for byte;
// the whole screen names characters of the range, black surround included.
TEST(PictureImport, RangeKeepsTheRestOfTheBase) {
    GraphicsSet base = RandomSet(9, 0, 256);
    for (auto& sprite : base.SpritePatternTable) sprite.fill(0x5A);
    base.SpriteColorTable.fill(7);
    const Raster picture = Screen(RandomSet(10, 0, 300 > 256 ? 256 : 300));
    RgbaImage image(100, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) {
            const Rgb32 v = picture.pixel(x, y);
            image.set(x, y, int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255));
        }
    GraphicsSet set = base;
    const ImportReport report = ImportPicture(image, {Dither::None, 128, 255, false}, set);
    ASSERT_TRUE(report.imported) << report.refusal;
    for (int n = 0; n < 128; ++n) {
        EXPECT_EQ(set.PatternTable[std::size_t(n)], base.PatternTable[std::size_t(n)]) << n;
        EXPECT_EQ(set.ColorTable[std::size_t(n)], base.ColorTable[std::size_t(n)]) << n;
    }
    EXPECT_EQ(set.SpritePatternTable, base.SpritePatternTable);
    EXPECT_EQ(set.SpriteColorTable, base.SpriteColorTable);
    for (int column = 0; column < kScreenColumns; ++column)
        for (int row = 0; row < kScreenRows; ++row) EXPECT_GE(set.NameTable[std::size_t(column)][std::size_t(row)], 128);
    EXPECT_EQ(set.NameTable[31][23], set.NameTable[20][20]);  // the black surround
}

// 300 distinct cells, each a pair differing in one pixel: the merge keeps
// the limit, counts what it merged, and merges the near twins first.
TEST(PictureImport, MergesDownToTheLimit) {
    RgbaImage image(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) image.set(x, y, 0, 0, 0);
    // Cell k (k < 300) shows the 9 bits of k/2 as white pixels in its top two
    // rows, and odd k a red dot at the bottom right.
    for (int k = 0; k < 300; ++k) {
        const int x0 = (k % 32) * 8, y0 = (k / 32) * 8;
        for (int bit = 0; bit < 9; ++bit)
            if ((k / 2 + 1) >> bit & 1) image.set(x0 + bit % 8, y0 + bit / 8 * 2, 255, 255, 255);
        if (k % 2) image.set(x0 + 7, y0 + 7, 252, 85, 84);
    }
    struct Case {
        int first, last, merged;
    };
    for (const Case c : {Case{0, 255, 301 - 256}, Case{0, 149, 301 - 150}, Case{100, 299 - 100, 301 - 100}}) {
        GraphicsSet set = NewGraphicsSet();
        const ImportReport report = ImportPicture(image, {Dither::None, c.first, c.last, false}, set);
        ASSERT_TRUE(report.imported) << report.refusal;
        EXPECT_EQ(report.distinctCells, 301);  // with the black cells
        EXPECT_EQ(report.mergedCells, c.merged);
        std::set<int> used;
        for (const auto& column : set.NameTable)
            for (const Byte name : column) used.insert(name);
        EXPECT_EQ(int(used.size()), 301 - c.merged);
        if (c.last == 255) {
            // Merging twins costs one pixel each: at most 45 of 49152 wrong.
            EXPECT_GT(report.meanError, 0);
            EXPECT_LT(report.meanError * 256 * 192, 45 * 60.0);
        }
    }
}

// The dithers trade flat rows for smoother gradients: seen from afar (8 x 8
// blocks averaged in linear light) a grey ramp is closer to its source.
TEST(PictureImport, DithersFollowAGradientCloser) {
    RgbaImage image(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const int v = 30 + x * 200 / 255;
            image.set(x, y, v, v, v);
        }
    auto linear = [](int c) { return std::pow(c / 255.0, 2.2); };
    auto blockLab = [&](auto pixelAt, int bx, int by) {
        double sum[3] = {0, 0, 0};
        for (int y = by; y < by + 8; ++y)
            for (int x = bx; x < bx + 8; ++x) {
                const std::array<int, 3> p = pixelAt(x, y);
                for (int k = 0; k < 3; ++k) sum[k] += linear(p[std::size_t(k)]) / 64;
            }
        auto back = [](double l) { return 255 * std::pow(l, 1 / 2.2); };
        return SrgbToLab(back(sum[0]), back(sum[1]), back(sum[2]));
    };
    auto blockError = [&](Dither dither) {
        GraphicsSet set = NewGraphicsSet();
        EXPECT_TRUE(ImportPicture(image, {dither, 0, 255, false}, set).imported);
        const Raster screen = Screen(set);
        double error = 0;
        for (int by = 0; by < kScreenHeight; by += 8)
            for (int bx = 0; bx < kScreenWidth; bx += 8) {
                const Lab shown = blockLab([&](int x, int y) {
                    const Rgb32 v = screen.pixel(x, y);
                    return std::array<int, 3>{int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)};
                }, bx, by);
                const Lab source = blockLab([&](int x, int y) {
                    return std::array<int, 3>{image.at(x, y)[0], image.at(x, y)[1], image.at(x, y)[2]};
                }, bx, by);
                error += DeltaE2000(shown, source);
            }
        return error / (32 * 24);
    };
    const double none = blockError(Dither::None);
    const double ordered = blockError(Dither::Ordered), diffusion = blockError(Dither::Diffusion);
    EXPECT_LT(ordered, none * 0.95) << none;
    EXPECT_LT(diffusion, none * 0.95) << none;
}
