#pragma once
// ZX0 compression (the version 2 stream). ZX0 is a format designed by Einar
// Saukas; the streams written here are in the ZX0 format.
//
// The stream mixes whole bytes with single bits taken from bit bytes, most
// significant bit first; a new bit byte is fetched from the stream when a bit
// is needed and the last one is used up. Numbers v >= 1 are interlaced Elias
// gamma codes: each digit of v below its leading 1 is preceded by a 0, and a
// 1 closes the code (the inverted form stores the digits inverted).
// The decoder keeps a last offset, 1 at the start. The blocks:
//   literals              gamma(L), then the L bytes (L >= 1)
//   copy from last offset gamma(L): L bytes from last offset back
//   copy from new offset  inverted gamma(H), byte B, gamma(L - 1) whose first
//                         bit is bit 0 of B; offset = H * 128 - (B >> 1)
//                         (1..32640), L >= 2; it becomes the last offset
//   end                   inverted gamma(256)
// The stream opens with literals. After literals one bit chooses: 0 copy
// from last offset, 1 new offset (or end); after a copy: 0 literals, 1 new
// offset (or end). Copies may overlap the bytes they produce.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavik {

// The longest input the encoder takes.
constexpr std::size_t kZx0MaxInput = 16384;

// The shortest stream for the input (fewest bits over all block sequences),
// the same bytes for the same input. An empty input, or one longer than
// kZx0MaxInput, gives an empty result: every stream opens with a literal
// block, so no stream decodes to nothing.
std::vector<std::uint8_t> EncodeZx0(std::span<const std::uint8_t> input);

// The bytes the stream decodes to; nothing when the stream is cut short, a
// copy reaches before the start of the output, the output would exceed
// outputLimit bytes, or bytes follow the end marker.
std::optional<std::vector<std::uint8_t>> DecodeZx0(std::span<const std::uint8_t> stream, std::size_t outputLimit);

}  // namespace tavik
