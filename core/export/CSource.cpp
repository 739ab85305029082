#include "export/CSource.h"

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

// " 0xHH" items after one leading blank, "," after each but the last, which
// takes "};". lineEnds(k) tells whether the line ends after the k-th byte.
template <typename LineEnds>
void DataLines(std::string& out, const std::vector<Byte>& bytes, LineEnds lineEnds) {
    const std::size_t count = bytes.size();
    bool lineOpen = false;
    for (std::size_t k = 1; k <= count; ++k) {
        if (!lineOpen) out += ' ';
        lineOpen = true;
        out += " 0x";
        AppendHex(out, bytes[k - 1]);
        out += k == count ? "};" : ",";
        if (lineEnds(k) || k == count) {
            out += kEol;
            lineOpen = false;
        }
    }
}

void Block(std::string& out, std::string_view name, const std::vector<Byte>& bytes, bool encoded, RleBuffers& buffers) {
    Line(out);
    out += "byte ";
    out += name;
    Line(out, encoded ? "RLE[] = {" : "[] = {");
    if (!encoded) {
        DataLines(out, bytes, [](std::size_t k) { return k % 16 == 0; });
        return;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) buffers.RleInputBuffer[i] = bytes[i];
    const int m = EncodeRle(buffers, int(bytes.size()));
    const std::vector<Byte> stream(buffers.RleOutputBuffer.begin(), buffers.RleOutputBuffer.begin() + m);
    // Cut by the running count: 15 bytes on the first line, 16 on the others.
    DataLines(out, stream, [](std::size_t k) { return k % 16 == 15; });
}

}  // namespace

void CorrectLineRange(int& startLine, int& endLine) {
    if (startLine < 0 || startLine >= kScreenRows) startLine = 0;
    if (endLine < 0 || endLine >= kScreenRows) endLine = kScreenRows - 1;
    if (startLine > endLine) {
        startLine = 0;
        endLine = kScreenRows - 1;
    }
}

std::string CSourceText(const GraphicsSet& set, CExportOptions options, RleBuffers& buffers) {
    CorrectLineRange(options.startLine, options.endLine);
    const bool rle = options.rle;
    std::string out;
    out.reserve(40000);

    Line(out, "/********************************************/");
    Line(out, "/*                                          */");
    Line(out, "/*   GRAPHICS TABLES  -  WIN TAVIK v3.00    */");
    Line(out, "/*                                          */");
    if (rle) {
        Line(out, "/*        WARNING : RLE COMPRESSION         */");
        Line(out, "/*                                          */");
    }
    Line(out, "/********************************************/");
    Line(out);
    Line(out, "#include <coleco.h>");

    Block(out, "NAME", rle ? ScreenBytes(set, options.startLine, options.endLine) : ScreenBytes(set), rle, buffers);
    Block(out, "PATTERN", PatternBytes(set), rle, buffers);
    Block(out, "COLOR", ColorBytes(set), rle, buffers);

    const std::optional<int> last = LastUsedSprite(set);
    if (!last) return out;
    const int used = *last + 1;
    Block(out, "SPATTERN", SpritePatternBytes(set, rle ? used : kSprites), rle, buffers);
    Line(out);
    Line(out, "int SPRITESINITSIZE = " + std::to_string(4 * used) + ";");
    Line(out);
    Line(out, "byte SPRITESINIT[] = {");
    for (int j = 0; j < used; ++j) {
        // Below the 192 visible lines, at x 0, its four 8x8 patterns, its colour.
        Line(out, "  204, 0, " + std::to_string(4 * j) + ", " + std::to_string(set.SpriteColorTable[std::size_t(j)]) +
                      (j == *last ? "};" : ","));
    }
    return out;
}

}  // namespace tavik
