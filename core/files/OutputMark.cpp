/*
 * Puts the program's mark into PPM images and finds it again in PNG, JPEG, PPM, PDF and cartridge
 * bytes. Each check walks its format just far enough to reach the place where the mark may stand,
 * and compares the start of the text there with a prefix that lacks the version, so files of other
 * versions are recognised too. The checks expect the caller to have tested the signature already.
 * They work on the head of a file, and a structure cut off by its end counts as unmarked.
 */
#include "files/OutputMark.h"

#include <cstdint>

namespace tavik {
namespace {

using namespace std::string_view_literals;

// A mark without its version, as any version's mark begins.
constexpr std::string_view kVersion = TAVIK_VERSION;
// Relies on the mark ending with the version: for a version of five characters, the last five are
// cut off.
constexpr std::string_view kMarkPrefix = kOutputMark.substr(0, kOutputMark.size() - kVersion.size());
constexpr std::string_view kCartridgeMarkPrefix = kCartridgeMark.substr(0, kCartridgeMark.size() - kVersion.size());

// The caller makes sure that four bytes are there. Going through uint8_t keeps a byte such as 0xFF
// from being sign-extended over the higher bytes.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

// Whitespace of the PPM header and of PDF syntax alike (PDF adds NUL).
bool IsSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v' || ch == '\0';
}

// Returns -1 for a character that is no digit, unlike the HexValue of DAT files, which counts it
// as 0.
int HexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// The bytes of the PDF string object at text[at] (a literal "(...)" or a hex
// "<...>"); false when none is there or it does not end within text.
bool ReadPdfString(std::string_view text, std::size_t at, std::string& out) {
    // Bytes are appended to out as they are decoded, so after false it may hold part of a string;
    // the caller passes a fresh one for each attempt.
    if (at >= text.size()) return false;
    if (text[at] == '<') {
        // The first digit of a pair waits here; -1 means that none is waiting.
        int high = -1;
        for (std::size_t i = at + 1; i < text.size(); ++i) {
            if (text[i] == '>') {
                // An odd last digit is completed with 0: <417> gives the bytes 0x41 and 0x70.
                if (high >= 0) out += char(high << 4);
                return true;
            }
            if (IsSpace(text[i])) continue;
            const int value = HexValue(text[i]);
            if (value < 0) return false;
            if (high < 0) {
                high = value;
            } else {
                out += char(high << 4 | value);
                high = -1;
            }
        }
        return false;
    }
    if (text[at] != '(') return false;
    int depth = 1;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        const char ch = text[i];
        // Balanced parentheses belong to the string without a backslash: (a(b)c) gives a(b)c, and
        // only the one that brings depth to 0 ends it.
        if (ch == '(') ++depth;
        if (ch == ')' && --depth == 0) return true;
        if (ch != '\\') {
            out += ch;
            continue;
        }
        if (++i == text.size()) return false;
        const char escaped = text[i];
        if (escaped >= '0' && escaped <= '7') {
            int value = 0;
            // Takes one to three octal digits: \101 is 64 + 0 + 1 = 65, the letter A.
            for (int digits = 0; digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++digits, ++i)
                value = value * 8 + (text[i] - '0');
            // The digit loop stops one past the last digit; without this step back the outer loop
            // would skip a character.
            --i;
            out += char(value);
            continue;
        }
        switch (escaped) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case '\r':  // a line continued: the line end is no part of the string
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            break;
        case '\n': break;
        // The backslash is dropped and the character kept, which covers \(, \) and \\.
        default: out += escaped;
        }
    }
    return false;
}

// A PDF text string as plain characters: UTF-16BE after its byte order
// mark (characters past ASCII become '?'), UTF-8 after its mark, else as
// it stands.
std::string PdfText(std::string_view bytes) {
    if (bytes.starts_with("\xFE\xFF"sv)) {
        std::string text;
        // Works in whole pairs, so an odd last byte is dropped. FE FF 00 41 gives "A"; a character
        // stored as a surrogate pair gives two '?'.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text += bytes[i] == 0 && std::uint8_t(bytes[i + 1]) < 0x80 ? bytes[i + 1] : '?';
        return text;
    }
    if (bytes.starts_with("\xEF\xBB\xBF"sv)) bytes.remove_prefix(3);
    return std::string(bytes);
}

}  // namespace

// Inserts the mark as a comment line right after the magic number and its whitespace, so "P6\n4
// 4\n..." becomes "P6\n# MARK\n4 4\n...". Bytes that do not begin like that come back unchanged;
// marking twice adds two lines.
std::string PpmWithMark(std::string_view ppm) {
    if (ppm.size() < 3 || !ppm.starts_with("P6") || !IsSpace(ppm[2])) return std::string(ppm);
    std::string marked(ppm.substr(0, 3));
    marked += "# ";
    marked += kOutputMark;
    marked += '\n';
    marked += ppm.substr(3);
    return marked;
}

bool PngHasMark(std::string_view head) {
    // Chunks: length (big-endian), type, data, CRC.
    std::uint64_t at = 8;
    // The eight bytes checked here are the length and the type read below. The position has 64
    // bits, so adding the largest 32-bit length does not wrap.
    while (at + 8 <= head.size()) {
        const std::uint64_t length = BigEndian32(head, std::size_t(at));
        const std::string_view type = head.substr(std::size_t(at) + 4, 4);
        // A mark behind the start of the image data is not looked for, and a chunk must lie wholly
        // within the head.
        if (type == "IDAT" || type == "IEND" || at + 12 + length > head.size()) return false;
        if (type == "tEXt") {
            const std::string_view data = head.substr(std::size_t(at) + 8, std::size_t(length));
            const std::size_t nul = data.find('\0');
            if (nul != std::string_view::npos && data.substr(0, nul) == kMarkKeyword &&
                data.substr(nul + 1).starts_with(kMarkPrefix))
                return true;
        }
        // Length, type and CRC take 12 bytes beside the data: an IHDR of 13 bytes at 8 leads on to
        // 33.
        at += 12 + length;
    }
    return false;
}

bool JpegHasMark(std::string_view head) {
    const std::string comment = std::string(kMarkKeyword) + ": " + std::string(kMarkPrefix);
    std::size_t at = 2;  // past the start of image
    while (at < head.size() && std::uint8_t(head[at]) == 0xFF) {
        while (at < head.size() && std::uint8_t(head[at]) == 0xFF) ++at;  // fill bytes
        if (at >= head.size()) return false;
        const std::uint8_t marker = std::uint8_t(head[at++]);
        if (marker == 0xDA || marker == 0xD9) return false;  // the scan, or the end
        // These markers stand alone; reading a length after them would misplace the next segment.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (at + 2 > head.size()) return false;
        const std::size_t length = std::size_t(std::uint8_t(head[at])) << 8 | std::uint8_t(head[at + 1]);
        // The length counts its own two bytes, so less than 2 is malformed, and a length of 16
        // means 14 bytes of data.
        if (length < 2 || at + length > head.size()) return false;
        if (marker == 0xFE && head.substr(at + 2, length - 2).starts_with(comment)) return true;
        at += length;
    }
    return false;
}

// The magic number counts as the first field, and the walk ends once maxval is passed, so a '#'
// among the pixels is never taken for a comment.
bool PpmHasMark(std::string_view head) {
    // The header: magic number, width, height, maxval, with comments between.
    int fields = 1;
    std::size_t at = 2;
    while (at < head.size() && fields < 4) {
        // NUL is no whitespace here, though IsSpace accepts it for PDF. It falls to the last
        // branch, which then raises fields without moving on, so the loop still ends.
        if (IsSpace(head[at]) && head[at] != '\0') {
            ++at;
        } else if (head[at] == '#') {
            const std::size_t end = head.find_first_of("\r\n", at);
            if (end == std::string_view::npos) return false;
            std::string_view comment = head.substr(at + 1, end - at - 1);
            while (!comment.empty() && (comment.front() == ' ' || comment.front() == '\t')) comment.remove_prefix(1);
            if (comment.starts_with(kMarkPrefix)) return true;
            // Stays on the line end, which the whitespace branch skips next.
            at = end;
        } else {
            while (at < head.size() && !IsSpace(head[at]) && head[at] != '#') ++at;
            ++fields;
        }
    }
    return false;
}

// Searches the plain bytes for the key instead of parsing objects, so the value must follow
// directly as a string; a reference to another object is not followed. A match without the mark
// does not end the search, as a later /Creator may carry it.
bool PdfHasMark(std::string_view head) {
    constexpr std::string_view kCreator = "/Creator";
    for (std::size_t at = head.find(kCreator); at != std::string_view::npos; at = head.find(kCreator, at + 1)) {
        // A longer name (/CreatorTool) is another key: no string follows it.
        std::size_t value = at + kCreator.size();
        while (value < head.size() && IsSpace(head[value])) ++value;
        std::string bytes;
        if (ReadPdfString(head, value, bytes) && PdfText(bytes).starts_with(kMarkPrefix)) return true;
    }
    return false;
}

// No structure is assumed: the prefix counts wherever it lies in the head.
bool CartridgeHasMark(std::string_view head) { return head.find(kCartridgeMarkPrefix) != std::string_view::npos; }

}  // namespace tavik
