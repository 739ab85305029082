#pragma once
// The tables in the order the exports write them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/Rle.h"
#include "model/GraphicsSet.h"

namespace tavik {

// How the exports write a table: as it stands, as one run-length stream or as
// one ZX0 stream.
enum class TableEncoding { Plain, Rle, Zx0 };

// "", "RLE" or "ZX0": what an encoded table's name ends with (NAMERLE).
const char* EncodingSuffix(TableEncoding encoding);

// The bytes an export writes for the table: the table itself, or its stream
// (the run-length one with its end byte). buffers is where the run-length
// encoder works; a table longer than kRleMaxInput bytes is encoded in chunks
// of kRleMaxInput, their streams joined into one with a single end byte.
std::vector<Byte> EncodedTable(const std::vector<Byte>& bytes, TableEncoding encoding, RleBuffers& buffers);

// Whether text may stand before every exported name: [A-Za-z_][A-Za-z0-9_]*,
// or nothing.
bool IsNamePrefix(std::string_view text);

// The vertical position of a sprite attribute entry that ends the chip's
// sprite list: neither it nor any later entry is shown.
constexpr Byte kSpriteListEnd = 208;

// The highest sprite with a non-zero byte among its 32 pattern bytes; none
// when every sprite pattern byte is 0. Colours play no part.
std::optional<int> LastUsedSprite(const GraphicsSet& set);

// Screen lines first..last, each line columns 0..31.
std::vector<Byte> ScreenBytes(const GraphicsSet& set, int firstLine = 0, int lastLine = kScreenRows - 1);
// Characters 0..255, each character rows 0..7.
std::vector<Byte> PatternBytes(const GraphicsSet& set);
// Characters 0..255, each character rows 0..7: one colour byte per row.
std::vector<Byte> ColorBytes(const GraphicsSet& set);
// Sprites 0..count-1, each sprite bytes 0..31.
std::vector<Byte> SpritePatternBytes(const GraphicsSet& set, int count = kSprites);

// Two upper-case hexadecimal digits.
inline void AppendHex(std::string& out, Byte value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[value >> 4];
    out += kDigits[value & 15];
}

}  // namespace tavik
