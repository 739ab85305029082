// The picture importer on decoded pixels of any size up to 300 x 300: a
// refusal changes nothing; an import uses at most the characters of its
// range, numbered from the first in screen order, keeps everything outside
// the range, writes each row in canonical form (at most two colours, the
// lower one the background), shows no colour 0 for a picture without
// colour-0 pixels under any dither or scaling, and never reports less
// error than the floor.
//
// A picture the characters can show exactly (whole cells of palette colours,
// two a row, no more cells than characters) comes back pixel for pixel.
//
// Input: width and height (two bytes each, taken 1..300), an options byte
// (dither, fit, whether the range is given, exact), the range's first and
// last characters, then the RGBA bytes, repeated to fill the picture. An
// exact picture is whole cells (up to 256 x 192) whose rows take a colour
// byte (two colours 1..15) and a pattern byte from the bytes instead.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>

#include "FuzzCheck.h"
#include "picture/PictureImport.h"
#include "view/Render.h"

using namespace tavik;
using namespace tavik::picture;

namespace {

constexpr int kMaxSide = 300;
constexpr std::size_t kHeader = 7;

GraphicsSet Varied() {
    GraphicsSet set;
    for (int c = 0; c < kCharacters; ++c)
        for (int r = 0; r < kCharacterRows; ++r) {
            set.PatternTable[c][r] = Byte(c * 5 + r);
            set.ColorTable[c][r] = Byte(c + 16 * r);
        }
    for (int s = 0; s < kSprites; ++s) {
        for (int b = 0; b < kSpriteBytes; ++b) set.SpritePatternTable[s][b] = Byte(s + 3 * b);
        set.SpriteColorTable[s] = Byte(s);
    }
    return set;
}

bool IsColorZeroPixel(const Byte* p) { return p[3] < 128 || (p[0] == 64 && p[1] == 64 && p[2] == 64); }

// Cell rows drawn in two palette colours each, from the bytes in turn.
void DrawCells(RgbaImage& image, const std::uint8_t* bytes, std::size_t size) {
    static const Palette palette;
    std::size_t next = 0;
    auto take = [&] { return size ? bytes[next++ % size] : std::uint8_t(0); };
    for (int y = 0; y < image.height; ++y)
        for (int x0 = 0; x0 < image.width; x0 += 8) {
            const int color = take(), pattern = take();
            const int fg = 1 + (color >> 4) % 15, bg = 1 + (color & 15) % 15;
            for (int i = 0; i < 8; ++i) {
                const Rgb32 v = DisplayColor(palette, (pattern & (0x80 >> i)) ? fg : bg);
                image.set(x0 + i, y, Byte(v >> 16), Byte(v >> 8), Byte(v));
            }
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) return 0;
    const int flags = data[4];
    const bool exact = (flags & 16) != 0;
    const int width = exact ? 8 * (1 + data[0] % kScreenColumns) : 1 + (data[0] | data[1] << 8) % kMaxSide;
    const int height = exact ? 8 * (1 + data[2] % kScreenRows) : 1 + (data[2] | data[3] << 8) % kMaxSide;
    ImportOptions options;
    options.dither = Dither(flags % 3);
    options.fit = (flags & 4) != 0;
    if (flags & 8) {
        options.firstCharacter = std::min(data[5], data[6]);
        options.lastCharacter = std::max(data[5], data[6]);
    }
    RgbaImage image(width, height);
    const std::size_t pixels = size - kHeader;
    bool hasColorZero = false;
    if (exact) DrawCells(image, data + kHeader, pixels);
    else
        for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = pixels ? data[kHeader + i % pixels] : 0;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) hasColorZero |= IsColorZeroPixel(&image.rgba[i]);

    static const GraphicsSet before = Varied();
    GraphicsSet set = before;
    const ImportReport report = ImportPicture(image, options, set);
    const bool fits = width <= kScreenWidth && height <= kScreenHeight;
    FUZZ_CHECK(report.imported == (fits || options.fit));
    FUZZ_CHECK(report.width == width && report.height == height);
    if (!report.imported) {
        FUZZ_CHECK(report.tooLarge && !report.refusal.empty());
        FUZZ_CHECK(set == before);
        return 0;
    }
    FUZZ_CHECK(report.placedWidth >= 1 && report.placedWidth <= kScreenWidth);
    FUZZ_CHECK(report.placedHeight >= 1 && report.placedHeight <= kScreenHeight);
    if (fits) FUZZ_CHECK(report.placedWidth == width && report.placedHeight == height);

    const int first = options.firstCharacter, last = options.lastCharacter;
    std::set<int> used;
    for (int x = 0; x < kScreenColumns; ++x)
        for (int y = 0; y < kScreenRows; ++y) used.insert(set.NameTable[x][y]);
    const int count = int(used.size());
    FUZZ_CHECK(count <= last - first + 1);
    FUZZ_CHECK(*used.begin() == first && *used.rbegin() == first + count - 1);  // none skipped
    FUZZ_CHECK(report.distinctCells - report.mergedCells == count);

    for (int c = 0; c < kCharacters; ++c) {
        const bool inRange = c >= first && c <= last;
        const bool shown = used.count(c) != 0;
        for (int r = 0; r < kCharacterRows; ++r) {
            const Byte pattern = set.PatternTable[c][r], color = set.ColorTable[c][r];
            if (!inRange) {
                FUZZ_CHECK(pattern == before.PatternTable[c][r] && color == before.ColorTable[c][r]);
            } else if (!shown) {
                FUZZ_CHECK(pattern == 0 && color == 0x11);
            } else if (pattern == 0) {
                FUZZ_CHECK(color >> 4 == (color & 15));
            } else {
                FUZZ_CHECK(pattern != 0xFF && color >> 4 > (color & 15));
            }
        }
    }
    FUZZ_CHECK(set.SpritePatternTable == before.SpritePatternTable && set.SpriteColorTable == before.SpriteColorTable);

    if (!hasColorZero)
        for (int x = 0; x < kScreenColumns; ++x)
            for (int y = 0; y < kScreenRows; ++y)
                for (int r = 0; r < kCharacterRows; ++r) {
                    const Byte color = set.ColorTable[set.NameTable[x][y]][r];
                    FUZZ_CHECK((color >> 4) != 0 && (color & 15) != 0);
                }

    if (exact && options.dither == Dither::None && report.mergedCells == 0) {
        static const Palette palette;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Byte name = set.NameTable[x / 8][y / 8];
                const Byte pattern = set.PatternTable[name][y % 8], color = set.ColorTable[name][y % 8];
                const Rgb32 v = DisplayColor(palette, (pattern & (0x80 >> (x % 8))) ? color >> 4 : color & 15);
                const Byte* p = image.at(x, y);
                FUZZ_CHECK(Byte(v >> 16) == p[0] && Byte(v >> 8) == p[1] && Byte(v) == p[2]);
            }
        FUZZ_CHECK(report.meanError < 1e-6);
    }

    FUZZ_CHECK(std::isfinite(report.meanError) && std::isfinite(report.floorError));
    FUZZ_CHECK(report.floorError >= 0);
    FUZZ_CHECK(report.meanError >= report.floorError - 1e-4 * (1 + report.floorError));
    return 0;
}
