#include "export/AsmSource.h"

#include <string_view>
#include <vector>

#include "export/ExportTables.h"

namespace tavik {
namespace {

constexpr std::string_view kEol = "\r\n";

void Line(std::string& out, std::string_view text = {}) {
    out += text;
    out += kEol;
}

// TAB ".byte $HH,...": 16 bytes a line.
void Block(std::string& out, std::string_view label, const std::vector<Byte>& bytes) {
    Line(out);
    Line(out, label);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += i % 16 == 0 ? "\t.byte $" : ",$";
        AppendHex(out, bytes[i]);
        if (i % 16 == 15 || i + 1 == bytes.size()) out += kEol;
    }
}

}  // namespace

std::string AsmSourceText(const GraphicsSet& set) {
    std::string out;
    out.reserve(60000);
    Line(out, "; ********************************************");
    Line(out, "; *                                          *");
    Line(out, "; *     GRAPHICS TABLES                      *");
    Line(out, "; *                                          *");
    Line(out, "; *     GENERATED WITH                       *");
    Line(out, "; *     WIN-TAVIK 3.0  by Tobrek Salvorin    *");
    Line(out, "; *                                          *");
    Line(out, "; ********************************************");
    Line(out);
    Block(out, "NAME:", ScreenBytes(set));
    Block(out, "PATTERN:", PatternBytes(set));
    Block(out, "COLOR:", ColorBytes(set));
    if (LastUsedSprite(set)) {
        Block(out, "SPATTERN:", SpritePatternBytes(set));
        Line(out);
        Line(out, "SATTRIB:");
        Line(out, ";      Y , X , No, Color");
        // Every sprite, whatever the last used one: Y = $D0 ends the chip's
        // sprite list, so none shows until the game moves it.
        for (int j = 0; j < kSprites; ++j) {
            out += "\t.byte $D0,$00,$";
            AppendHex(out, Byte(4 * j));
            out += ",$";
            AppendHex(out, set.SpriteColorTable[std::size_t(j)]);
            Line(out);
        }
    }
    Line(out);
    Line(out, "\t.end");
    return out;
}

}  // namespace tavik
