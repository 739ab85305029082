/*
 * Writes a graphics set, or a project, as assembler source into one string. Both public overloads
 * end in AsmText, which takes the punctuation of the chosen syntax from a Dialect and appends
 * block after block: a label, then the table's bytes, encoded if asked. The project overload first
 * collects its parts and stops there when they are refused; otherwise the parts follow the set's
 * tables. Nothing is kept between calls.
 */
#include "export/AsmSource.h"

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

// How one syntax writes labels and bytes.
struct Dialect {
    std::string_view labelBefore;  // before the name
    std::string_view labelAfter;   // after it
    std::string_view publicLine;   // a line "<publicLine>NAME" before the label, when not empty
    std::string_view bytes;        // opens a data line
    std::string_view hex;          // before each value's two digits
    std::string_view equate;       // between a number's name and its value
};

// Sdas needs no public line because its double colon already makes the label global; Pasmo gets a
// PUBLIC line instead. Classic leaves the switch and takes the return below it, so every path
// returns a value.
Dialect DialectOf(AsmSyntax syntax) {
    switch (syntax) {
    case AsmSyntax::Sdas: return {"_", "::", "", "\t.db ", "0x", " == "};
    case AsmSyntax::Pasmo: return {"", ":", "\tPUBLIC ", "\tDB ", "$", " EQU "};
    case AsmSyntax::Z80asm: return {"", ":", "", "\tdb ", "$", ": equ "};
    case AsmSyntax::Classic: break;
    }
    return {"", ":", "", "\t.byte ", "$", " = "};
}

// The PUBLIC line must carry the bare name, while the label line adds the syntax's marks around
// it.
void Label(std::string& out, const Dialect& dialect, const std::string& name) {
    Line(out);
    if (!dialect.publicLine.empty()) Line(out, std::string(dialect.publicLine) + name);
    Line(out, std::string(dialect.labelBefore) + name + std::string(dialect.labelAfter));
}

// Values 16 a line, the last line short.
void DataLines(std::string& out, const Dialect& dialect, const std::vector<Byte>& bytes) {
    // 17 bytes give a full line and a line of one: i = 15 ends the first, i = 16 opens the second
    // and, being last, ends it too. With exactly 16 bytes both end conditions hold at once, yet a
    // single line end is written. An empty vector writes nothing.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += i % 16 == 0 ? dialect.bytes : ",";
        out += dialect.hex;
        AppendHex(out, bytes[i]);
        if (i % 16 == 15 || i + 1 == bytes.size()) out += kEol;
    }
}

}  // namespace

bool IsGameForm(const AsmExportOptions& options) {
    // Only Classic without a prefix is not a game form; the encoding plays no part.
    return options.syntax != AsmSyntax::Classic || !options.prefix.empty();
}

namespace {

// The tables of set (NAME among them unless withName is false), then a
// project's parts.
std::string AsmText(const GraphicsSet& set, const AsmExportOptions& options, bool withName,
                    const std::vector<ProjectExportPart>& parts) {
    const Dialect dialect = DialectOf(options.syntax);
    const TableEncoding encoding = options.encoding;
    const std::string suffix = EncodingSuffix(encoding);
    RleBuffers buffers;
    // Prefix and encoding suffix are added here, so callers pass the bare table name.
    const auto block = [&](std::string_view name, const std::vector<Byte>& bytes, std::string& out) {
        Label(out, dialect, options.prefix + std::string(name) + suffix);
        DataLines(out, dialect, EncodedTable(bytes, encoding, buffers));
    };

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
    if (options.syntax == AsmSyntax::Sdas) {
        Line(out);
        Line(out, "\t.area _CODE");
    }
    Line(out);
    if (withName) block("NAME", ScreenBytes(set), out);
    block("PATTERN", PatternBytes(set), out);
    block("COLOR", ColorBytes(set), out);
    const std::optional<int> last = LastUsedSprite(set);
    // Classic without a prefix leaves out both sprite blocks when no sprite is used.
    if (last || IsGameForm(options)) {
        // With no sprite used: sprite 0 alone.
        const int patterns = !last ? 1 : encoding == TableEncoding::Plain ? kSprites : *last + 1;
        block("SPATTERN", SpritePatternBytes(set, patterns), out);
        // Written without block, so this table has no encoding suffix and stays plain bytes even
        // in an encoded export. Its third byte steps by 4 because a sprite takes four 8x8
        // patterns: sprite 3 starts at pattern 12.
        Label(out, dialect, options.prefix + "SATTRIB");
        Line(out, ";      Y , X , No, Color");
        // Every sprite, whatever the last used one: Y = $D0 ends the chip's
        // sprite list, so none shows until the game moves it.
        for (int j = 0; j < kSprites; ++j)
            DataLines(out, dialect, {kSpriteListEnd, 0x00, Byte(4 * j), set.SpriteColorTable[std::size_t(j)]});
    }
    for (const ProjectExportPart& part : parts) {
        // A part may hold numbers, a block or both; the blank line sets off its numbers.
        if (!part.numbers.empty()) Line(out);
        for (const ExportNumber& number : part.numbers) {
            // Equates take the prefix but no encoding suffix, since the values are not encoded.
            // With the prefix GAME, Sdas writes a METATILE_COUNT of 0 as _GAMEMETATILE_COUNT == 0.
            const std::string name = options.prefix + number.name;
            if (!dialect.publicLine.empty()) Line(out, std::string(dialect.publicLine) + name);
            Line(out, std::string(dialect.labelBefore) + name + std::string(dialect.equate) + std::to_string(number.value));
        }
        if (!part.name.empty()) block(part.name, part.bytes, out);
    }
    if (options.syntax == AsmSyntax::Classic) {
        Line(out);
        Line(out, "\t.end");
    }
    return out;
}

}  // namespace

std::string AsmSourceText(const GraphicsSet& set, const AsmExportOptions& options) { return AsmText(set, options, true, {}); }

ProjectExportText AsmSourceText(const Project& project, const AsmExportOptions& options, const ProjectExportSelection& selection) {
    ProjectExportParts parts = ProjectExportPartsOf(project, selection, options.encoding);
    // Checked before any text is built, so a refused export carries only its reason.
    if (!parts.refusal.empty()) return {std::move(parts.refusal), {}, {}};
    return {{}, AsmText(project.set, options, false, parts.parts), {}};
}

}  // namespace tavik
