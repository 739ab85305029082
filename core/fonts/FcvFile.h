#pragma once
// The FCV font file: a header line "FONT COLECOVISION : NAME", then one line
// "CC : R0 R1 R2 R3 R4 R5 R6 R7" per character whose pattern is not empty.
// Only pattern rows travel; colours stay in the document.

#include <optional>
#include <string>
#include <string_view>

#include "model/GraphicsSet.h"
#include "view/Raster.h"

namespace tavik {

inline constexpr std::string_view kFcvSignature = "FONT COLECOVISION";
inline constexpr std::string_view kNoFontName = "NONAME";

// Larger files are refused before they are read into memory.
constexpr std::size_t kMaxFcvFileSize = std::size_t(1) << 20;

// The name written into the header for what the user typed (the name box's
// answer, empty for Cancel; tavik-cli's --name): "NONAME" when nothing but
// spaces is left; otherwise the text as typed, spaces included, in ASCII:
// every other character of the UTF-8 text (or byte that is no UTF-8) becomes
// "?". Nothing when the text holds a control character, which would break
// the header line.
std::optional<std::string> FcvFontName(std::string_view typed);

// The file's bytes: the header with `name` (as FcvFontName gives it), then
// the characters 00 to FF whose eight rows are not all 0.
std::string FcvFileBytes(const GraphicsSet& set, std::string_view name);

// Writes the font file through the crash-safe writer; on failure returns
// false, sets *error ("Cannot write PATH: REASON") and leaves the file as it
// was.
bool WriteFcvFile(const std::string& path, const GraphicsSet& set, std::string_view name, std::string* error);

// The acceptance rule: the first 17 bytes are "FONT COLECOVISION".
bool IsFcvBytes(std::string_view bytes);

// Reads the character lines of accepted bytes into the pattern table: each
// line, trimmed of spaces, whose 4th character is ":" sets the eight rows of
// the character its first two hexadecimal digits name (rows the line does not
// reach read as 0; a later line for the same code wins). Other lines are
// skipped; nothing else of the set changes. Returns how many character lines
// were read.
int ReadFcvBytes(std::string_view bytes, GraphicsSet& set);

// What became of loading a font file.
struct FcvLoad {
    // When false the set is untouched and refusal names the path and the
    // reason ("PATH does not begin with "FONT COLECOVISION"", "Cannot read
    // PATH: ...").
    bool loaded = false;
    std::string refusal;
    // Set when a loaded file gave no character line although a carriage
    // return without a line feed after it is followed by more bytes: lines
    // that end in CR alone are not split (and not reinterpreted), so nothing
    // was read.
    // "PATH: no character line could be read (lines must end in LF or CR LF)"
    std::string warning;
};

// Reads the file once, applies the acceptance rule and the size limit, then
// loads its characters into the set.
FcvLoad ReadFcvFile(const std::string& path, GraphicsSet& set);

// The acceptance check alone, as the open dialog asks it: empty when the file
// would be loaded, else the refusal.
std::string FcvFileRefusal(const std::string& path);

// The open dialog's preview: 40 glyphs at twice their size, white on black,
// in four rows of ten ("!" to "*", "0" to "9", "@" to "I", "J" to "S").
constexpr int kFcvPreviewWidth = 160;
constexpr int kFcvPreviewHeight = 64;
inline constexpr Rgb32 kFcvPreviewBackground = MakeRgb32(0, 0, 0);
inline constexpr Rgb32 kFcvPreviewInk = MakeRgb32(255, 255, 255);

struct FcvPreview {
    Raster picture{kFcvPreviewWidth, kFcvPreviewHeight, kFcvPreviewBackground};
    // "Preview: " and the header's text after its first ":" and one more
    // character (nothing of a header without ":").
    std::string label;
};

// The preview shows the glyphs exactly as loading the bytes into an empty
// pattern table would set them. Nothing when the bytes are refused.
std::optional<FcvPreview> PreviewFcvBytes(std::string_view bytes);
// Nothing when the file cannot be read or is refused.
std::optional<FcvPreview> PreviewFcvFile(const std::string& path);

}  // namespace tavik
