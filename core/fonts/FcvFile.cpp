/*
 * Writes character patterns as the text of a font file, reads them back and draws a preview.
 * Loading, the refusal check and the file preview share ReadAcceptedBytes, so one rule judges
 * signature and size before any line is parsed. FcvFileBytes and ReadFcvBytes rely on the same
 * fixed columns, so a change to the layout must be made in both.
 */
#include "fonts/FcvFile.h"


#include "files/DatFile.h"
#include "files/FileIo.h"
#include "files/TextLine.h"

namespace tavik {

namespace {

constexpr std::string_view kHeaderSeparator = " : ";

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The code point of the well-formed UTF-8 sequence at the start of text and
// its length, or a length of 0 when the first byte begins none.
struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0;
};

// The text must not be empty. E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC with length
// 3.
CodePoint DecodeUtf8(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0, lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07, lowest = 0x10000;
    else return {};
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // Refuses values written longer than needed (E0 80 80 gives 0, below 0x800), values past the
    // Unicode range and surrogates.
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// A leading zero is kept, 10 giving 0A, because the reader finds each byte by its column.
void AppendHexByte(std::string& out, int value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[(value >> 4) & 15];
    out += kDigits[value & 15];
}

bool IsEmptyPattern(const CharacterRows& rows) {
    for (const Byte b : rows)
        if (b != 0) return false;
    return true;
}

// Reads the file and applies the acceptance rule; on refusal returns false
// with the reason.
bool ReadAcceptedBytes(const std::string& path, std::string& bytes, std::string& refusal) {
    refusal = ReadSignedFile(path, bytes, kFcvSignature, kMaxFcvFileSize, "a font file");
    return refusal.empty();
}

// Whether a carriage return without a line feed after it is followed by
// more bytes: lines that end in CR alone, which the reader takes as one. A CR
// that ends the file cuts off nothing.
bool HoldsLoneCarriageReturn(std::string_view bytes) {
    for (std::size_t at = bytes.find('\r'); at != std::string_view::npos; at = bytes.find('\r', at + 1))
        if (at + 1 < bytes.size() && bytes[at + 1] != '\n') return true;
    return false;
}

// The preview's place of a character: row and column of its glyph.
struct PreviewCell {
    int firstCode;
    int row;
};
// Four rows of ten glyphs: codes 33 to 42, 48 to 57, 64 to 73 and 74 to 83.
constexpr PreviewCell kPreviewRows[] = {{33, 0}, {48, 1}, {64, 2}, {74, 3}};
constexpr int kPreviewColumns = 10;

}  // namespace

// Gives the name in ASCII, with one "?" for each well-formed longer character, or nothing when it
// holds a control character. A line feed, for one, would end the header early.
std::optional<std::string> FcvFontName(std::string_view typed) {
    std::string name;
    name.reserve(typed.size());
    while (!typed.empty()) {
        const unsigned char lead = static_cast<unsigned char>(typed.front());
        if (lead < 0x80) {
            if (IsControl(lead)) return std::nullopt;
            name += char(lead);
            typed.remove_prefix(1);
            continue;
        }
        const CodePoint point = DecodeUtf8(typed);
        // The length is tested first because a failed decode has value 0, which IsControl would
        // take for a control character.
        if (point.length != 0 && IsControl(point.value)) return std::nullopt;
        name += '?';
        // After a malformed start only one byte is skipped, so the next is judged afresh: C3 41
        // gives "?A".
        typed.remove_prefix(point.length == 0 ? 1 : point.length);
    }
    // Trimming serves this test only; a name with other characters keeps its outer spaces.
    if (TrimSpaces(name).empty()) return std::string(kNoFontName);
    return name;
}

// The name is written as it stands, so it must hold no line end.
std::string FcvFileBytes(const GraphicsSet& set, std::string_view name) {
    std::string out;
    // A character line takes 30 bytes: two digits, " :", eight times a space and two digits, and
    // CR LF.
    out.reserve(kFcvSignature.size() + kHeaderSeparator.size() + name.size() + 2 + kCharacters * 30);
    out += kFcvSignature;
    out += kHeaderSeparator;
    out += name;
    out += "\r\n";
    for (int code = 0; code < kCharacters; ++code) {
        const CharacterRows& rows = set.PatternTable[code];
        if (IsEmptyPattern(rows)) continue;
        AppendHexByte(out, code);
        out += " :";
        for (const Byte b : rows) {
            out += ' ';
            AppendHexByte(out, b);
        }
        out += "\r\n";
    }
    return out;
}

bool WriteFcvFile(const std::string& path, const GraphicsSet& set, std::string_view name, std::string* error) {
    return WriteFileAtomically(path, FcvFileBytes(set, name), error);
}

bool IsFcvBytes(std::string_view bytes) { return bytes.substr(0, kFcvSignature.size()) == kFcvSignature; }

// Characters without a line keep the pattern they had in set, and a repeated code takes its last
// line. The count is of lines, not of different characters.
int ReadFcvBytes(std::string_view bytes, GraphicsSet& set) {
    int characterLines = 0;
    TextLineReader reader(bytes);
    reader.ReadTextLine();  // the header
    while (!reader.atEnd()) {
        const std::string text = reader.ReadTextLine();
        const std::string_view line = TrimSpaces(text);
        // The code stands in columns 0 and 1 and the colon in column 3; lines of another shape are
        // skipped.
        if (line.size() < 4 || line[3] != ':') continue;
        ++characterLines;
        // The mask keeps the index within 0 to 255 whatever HexValue returns.
        CharacterRows& rows = set.PatternTable[HexValue(line.substr(0, 2)) & 0xFF];
        for (int i = 0; i < kCharacterRows; ++i) {
            // Row bytes start at columns 5, 8, 11 and so on. Rows past the end of the line become
            // 0: "41 : 18 24" sets two rows and clears the others.
            const std::size_t at = std::size_t(3 * i + 5);
            rows[i] = at < line.size() ? Byte(HexValue(line.substr(at, 2))) : 0;
        }
    }
    return characterLines;
}

FcvLoad ReadFcvFile(const std::string& path, GraphicsSet& set) {
    FcvLoad result;
    std::string bytes;
    if (!ReadAcceptedBytes(path, bytes, result.refusal)) return result;
    // With CR alone as line end, the reader takes the whole file as its header and finds no
    // character line. The file still counts as loaded, with a warning.
    if (ReadFcvBytes(bytes, set) == 0 && HoldsLoneCarriageReturn(bytes))
        result.warning = path + ": no character line could be read (lines must end in LF or CR LF)";
    result.loaded = true;
    return result;
}

// The bytes read are dropped, so a later load reads and judges the file again.
std::string FcvFileRefusal(const std::string& path) {
    std::string bytes, refusal;
    ReadAcceptedBytes(path, bytes, refusal);
    return refusal;
}

std::optional<FcvPreview> PreviewFcvBytes(std::string_view bytes) {
    if (!IsFcvBytes(bytes)) return std::nullopt;
    FcvPreview preview;
    const std::string header = TextLineReader(bytes).ReadTextLine();
    const std::size_t colon = header.find(':');
    preview.label = "Preview: ";
    // Skips the colon and the space after it. The first colon is the separator's, so a name may
    // hold colons itself.
    if (colon != std::string::npos && colon + 2 < header.size()) preview.label += header.substr(colon + 2);

    // A set of its own takes the glyphs, so previewing changes no set of the caller's.
    GraphicsSet glyphs;
    ReadFcvBytes(bytes, glyphs);
    for (const PreviewCell& cell : kPreviewRows)
        for (int column = 0; column < kPreviewColumns; ++column) {
            // Each pattern bit becomes a 2 by 2 square: code 65 lies in row 2, column 1, so its
            // top left corner is at x 16, y 32.
            const CharacterRows& rows = glyphs.PatternTable[cell.firstCode + column];
            for (int i = 0; i < kCharacterRows; ++i)
                for (int x = 0; x < 8; ++x)
                    if (rows[i] & BitMask[x])
                        preview.picture.fillRect(2 * (8 * column + x), 2 * (8 * cell.row + i), 2, 2, kFcvPreviewInk);
        }
    return preview;
}

std::optional<FcvPreview> PreviewFcvFile(const std::string& path) {
    std::string bytes, refusal;
    if (!ReadAcceptedBytes(path, bytes, refusal)) return std::nullopt;
    return PreviewFcvBytes(bytes);
}

}  // namespace tavik
