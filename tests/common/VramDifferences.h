#pragma once
// Video RAM as a test compares it: the first few bytes that differ from what
// was expected, readable in a failure message.

#include <cstdint>
#include <sstream>
#include <string>

namespace tavik::test_support {

// "" when actual and expected hold the same bytes; else their sizes, or the
// first five differences ("0x1800 holds 0x20, not 0x41"), one a line.
template <typename Actual, typename Expected>
std::string VramDifferences(const Actual& actual, const Expected& expected) {
    std::ostringstream out;
    if (actual.size() != expected.size()) {
        out << "video RAM of " << actual.size() << " bytes, not " << expected.size();
        return out.str();
    }
    int shown = 0;
    for (std::size_t i = 0; i < expected.size() && shown < 5; ++i) {
        const int is = std::uint8_t(actual[i]), was = std::uint8_t(expected[i]);
        if (is == was) continue;
        out << std::hex << "0x" << i << " holds 0x" << is << ", not 0x" << was << "\n";
        ++shown;
    }
    return out.str();
}

}  // namespace tavik::test_support
