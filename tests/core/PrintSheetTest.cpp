// The print sheet's page geometry, paper sizes and character pictures.
#include <gtest/gtest.h>

#include <set>

#include "model/GraphicsSet.h"
#include "print/PrintSheet.h"
#include "view/Render.h"

using namespace tavik;

namespace {

constexpr double kDpi = 1200;  // a whole Letter sheet at 1200 device units an inch
constexpr double kTitleWidth = 3000, kTitleHeight = 400, kNumberHeight = 290;

SheetPage LetterPage(int page) {
    return SheetPageLayout(page, SheetUnits(8.5 * kDpi, 11 * kDpi), kTitleWidth, kTitleHeight, kNumberHeight);
}

SheetQueries QueriesOf(const GraphicsSet& set, const Palette& palette) {
    return {[&set](int car, int y) { return lepattern(set, car, y); }, [&set](int car, int y) { return lecolor(set, car, y); },
            [&palette](int c) { return lepalette(palette, c); }};
}

}  // namespace

// Catches a unit taken from the wrong side of the area, a cell off by a row
// or a column, the line or picture placed from the wrong corner, and the
// title centred on its corner instead of its middle.
TEST(PrintSheet, WholeLetterSheetPlacesEveryPartInInches) {
    const PageUnits units = SheetUnits(8.5 * kDpi, 11 * kDpi);
    EXPECT_DOUBLE_EQ(units.ux, kDpi);
    EXPECT_DOUBLE_EQ(units.uy, kDpi);

    const SheetPage page = LetterPage(0);
    EXPECT_DOUBLE_EQ(page.titleAt.x + kTitleWidth / 2, 4.25 * kDpi);
    EXPECT_DOUBLE_EQ(page.titleAt.y + kTitleHeight / 2, 1.5 * kDpi);

    const SheetCell& first = page.cells[0];
    EXPECT_EQ(first.number, "00");
    EXPECT_EQ(first.numberAt, (SheetPoint{1 * kDpi, 2 * kDpi}));
    EXPECT_EQ(first.pictureAt, (SheetPoint{1.5 * kDpi, 2 * kDpi}));
    EXPECT_DOUBLE_EQ(first.pictureSide, 0.225 * kDpi);
    EXPECT_EQ(first.lineFrom, (SheetPoint{2 * kDpi, 2 * kDpi + kNumberHeight}));
    EXPECT_EQ(first.lineTo, (SheetPoint{4 * kDpi, 2 * kDpi + kNumberHeight}));

    const SheetCell& secondColumn = page.cells[32];
    EXPECT_EQ(secondColumn.number, "20");
    EXPECT_EQ(secondColumn.numberAt, (SheetPoint{4.25 * kDpi, 2 * kDpi}));
    EXPECT_EQ(secondColumn.pictureAt, (SheetPoint{4.75 * kDpi, 2 * kDpi}));
    EXPECT_EQ(secondColumn.lineFrom.x, 5.25 * kDpi);
    EXPECT_EQ(secondColumn.lineTo.x, 7.25 * kDpi);

    EXPECT_DOUBLE_EQ(page.cells[1].numberAt.y, 2.25 * kDpi);
    EXPECT_DOUBLE_EQ(page.cells[31].numberAt.y, 9.75 * kDpi);
    EXPECT_DOUBLE_EQ(page.cells[63].numberAt.y, 9.75 * kDpi);
    EXPECT_DOUBLE_EQ(page.cells[63].pictureAt.y, 9.75 * kDpi);
}

// Catches pages that repeat or skip characters, columns swapped, and numbers
// in lower case or decimal.
TEST(PrintSheet, PagesHoldSixtyFourCharactersInTwoColumns) {
    std::set<int> printed;
    for (int m = 0; m < kSheetPages; ++m) {
        const SheetPage page = LetterPage(m);
        for (int i = 0; i < 2; ++i)
            for (int r = 0; r < kRowsPerColumn; ++r) {
                const SheetCell& cell = page.cells[std::size_t(32 * i + r)];
                EXPECT_EQ(cell.character, 64 * m + 32 * i + r);
                EXPECT_DOUBLE_EQ(cell.numberAt.x, (1 + 3.25 * i) * kDpi);
                EXPECT_DOUBLE_EQ(cell.numberAt.y, (2 + r / 4.0) * kDpi);
                printed.insert(cell.character);
            }
    }
    EXPECT_EQ(printed.size(), 256u);
    const struct { int page, cell; const char* number; } numbers[] = {
        {0, 0, "00"}, {0, 31, "1F"}, {0, 32, "20"}, {0, 63, "3F"}, {1, 0, "40"}, {2, 42, "AA"}, {3, 62, "FE"}, {3, 63, "FF"},
    };
    for (const auto& n : numbers) EXPECT_EQ(LetterPage(n.page).cells[std::size_t(n.cell)].number, n.number);
}

// Catches the two units swapped or shared: on a narrow, tall area the x
// positions follow ux and the y positions and the picture's side follow uy.
TEST(PrintSheet, UnitsStretchEachInItsOwnDirection) {
    const PageUnits units = SheetUnits(1700, 4400);
    EXPECT_DOUBLE_EQ(units.ux, 200);
    EXPECT_DOUBLE_EQ(units.uy, 400);
    const SheetPage page = SheetPageLayout(1, units, 100, 40, 30);
    EXPECT_EQ(page.titleAt, (SheetPoint{850 - 50, 600 - 20}));
    const SheetCell& cell = page.cells[33];  // character 0x61: column 1, row 1
    EXPECT_EQ(cell.character, 0x61);
    EXPECT_EQ(cell.numberAt, (SheetPoint{4.25 * 200, 2.25 * 400}));
    EXPECT_EQ(cell.pictureAt, (SheetPoint{4.75 * 200, 2.25 * 400}));
    EXPECT_DOUBLE_EQ(cell.pictureSide, 0.225 * 400);
    EXPECT_EQ(cell.lineFrom, (SheetPoint{5.25 * 200, 2.25 * 400 + 30}));
}

// Catches the size scaled by the wrong unit or upside down.
TEST(PrintSheet, LabelSizeMakesZeroAQuarterOfUy) {
    const struct { double uy, h14, s; } cases[] = {
        {1200, 100, 42},   // 100 units at 14 pt: 300 units (uy / 4) needs 42 pt
        {1200, 300, 14},
        {600, 100, 21},
        {72, 16.5, 14 * 72 / 66.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LabelSize({999, c.uy}, c.h14), c.s) << c.uy << " " << c.h14;
}

// Catches a paper item sending another size's code, and B5 taken as ISO B5.
TEST(PrintSheet, PapersCarryTheirCodesAndSizes) {
    const struct { const char* name; SheetPaper paper; int code; double w, h; } papers[] = {
        {"Letter", SheetPaper::Letter, 1, 215.9, 279.4}, {"A4", SheetPaper::A4, 9, 210, 297}, {"B5", SheetPaper::B5, 13, 182, 257},
    };
    ASSERT_EQ(kSheetPapers.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& p = papers[i];
        EXPECT_STREQ(kSheetPapers[i].name, p.name);
        EXPECT_EQ(kSheetPapers[i].paper, p.paper);
        EXPECT_EQ(PaperOf(p.paper).code, p.code);
        EXPECT_DOUBLE_EQ(PaperOf(p.paper).widthMm, p.w);
        EXPECT_DOUBLE_EQ(PaperOf(p.paper).heightMm, p.h);
    }
    const struct { const char* text; std::optional<SheetPaper> paper; } names[] = {
        {"letter", SheetPaper::Letter}, {"LETTER", SheetPaper::Letter}, {"a4", SheetPaper::A4}, {"B5", SheetPaper::B5},
        {"b4", std::nullopt}, {"", std::nullopt}, {"a44", std::nullopt}, {"lette", std::nullopt},
    };
    for (const auto& n : names) EXPECT_EQ(PaperFromName(n.text), n.paper) << n.text;
}

// Catches foreground and background swapped, the bit mask read from the
// wrong end, rows or columns transposed, a block not 8 pixels wide, and
// colour 0 not shown as the palette's dark grey.
TEST(PrintSheet, PictureShowsEachRowInItsColours) {
    GraphicsSet set = NewGraphicsSet();
    const Palette palette;
    const SheetQueries queries = QueriesOf(set, palette);
    const Rgb32 white = DisplayColor(palette, 15), black = DisplayColor(palette, 1);

    // A fresh set: every picture is a black square (background colour 1).
    const Raster fresh = CharacterPicture(200, queries);
    ASSERT_EQ(fresh.width(), kPictureSize);
    ASSERT_EQ(fresh.height(), kPictureSize);
    EXPECT_TRUE(fresh == Raster(kPictureSize, kPictureSize, black));

    set.PatternTable[0x41].fill(0xAA);
    set.ColorTable[0x41].fill(0xF1);
    const Raster stripes = CharacterPicture(0x41, queries);
    for (int x = 0; x < kPictureSize; ++x)
        for (int y = 0; y < kPictureSize; y += 9) EXPECT_EQ(stripes.pixel(x, y), (x / 8) % 2 == 0 ? white : black) << x << "," << y;

    // Row 5 alone: pattern 0x01 in colour 2 on colour 0.
    set.PatternTable[7][5] = 0x01;
    set.ColorTable[7][5] = 0x20;
    const Raster single = CharacterPicture(7, queries);
    EXPECT_EQ(single.pixel(56, 40), DisplayColor(palette, 2));
    EXPECT_EQ(single.pixel(63, 47), DisplayColor(palette, 2));
    EXPECT_EQ(single.pixel(55, 40), MakeRgb32(64, 64, 64));
    EXPECT_EQ(single.pixel(56, 39), black);
    EXPECT_EQ(single.pixel(56, 48), black);
}
