#pragma once
// The tables a game loads, as the exports give them: imported pictures (the
// photograph of bench/Photograph.h with each dithering, and a drawing of flat
// shapes), the six built-in fonts, text screens and an empty set. The cycle
// counter and the unpackers' speed tests measure over these.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Photograph.h"
#include "export/ExportTables.h"
#include "fonts/BuiltInFonts.h"
#include "model/GraphicsSet.h"
#include "picture/PictureImport.h"

namespace tavik::z80 {

struct GameTable {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Flat shapes in a few colours, outlined, as drawn art is.
inline picture::RgbaImage Drawing() {
    picture::RgbaImage image(picture::kScreenWidth, picture::kScreenHeight);
    for (int y = 0; y < picture::kScreenHeight; ++y)
        for (int x = 0; x < picture::kScreenWidth; ++x) {
            int r = 40, g = 40, b = 200;  // sky
            if (y > 140) r = 40, g = 160, b = 40;  // grass
            const double sun = std::hypot(x - 200, y - 40);
            if (sun < 24) r = 240, g = 220, b = 40;
            if (sun >= 24 && sun < 26) r = g = b = 0;
            if (x > 40 && x < 120 && y > 80 && y < 150) r = 200, g = 60, b = 40;  // a house
            if (x > 70 && x < 90 && y > 110 && y < 150) r = 120, g = 80, b = 20;  // its door
            if ((x == 40 || x == 120) && y > 80 && y < 150) r = g = b = 0;
            image.set(x, y, r, g, b);
        }
    return image;
}

inline void AddSetTables(std::vector<GameTable>& tables, const std::string& name, const GraphicsSet& set) {
    tables.push_back({name + " NAME", ScreenBytes(set)});
    tables.push_back({name + " PATTERN", PatternBytes(set)});
    tables.push_back({name + " COLOR", ColorBytes(set)});
}

inline const std::vector<GameTable>& GameTables() {
    static const std::vector<GameTable> tables = [] {
        std::vector<GameTable> t;
        const struct {
            const char* name;
            picture::Dither dither;
        } dithers[] = {{"photograph", picture::Dither::None},
                       {"photograph ordered", picture::Dither::Ordered},
                       {"photograph diffusion", picture::Dither::Diffusion}};
        for (const auto& d : dithers) {
            GraphicsSet set = NewGraphicsSet();
            picture::ImportOptions options;
            options.dither = d.dither;
            picture::ImportPicture(bench::Photograph(), options, set);
            AddSetTables(t, d.name, set);
        }
        GraphicsSet drawing = NewGraphicsSet();
        picture::ImportPicture(Drawing(), picture::ImportOptions{}, drawing);
        AddSetTables(t, "drawing", drawing);
        for (int font = 0; font < 6; ++font) {
            GraphicsSet set = NewGraphicsSet();
            LoadBuiltInFont(set, font);
            t.push_back({"font " + std::to_string(font + 1) + " PATTERN", PatternBytes(set)});
        }
        // A title screen and a page of text in font 1's characters.
        GraphicsSet text = NewGraphicsSet();
        LoadBuiltInFont(text, 0);
        const char* lines[] = {"TAVIK", "PRESS FIRE TO START", "HIGH SCORE 0012500", "LEVEL 1", "(C) 2027"};
        for (int i = 0; i < 5; ++i)
            for (std::size_t k = 0; lines[i][k]; ++k) text.NameTable[6 + k][std::size_t(4 + 4 * i)] = Byte(lines[i][k]);
        t.push_back({"title screen NAME", ScreenBytes(text)});
        const std::string prose = "THE CASTLE GATE IS SHUT. A KEY LIES UNDER THE OLD TREE BY THE RIVER, ";
        for (int row = 0; row < kScreenRows; ++row)
            for (int column = 0; column < kScreenColumns; ++column)
                text.NameTable[std::size_t(column)][std::size_t(row)] =
                    Byte(row % 2 ? ' ' : prose[std::size_t(row * 13 + column) % prose.size()]);
        t.push_back({"text screen NAME", ScreenBytes(text)});
        AddSetTables(t, "new document", NewGraphicsSet());
        return t;
    }();
    return tables;
}

}  // namespace tavik::z80
