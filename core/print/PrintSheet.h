#pragma once
// The pattern-table print sheet without a toolkit: the paper sizes, the page
// units and label size taken from the printable area, where every title,
// number, line and picture of the four pages goes, and the 64 x 64 picture of
// a character. The tables are read only through the three public queries.
//
// All positions are in the device units of the printable area, with (0, 0) at
// its top-left corner; the caller measures text in the printer's fonts and
// hands the sizes in.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "view/Raster.h"

namespace tavik {

enum class SheetPaper { Letter, A4, B5 };

struct PaperInfo {
    SheetPaper paper;
    const char* name;  // as the paper box lists it
    int code;          // the paper-size code of the item
    double widthMm, heightMm;
};

// Letter (code 1), A4 (9) and B5 (13, the 182 x 257 mm size), in the order
// the paper box lists them.
extern const std::array<PaperInfo, 3> kSheetPapers;
const PaperInfo& PaperOf(SheetPaper paper);
// "letter", "a4" or "b5" in any case.
std::optional<SheetPaper> PaperFromName(std::string_view name);

constexpr int kSheetPages = 4;
constexpr int kCellsPerPage = 64;
constexpr int kRowsPerColumn = 32;
// The fonts: the title's is Arial at twice the label size, the rest Courrier.
inline constexpr const char* kTitleFontFamily = "Arial";
inline constexpr const char* kLabelFontFamily = "Courrier";
inline constexpr double kMeasureFontPoints = 14;
inline constexpr const char* kSheetTitle = "PATTERN TABLE";

// ux = printable width / 8.5, uy = printable height / 11: one inch each on a
// whole Letter sheet.
struct PageUnits {
    double ux = 0, uy = 0;
};
PageUnits SheetUnits(double printableWidth, double printableHeight);

// The label size in points at which "0" in the label font is uy / 4 high,
// from the height of "0" measured at 14 points.
double LabelSize(const PageUnits& units, double zeroHeightAt14);

struct SheetPoint {
    double x = 0, y = 0;
    bool operator==(const SheetPoint&) const = default;
};

struct SheetCell {
    int character = 0;
    std::string number;         // "00".."FF"
    SheetPoint numberAt;        // top-left corner of the number's text
    SheetPoint lineFrom, lineTo;  // the ruled line along the cell's bottom
    SheetPoint pictureAt;       // top-left corner of the picture
    double pictureSide = 0;     // the picture's square side
};

struct SheetPage {
    SheetPoint titleAt;  // top-left corner of the title's text
    std::array<SheetCell, kCellsPerPage> cells;
};

// Page m (0..3) holds characters 64m..64m+63 in two columns of 32 rows.
// titleWidth and titleHeight: the title's measured size in its font;
// numberHeight: the measured height of a number in the label font.
SheetPage SheetPageLayout(int page, const PageUnits& units, double titleWidth, double titleHeight, double numberHeight);

// The public queries of the document the sheet is printed from.
struct SheetQueries {
    std::function<int(int car, int y)> lepattern;
    std::function<int(int car, int y)> lecolor;
    std::function<std::int32_t(int c)> lepalette;  // packed 0x00BBGGRR
};

constexpr int kPictureSize = 64;
// Character c as 8 x 8 blocks of 8 x 8 pixels, each row in its foreground
// (high nibble) and background (low nibble) colours.
Raster CharacterPicture(int character, const SheetQueries& queries);

}  // namespace tavik
