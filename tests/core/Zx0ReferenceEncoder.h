#pragma once
// The ZX0 encoder of an earlier version, kept to check that the encoder
// writes the same bytes for the same input.

#include <cstdint>
#include <span>
#include <vector>

namespace tavik::zx0test {

std::vector<std::uint8_t> ReferenceEncodeZx0(std::span<const std::uint8_t> input);

}  // namespace tavik::zx0test
