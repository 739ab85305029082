#pragma once
// The mark that render, print and rom leave in what they write, each in its
// format's own place, so that an existing file can be told from a user's own
// file of the same format:
//   PNG        a tEXt chunk before the first IDAT: keyword "Software", text kOutputMark
//   JPEG       a comment (COM) segment before the scan: "Software: " kOutputMark
//   PPM        a comment line of the header: "# " kOutputMark
//   PDF        the Creator of the Info dictionary: kOutputMark
//   cartridge  kCartridgeMark, in the data after the directory
// A mark is recognised by its "TAVIK " prefix, whatever version follows. A
// BMP image has no place for one.

#include <string>
#include <string_view>

namespace tavik {

inline constexpr std::string_view kOutputMark = "TAVIK " TAVIK_VERSION;
inline constexpr std::string_view kCartridgeMark = "TAVIK preview cartridge " TAVIK_VERSION;

// The PNG text keyword, and the JPEG comment Qt writes for it.
inline constexpr std::string_view kMarkKeyword = "Software";

// A PPM image (P6) with "# " kOutputMark as the header's first comment line,
// right after the magic number; anything else comes back as it was.
std::string PpmWithMark(std::string_view ppm);

// Whether the first bytes of a file of each format carry the mark. Each
// reads only the head it is given and stops at the first byte it cannot
// make sense of.
bool PngHasMark(std::string_view head);
bool JpegHasMark(std::string_view head);
bool PpmHasMark(std::string_view head);
bool PdfHasMark(std::string_view head);
bool CartridgeHasMark(std::string_view head);

}  // namespace tavik
