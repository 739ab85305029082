#pragma once
// The game's expander of the exported run-length streams, written from the
// stream table alone, for tests that check what a stream holds.

#include <cstddef>
#include <optional>

namespace tavik::test_support {

// Nothing when the stream reads past its end, holds bytes after the end
// byte, or uses a control byte the encoder never writes (0x80: a repeat of
// one). Bytes is a vector of any integer type.
template <typename Bytes>
std::optional<Bytes> ExpandRle(const Bytes& stream) {
    Bytes values;
    std::size_t i = 0;
    while (i < stream.size()) {
        const int k = int(stream[i++]);
        if (k == 0xFF) return i == stream.size() ? std::optional(values) : std::nullopt;
        if (k > 0xFF || k == 0x80) return std::nullopt;
        if (k <= 0x7F) {
            if (i + std::size_t(k) + 1 > stream.size()) return std::nullopt;
            values.insert(values.end(), stream.begin() + std::ptrdiff_t(i), stream.begin() + std::ptrdiff_t(i) + k + 1);
            i += std::size_t(k) + 1;
        } else {
            if (i == stream.size()) return std::nullopt;
            values.insert(values.end(), std::size_t(k - 127), stream[i++]);
        }
    }
    return std::nullopt;  // no end byte
}

}  // namespace tavik::test_support
