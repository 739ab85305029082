/*
 * Flattens the tables of a graphics set into byte lists in export order and turns such a list into
 * the stream the chosen encoding calls for. Nothing is kept between calls; the run-length path
 * works in the caller's RleBuffers and overwrites what they held. LastUsedSprite gives an index,
 * not a count, so a caller cutting the patterns after it passes SpritePatternBytes one more.
 */
#include "export/ExportTables.h"

#include <algorithm>

#include "compress/Zx0.h"

namespace tavik {

const char* EncodingSuffix(TableEncoding encoding) {
    switch (encoding) {
    case TableEncoding::Rle: return "RLE";
    case TableEncoding::Zx0: return "ZX0";
    case TableEncoding::Plain: break;
    }
    return "";
}

std::vector<Byte> EncodedTable(const std::vector<Byte>& bytes, TableEncoding encoding, RleBuffers& buffers) {
    switch (encoding) {
    case TableEncoding::Rle: {
        // Each chunk's blocks end at the chunk's end, so the chunks' streams
        // joined without their end bytes expand to the whole table.
        std::vector<Byte> stream;
        for (std::size_t start = 0; start < bytes.size(); start += std::size_t(kRleMaxInput)) {
            const std::size_t n = std::min(bytes.size() - start, std::size_t(kRleMaxInput));
            std::copy_n(bytes.begin() + std::ptrdiff_t(start), n, buffers.RleInputBuffer.begin());
            // m counts the end byte that EncodeRle puts last, hence m - 1: a chunk with m = 5 adds
            // 4 entries. Left in, that byte would end the joined stream after its first chunk.
            const int m = EncodeRle(buffers, int(n));
            stream.insert(stream.end(), buffers.RleOutputBuffer.begin(), buffers.RleOutputBuffer.begin() + (m - 1));
        }
        // An empty table runs no chunk and comes out as this one byte.
        stream.push_back(0xFF);
        return stream;
    }
    case TableEncoding::Zx0: return EncodeZx0(bytes);
    case TableEncoding::Plain: break;
    }
    return bytes;
}

bool IsNamePrefix(std::string_view text) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    // A digit passes only after the first character: "A1" holds, "1A" does not.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!letter(text[i]) && !(i > 0 && text[i] >= '0' && text[i] <= '9')) return false;
    return true;
}

std::optional<int> LastUsedSprite(const GraphicsSet& set) {
    for (int s = kSprites - 1; s >= 0; --s) {
        const SpritePattern& sprite = set.SpritePatternTable[std::size_t(s)];
        if (std::any_of(sprite.begin(), sprite.end(), [](Byte b) { return b != 0; })) return s;
    }
    return std::nullopt;
}

std::vector<Byte> ScreenBytes(const GraphicsSet& set, int firstLine, int lastLine) {
    std::vector<Byte> bytes;
    // NameTable is indexed column first, so x must be the inner loop to give lines row by row. A
    // first line past the last gives no bytes.
    for (int y = std::max(firstLine, 0); y <= std::min(lastLine, kScreenRows - 1); ++y)
        for (int x = 0; x < kScreenColumns; ++x) bytes.push_back(set.NameTable[std::size_t(x)][std::size_t(y)]);
    return bytes;
}

std::vector<Byte> PatternBytes(const GraphicsSet& set) {
    std::vector<Byte> bytes;
    for (const CharacterRows& rows : set.PatternTable) bytes.insert(bytes.end(), rows.begin(), rows.end());
    return bytes;
}

std::vector<Byte> ColorBytes(const GraphicsSet& set) {
    std::vector<Byte> bytes;
    for (const CharacterRows& rows : set.ColorTable) bytes.insert(bytes.end(), rows.begin(), rows.end());
    return bytes;
}

std::vector<Byte> SpritePatternBytes(const GraphicsSet& set, int count) {
    std::vector<Byte> bytes;
    for (int s = 0; s < std::clamp(count, 0, kSprites); ++s) {
        const SpritePattern& sprite = set.SpritePatternTable[std::size_t(s)];
        bytes.insert(bytes.end(), sprite.begin(), sprite.end());
    }
    return bytes;
}

}  // namespace tavik
