#pragma once
// The ZX0 encoder of an earlier version, kept to check that the encoder
// chooses the same blocks, so writes the same bytes, for the same input.

#include <cstdint>
#include <span>
#include <vector>

namespace tavik::zx0test {

// One block of a stream: 'L' literals, 'R' a copy from the last offset, 'N'
// a copy from a new offset (offset 0 for the others).
struct ReferenceBlock {
    char kind;
    int length;
    int offset;
    bool operator==(const ReferenceBlock&) const = default;
};

// The blocks the earlier encoder wrote for the input (in the same order).
std::vector<ReferenceBlock> ReferenceEncodeZx0(std::span<const std::uint8_t> input);

}  // namespace tavik::zx0test
