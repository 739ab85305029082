#pragma once
// The picture importer: an RGBA picture into characters, row colours and a
// screen. Every opaque pixel is matched to the 15 opaque palette colours by
// CIEDE2000; each 8-pixel row of each cell gets the colour pair and pattern
// bits of least error; identical cells share a character, and when more
// distinct cells remain than characters, the cells whose sharing costs least
// error are merged.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/GraphicsSet.h"
#include "project/Project.h"

namespace tavik::picture {

constexpr int kScreenWidth = 8 * kScreenColumns;  // 256
constexpr int kScreenHeight = 8 * kScreenRows;    // 192

// Row-major pixels, four bytes each: R, G, B, A.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<Byte> rgba;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), rgba(std::size_t(w) * h * 4, 0) {}
    const Byte* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
    void set(int x, int y, int r, int g, int b, int a = 255) {
        Byte* p = &rgba[(std::size_t(y) * width + x) * 4];
        p[0] = Byte(r), p[1] = Byte(g), p[2] = Byte(b), p[3] = Byte(a);
    }
};

enum class Dither { None, Ordered, Diffusion };

struct ImportOptions {
    Dither dither = Dither::None;
    int firstCharacter = 0;  // the characters the picture may use
    int lastCharacter = kCharacters - 1;
    bool fit = false;  // scale a larger picture down instead of refusing it
};

struct ImportReport {
    bool imported = false;
    std::string refusal;    // why not, when not imported
    bool tooLarge = false;  // refused for its size alone: fit would import it
    int width = 0, height = 0;  // the picture as given
    int placedWidth = 0, placedHeight = 0;  // as placed on the screen
    int distinctCells = 0;  // after the row choice, the black surround included
    int mergedCells = 0;    // distinct cells that share another's character
    // Mean CIEDE2000 error per picture pixel of the result, and of the best
    // per-row choice with no limit on characters.
    double meanError = 0;
    double floorError = 0;
};

// Imports into set: the name table is written whole and the characters in the
// range replaced (unused ones blank black); the characters outside the range,
// the sprites and their colours are kept. A refused picture changes nothing.
ImportReport ImportPicture(const RgbaImage& image, const ImportOptions& options, GraphicsSet& set);

struct ProjectImportReport : ImportReport {
    bool replaced = false;     // the screen was there and got the new cells
    int reusedCharacters = 0;  // characters already there that the screen shows
    int addedCharacters = 0;   // characters written for it
    // mergedCells: the distinct cells that a character already there shows
    // without being equal to them, and those that share a new character with
    // others (all but one of each such group).
};

// Imports into a project as the screen screenName, appended after the others,
// or the cells of that screen replaced (its sprites kept) when there is one.
// The screen shares the project's characters:
// - a distinct cell that a character shows already, pixel for pixel, takes
//   that character (one that another screen or a metatile uses first, else
//   a free one of the range; the lowest number of each);
// - the other cells get new characters in the free ones: those of the range
//   that no other screen and no metatile (so no map) uses, in the order the
//   screen first shows them;
// - when those run out, the cells are merged as ImportPicture merges them,
//   where every character kept (used, or taken by an equal cell) is one more
//   candidate that is never removed: a cell goes onto a kept character when
//   that costs least, and only new characters are reshaped for the cells
//   they gather.
// No kept character changes, nor do free ones left over. A picture or name
// refused (a name that is not one, or of a map, object or bitmap) changes
// nothing.
ProjectImportReport ImportPictureIntoProject(const RgbaImage& image, const ImportOptions& options, Project& project,
                                             const std::string& screenName);

// The picture scaled down by area averaging to fit 256 x 192, proportions
// kept; a picture that fits already comes back as it is. An average of other
// colours that lands on colour 0's grey is moved one step of blue off it, so
// that only an area mostly of that grey gives colour 0.
RgbaImage FitToScreen(const RgbaImage& image);

// The error of showing a pixel in each of the 16 colours: colour 0 only for
// colour-0 pixels (alpha below 128, or exactly colour 0's displayed grey).
using ColorCosts = std::array<float, Palette::kColors>;
ColorCosts PixelCosts(const Byte* rgba);

// One 8-pixel row: the pair and bits of least summed error, in canonical
// form (one colour: pattern 0, foreground = background; two: the lower colour
// number is the background).
struct RowChoice {
    Byte pattern = 0;
    Byte color = 0;
    float error = 0;
};
RowChoice ChooseRow(const std::array<ColorCosts, 8>& costs);

}  // namespace tavik::picture
