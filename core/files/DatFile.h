#pragma once
// The DAT graphics file: 436 text lines of exactly 81 bytes in the form of
// assembler data statements, holding one whole graphics set.

#include <optional>
#include <string>
#include <string_view>

#include "model/GraphicsSet.h"

namespace tavik {

constexpr std::size_t kDatLineLength = 81;
constexpr std::size_t kDatFileSize = 35316;

// Value of hexadecimal text; any character outside "123456789ABCDEF" (after
// conversion to upper case) counts as digit 0.
int HexValue(std::string_view text);

// The file's bytes for a graphics set.
std::string DatFileBytes(const GraphicsSet& set);

// The tables of a DAT file, in file order.
enum class DatTable { Name, Pattern, Color, SpritePattern, SpriteColor };
// "name table", "pattern table", "colour table", "sprite pattern table",
// "sprite colour table".
const char* DatTableName(DatTable table);

// Reads the values of a DAT file's bytes into the set, by position; entries the
// bytes do not supply keep their values. Bytes without any carriage return are
// read as if each line feed were CR LF. Returns the first table the bytes do
// not complete, or nothing when all five are complete.
std::optional<DatTable> ReadDatBytes(std::string_view bytes, GraphicsSet& set);

// The acceptance rule: a DAT file begins with these four bytes.
inline constexpr std::string_view kDatSignature = "NAME";

// Larger files are refused before they are read into memory.
constexpr std::size_t kMaxDatFileSize = std::size_t(1) << 20;

// What became of loading a file.
struct DatLoad {
    // Whether the set was replaced. When false, refusal names the path and the
    // reason ("PATH does not begin with "NAME"", "Cannot read PATH: ...") and
    // the set is untouched.
    bool loaded = false;
    std::string refusal;
    // Set when the file ends before its last table is complete.
    std::optional<DatTable> incomplete;
    std::string warning;  // "PATH ends before its TABLE is complete: ..."
};

// The one way a DAT file is loaded: reads it once, checks it against the
// acceptance rule and the size limit, parses it over a copy of the set and
// only then replaces the set.
DatLoad ReadDatFile(const std::string& path, GraphicsSet& set);

// What ReadDatFile does with the bytes it read from path (named in the
// messages): the acceptance rule, then the parse over a copy of the set.
// The size limit is the reader's; the fuzz target calls this directly.
DatLoad ReadDatFileBytes(const std::string& path, std::string_view bytes, GraphicsSet& set);

// The acceptance check alone, as the Open dialog asks it: empty when the file
// would be loaded, else the refusal.
std::string DatFileRefusal(const std::string& path);
bool IsDatFile(const std::string& path);

// Writes the set; on failure returns false, sets *error to a message naming
// the path and the system's reason, and leaves the file as it was.
bool WriteDatFile(const std::string& path, const GraphicsSet& set, std::string* error);

}  // namespace tavik
