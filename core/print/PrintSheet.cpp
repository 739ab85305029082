/*
 * Turns page geometry and character data into what a pattern-table print needs, without drawing on
 * a printer itself. SheetUnits scales the printable area into page units, which LabelSize and
 * SheetPageLayout take to size the labels and place the items of a page. CharacterPicture
 * separately rasterises one character through the query callbacks, and nothing is kept between
 * calls.
 */
#include "print/PrintSheet.h"

#include <cctype>
#include <cstdio>

#include "model/GraphicsSet.h"
#include "view/Render.h"

namespace tavik {

const std::array<PaperInfo, 3> kSheetPapers = {{
    {SheetPaper::Letter, "Letter", 1, 215.9, 279.4},
    {SheetPaper::A4, "A4", 9, 210, 297},
    {SheetPaper::B5, "B5", 13, 182, 257},
}};

const PaperInfo& PaperOf(SheetPaper paper) {
    for (const PaperInfo& info : kSheetPapers)
        if (info.paper == paper) return info;
    // A value not in the table falls back to Letter.
    return kSheetPapers[0];
}

std::optional<SheetPaper> PaperFromName(std::string_view name) {
    for (const PaperInfo& info : kSheetPapers) {
        const std::string_view known = info.name;
        // Equal lengths keep the index below within both strings; a mere prefix such as "lett" is
        // rejected.
        if (known.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(known[i]));
        if (same) return info.paper;
    }
    return std::nullopt;
}

PageUnits SheetUnits(double printableWidth, double printableHeight) { return {printableWidth / 8.5, printableHeight / 11}; }

double LabelSize(const PageUnits& units, double zeroHeightAt14) {
    // Without a usable measurement, keep 14 points rather than divide by zero.
    if (zeroHeightAt14 <= 0) return kMeasureFontPoints;
    // Assumes height grows linearly with points: uy 600 and a measured 100 give 14 * 600 / 400 =
    // 21 points, making "0" 150 high.
    return kMeasureFontPoints * units.uy / (4 * zeroHeightAt14);
}

SheetPage SheetPageLayout(int page, const PageUnits& units, double titleWidth, double titleHeight, double numberHeight) {
    const double ux = units.ux, uy = units.uy;
    SheetPage layout;
    layout.titleAt = {4.25 * ux - titleWidth / 2, 1.5 * uy - titleHeight / 2};
    for (int i = 0; i < 2; ++i)
        for (int r = 0; r < kRowsPerColumn; ++r) {
            SheetCell& cell = layout.cells[std::size_t(kRowsPerColumn * i + r)];
            // Page 2, second column, row 5 gives 128 + 32 + 5 = 165, printed as "A5".
            cell.character = kCellsPerPage * page + kRowsPerColumn * i + r;
            // Two hex digits and the terminator; the mask below keeps the number from needing a
            // third digit.
            char number[3];
            std::snprintf(number, sizeof number, "%02X", unsigned(cell.character & 0xFF));
            cell.number = number;
            const double y = (2 + r / 4.0) * uy;
            const double shift = 3.25 * i;
            cell.numberAt = {(1 + shift) * ux, y};
            cell.lineFrom = {(2 + shift) * ux, y + numberHeight};
            cell.lineTo = {(4 + shift) * ux, y + numberHeight};
            cell.pictureAt = {(1.5 + shift) * ux, y};
            // Nine tenths of the row pitch leaves a gap between pictures; using uy for both sides
            // keeps them square when ux differs.
            cell.pictureSide = 0.9 * uy / 4;
        }
    return layout;
}

Raster CharacterPicture(int character, const SheetQueries& queries) {
    Raster picture(kPictureSize, kPictureSize, 0);
    for (int y = 0; y < kCharacterRows; ++y) {
        const auto color = [&](int number) { return ToRgb32(PackedColor(queries.lepalette(number & 15))); };
        const int k = queries.lecolor(character, y);
        const Rgb32 background = color(k & 15), foreground = color(k >> 4);
        const int p = queries.lepattern(character, y);
        for (int x = 0; x < kCharacterRows; ++x)
            picture.fillRect(8 * x, 8 * y, 8, 8, (p & BitMask[std::size_t(x)]) ? foreground : background);
    }
    return picture;
}

}  // namespace tavik
