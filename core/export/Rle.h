#pragma once
// The run-length stream of the C export, expanded by the game at run time.
//
// The stream is a sequence of blocks ended by one end byte. Each block opens
// with a control byte k:
//   0x00..0x7F  literal: the k + 1 values that follow are copied (1..128)
//   0x80..0xFE  repeat: the one value that follows is repeated k - 127 times
//   0xFF        end of the stream
// The encoder writes repeats of 2..127 copies only (never 0x80). A literal may
// hold the value 0xFF; only a control position holding 0xFF ends the stream.

#include <array>
#include <cstdint>

namespace tavik {

constexpr int kRleBufferEntries = 2101;
// The encoder takes at most this many values; their stream never exceeds
// kRleMaxStream bytes (2048 values without two equal neighbours).
constexpr int kRleMaxInput = 2048;
constexpr int kRleMaxStream = 2066;

// The encoder's two buffers, owned by whoever exports and reused by every
// call: the values to encode go into RleInputBuffer from index 0, the stream
// comes out of RleOutputBuffer from index 0.
struct RleBuffers {
    std::array<std::uint16_t, kRleBufferEntries> RleInputBuffer{};
    std::array<std::uint16_t, kRleBufferEntries> RleOutputBuffer{};
};

// Encodes entries 0..n-1 of RleInputBuffer (values 0..255; only the low byte
// counts) into RleOutputBuffer and returns the number of stream bytes m,
// the end byte included: entry m - 1 is always 0xFF. n is taken within
// 0..kRleMaxInput; no values give the stream of the end byte alone.
int EncodeRle(RleBuffers& buffers, int n);

}  // namespace tavik
