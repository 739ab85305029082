/*
 * Writes a graphics set, or a project, as C source and, when wanted, a matching header. The work
 * has two stages: ExportContent or ProjectContent gathers the finished names and encoded bytes in
 * a CExport, then SourceOf and HeaderOf print from it without looking at the set again. Where both
 * texts are asked for together they share one CExport, which keeps the declared names and sizes
 * equal to the defined ones. The caller supplies the RLE buffers, and a project can be refused
 * before anything is printed.
 */
#include "export/CSource.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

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
    // k counts from 1 so that lineEnds sees the number of bytes written so far. Each line starts
    // with two blanks, one from here and one from the item itself. The last byte closes the array
    // and ends its line even where lineEnds says no.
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

// One byte array of the export, as it is written.
struct CArray {
    // The complete identifier, with prefix and encoding suffix; the printers use it as it stands.
    std::string name;
    std::vector<Byte> bytes;
    // Selects the line cut in SourceOf; bytes are already encoded when this is set.
    bool encoded = false;
};

CArray ArrayOf(std::string_view name, const std::vector<Byte>& bytes, const CExportOptions& options, RleBuffers& buffers) {
    return {options.prefix + std::string(name) + EncodingSuffix(options.encoding), EncodedTable(bytes, options.encoding, buffers),
            options.encoding != TableEncoding::Plain};
}

// A project's defines and the array after them (none when the name is empty).
struct CPart {
    // Their names already carry the prefix.
    std::vector<ExportNumber> numbers;
    CArray array;
};

// What the export holds, in file order: the byte arrays, the starting
// sprite attribute table (Y, X, pattern, colour per entry; none without a
// sprite part) and a project's parts.
struct CExport {
    // Holds NAME first, when present, then PATTERN, COLOR and, if there is a sprite part,
    // SPATTERN.
    std::vector<CArray> tables;
    std::vector<std::array<Byte, 4>> spriteAttributes;
    std::vector<CPart> parts;
};

// The tables of set; NAME among them unless withName is false.
CExport ExportContent(const GraphicsSet& set, CExportOptions& options, bool withHeader, RleBuffers& buffers,
                      bool withName = true) {
    // Changes the caller's options through the reference. The public functions take theirs by
    // value, so the correction stays within one export.
    CorrectLineRange(options.startLine, options.endLine);
    const bool encoded = options.encoding != TableEncoding::Plain;
    CExport content;
    const auto add = [&](std::string_view name, const std::vector<Byte>& bytes) {
        content.tables.push_back(ArrayOf(name, bytes, options, buffers));
    };
    // The line range cuts only an encoded NAME; a plain one is the whole screen whatever the range
    // says.
    if (withName) add("NAME", encoded ? ScreenBytes(set, options.startLine, options.endLine) : ScreenBytes(set));
    add("PATTERN", PatternBytes(set));
    add("COLOR", ColorBytes(set));
    const std::optional<int> last = LastUsedSprite(set);
    if (last) {
        // With sprite 5 as the last used one, an encoded SPATTERN holds sprites 0 to 5 and a plain
        // one holds all kSprites, but the attribute table has 6 entries in both cases. Unused
        // sprites below the last used one are kept, so that an entry's index remains its sprite
        // number.
        const int used = *last + 1;
        add("SPATTERN", SpritePatternBytes(set, encoded ? used : kSprites));
        // Below the 192 visible lines, at x 0, its four 8x8 patterns, its colour.
        for (int j = 0; j < used; ++j)
            content.spriteAttributes.push_back({204, 0, Byte(4 * j), set.SpriteColorTable[std::size_t(j)]});
    } else if (IsGameForm(options, withHeader)) {
        // Sprite 0 and the entry that ends the chip's sprite list: the names
        // exist, and no sprite shows until the game moves one.
        add("SPATTERN", SpritePatternBytes(set, 1));
        content.spriteAttributes.push_back({kSpriteListEnd, 0, 0, set.SpriteColorTable[0]});
    }
    return content;
}

// The tables of the project's set without NAME, then its parts; refused as
// ProjectExportPartsOf refuses.
std::string ProjectContent(const Project& project, CExportOptions& options, const ProjectExportSelection& selection,
                           bool withHeader, RleBuffers& buffers, CExport& content) {
    ProjectExportParts parts = ProjectExportPartsOf(project, selection, options.encoding);
    // Returns before content is touched, so it stays empty on refusal.
    if (!parts.refusal.empty()) return parts.refusal;
    content = ExportContent(project.set, options, withHeader, buffers, false);
    for (ProjectExportPart& part : parts.parts) {
        // Numbers get their prefix here, while arrays get theirs in ArrayOf; doing both in one
        // place would prefix one of them twice.
        for (ExportNumber& number : part.numbers) number.name.insert(0, options.prefix);
        // A part without a block becomes a CArray with an empty name, which both printers test
        // before writing an array.
        content.parts.push_back({std::move(part.numbers), part.name.empty() ? CArray{} : ArrayOf(part.name, part.bytes, options, buffers)});
    }
    return {};
}

void Banner(std::string& out, TableEncoding encoding) {
    Line(out, "/********************************************/");
    Line(out, "/*                                          */");
    Line(out, "/*   GRAPHICS TABLES  -  WIN TAVIK v3.00    */");
    Line(out, "/*                                          */");
    if (encoding == TableEncoding::Rle) {
        Line(out, "/*        WARNING : RLE COMPRESSION         */");
        Line(out, "/*                                          */");
    } else if (encoding == TableEncoding::Zx0) {
        Line(out, "/*        WARNING : ZX0 COMPRESSION         */");
        Line(out, "/*                                          */");
    }
    Line(out, "/********************************************/");
    Line(out);
}

}  // namespace

// Each end is first corrected alone, then the pair. A start of -1 with an end of 5 becomes 0 to 5,
// and an end of -1 becomes the last row. A start of 10 with an end of 3 is crossed, so both are
// dropped for the whole screen. Afterwards 0 <= startLine <= endLine < kScreenRows holds, both
// ends included.
void CorrectLineRange(int& startLine, int& endLine) {
    if (startLine < 0 || startLine >= kScreenRows) startLine = 0;
    if (endLine < 0 || endLine >= kScreenRows) endLine = kScreenRows - 1;
    if (startLine > endLine) {
        startLine = 0;
        endLine = kScreenRows - 1;
    }
}

namespace {

// Source and header share this line, so a number is defined identically in both; C accepts such a
// repeated define.
std::string DefineLine(const ExportNumber& number) { return "#define " + number.name + " " + std::to_string(number.value); }

// The C file and the header of the content; the range is already corrected.
std::string SourceOf(const CExport& content, const CExportOptions& options) {
    const std::string byteType = options.constant ? "const byte " : "byte ";
    std::string out;
    out.reserve(40000);
    Banner(out, options.encoding);
    Line(out, "#include <coleco.h>");
    // Writes only the opening brace; DataLines writes the closing one after the last byte. For 40
    // bytes the lines hold 15, 16 and 9 values when encoded, and 16, 16 and 8 when plain.
    const auto array = [&](const CArray& table) {
        Line(out);
        Line(out, byteType + table.name + "[] = {");
        if (table.encoded)  // cut by the running count: 15 bytes on the first line, 16 on the others
            DataLines(out, table.bytes, [](std::size_t k) { return k % 16 == 15; });
        else
            DataLines(out, table.bytes, [](std::size_t k) { return k % 16 == 0; });
    };
    for (const CArray& table : content.tables) array(table);
    // An empty attribute table leaves out the size variable as well as the array. HeaderOf tests
    // the same condition, so the header never declares what the source lacks. Six entries give a
    // size of 24, since each is 4 bytes.
    if (const std::size_t count = content.spriteAttributes.size(); count > 0) {
        Line(out);
        Line(out, (options.constant ? "const int " : "int ") + options.prefix + "SPRITESINITSIZE = " + std::to_string(4 * count) + ";");
        Line(out);
        Line(out, byteType + options.prefix + "SPRITESINIT[] = {");
        for (std::size_t j = 0; j < count; ++j) {
            const std::array<Byte, 4>& entry = content.spriteAttributes[j];
            // to_string prints the bytes as decimal numbers, unlike the hexadecimal tables.
            Line(out, "  " + std::to_string(entry[0]) + ", " + std::to_string(entry[1]) + ", " + std::to_string(entry[2]) +
                          ", " + std::to_string(entry[3]) + (j + 1 == count ? "};" : ","));
        }
    }
    for (const CPart& part : content.parts) {
        if (!part.numbers.empty()) Line(out);
        for (const ExportNumber& number : part.numbers) Line(out, DefineLine(number));
        // A part with numbers alone ends after its defines.
        if (!part.array.name.empty()) array(part.array);
    }
    return out;
}

std::string HeaderOf(const CExport& content, const CExportOptions& options, std::string_view headerFileName) {
    const std::string qualifier = options.constant ? "const " : "";
    const std::string guard = HeaderGuard(headerFileName);
    // Collects every array declared below, in order, for the _SIZE defines near the end. The sizes
    // are byte counts as exported, thus after encoding.
    std::vector<std::pair<std::string, std::size_t>> arrays;
    for (const CArray& table : content.tables) arrays.emplace_back(table.name, table.bytes.size());

    std::string out;
    Banner(out, options.encoding);
    Line(out, "#ifndef " + guard);
    Line(out, "#define " + guard);
    Line(out);
    Line(out, "#include <coleco.h>");
    Line(out);
    for (const auto& [name, size] : arrays)
        Line(out, "extern " + qualifier + "byte " + name + "[" + std::to_string(size) + "];");
    if (!content.spriteAttributes.empty()) {
        const std::string spritesInit = options.prefix + "SPRITESINIT";
        const std::size_t size = 4 * content.spriteAttributes.size();
        Line(out, "extern " + qualifier + "int " + options.prefix + "SPRITESINITSIZE;");
        Line(out, "extern " + qualifier + "byte " + spritesInit + "[" + std::to_string(size) + "];");
        // Added after the loop over arrays has ended, as growing the vector inside it would
        // invalidate its iterators. The resulting SPRITESINIT_SIZE is a constant for the
        // preprocessor, while SPRITESINITSIZE is a variable.
        arrays.emplace_back(spritesInit, size);
    }
    for (const CPart& part : content.parts)
        if (!part.array.name.empty()) {
            Line(out, "extern " + qualifier + "byte " + part.array.name + "[" + std::to_string(part.array.bytes.size()) + "];");
            arrays.emplace_back(part.array.name, part.array.bytes.size());
        }
    Line(out);
    // Gives the game each length as a constant, so it need not apply sizeof to the extern arrays.
    for (const auto& [name, size] : arrays) Line(out, "#define " + name + "_SIZE " + std::to_string(size));
    Line(out);
    // Only a project has parts; for a lone set neither the defines nor their blank line appear.
    if (!content.parts.empty()) {
        for (const CPart& part : content.parts)
            for (const ExportNumber& number : part.numbers) Line(out, DefineLine(number));
        Line(out);
    }
    Line(out, "#endif");
    return out;
}

}  // namespace

// Asking for a header is enough by itself, because its sprite names must then exist even if no
// sprite is used. Encoding and line range do not count.
bool IsGameForm(const CExportOptions& options, bool withHeader) {
    return withHeader || options.constant || !options.prefix.empty();
}

std::string CSourceText(const GraphicsSet& set, CExportOptions options, RleBuffers& buffers) {
    return SourceOf(ExportContent(set, options, false, buffers), options);
}

std::string CHeaderText(const GraphicsSet& set, CExportOptions options, std::string_view headerFileName,
                        RleBuffers& buffers) {
    // Passes true, so the sprite arrays are declared even for a set without sprites.
    return HeaderOf(ExportContent(set, options, true, buffers), options, headerFileName);
}

CSourceAndHeader CSourceAndHeaderText(const GraphicsSet& set, CExportOptions options, std::string_view headerFileName,
                                      RleBuffers& buffers) {
    // Gathered once for both texts, which also encodes the tables only once.
    const CExport content = ExportContent(set, options, true, buffers);
    return {SourceOf(content, options), HeaderOf(content, options, headerFileName)};
}

ProjectExportText CSourceText(const Project& project, CExportOptions options, const ProjectExportSelection& selection,
                              RleBuffers& buffers) {
    CExport content;
    // The content is filled as a side effect of the condition; it may be printed only when the
    // refusal is empty.
    if (std::string refusal = ProjectContent(project, options, selection, false, buffers, content); !refusal.empty())
        return {std::move(refusal), {}, {}};
    return {{}, SourceOf(content, options), {}};
}

ProjectExportText CSourceAndHeaderText(const Project& project, CExportOptions options, const ProjectExportSelection& selection,
                                       std::string_view headerFileName, RleBuffers& buffers) {
    CExport content;
    // Passes true for the header, so source and header both hold the sprite arrays whatever the
    // set uses.
    if (std::string refusal = ProjectContent(project, options, selection, true, buffers, content); !refusal.empty())
        return {std::move(refusal), {}, {}};
    return {{}, SourceOf(content, options), HeaderOf(content, options, headerFileName)};
}

// Turns a file name into a macro name: out/gfx-1.h becomes GFX_1_H. Only a forward slash separates
// folders here. The letter tests are plain ASCII, so the result does not depend on the locale, and
// each byte of a non-ASCII character becomes an underscore.
std::string HeaderGuard(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of('/');
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    std::string guard;
    for (const char c : fileName) {
        if (c >= 'a' && c <= 'z') guard += char(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) guard += c;
        else guard += '_';
    }
    // An identifier cannot start with a digit or be empty: 2d.h becomes _2D_H, and a path ending
    // in a slash gives a single underscore.
    if (guard.empty() || (guard[0] >= '0' && guard[0] <= '9')) guard.insert(guard.begin(), '_');
    return guard;
}

}  // namespace tavik
