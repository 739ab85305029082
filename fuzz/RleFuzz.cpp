// The run-length encoder on any values: the stream stays within its bounds,
// uses only the blocks the encoder writes, and expands to the values again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "FuzzCheck.h"
#include "export/Rle.h"

using namespace tavik;

namespace {

// The game's expander, from the stream table in Rle.h. Nothing when a block
// runs past the stream, a byte follows the end byte, or a control byte is one
// the encoder never writes (0x80, a repeat of one).
std::optional<std::vector<int>> Expand(const std::vector<int>& stream) {
    std::vector<int> values;
    std::size_t i = 0;
    while (i < stream.size()) {
        const int k = stream[i++];
        if (k == 0xFF) return i == stream.size() ? std::optional(values) : std::nullopt;
        if (k < 0 || k > 0xFF || k == 0x80) return std::nullopt;
        if (k <= 0x7F) {
            if (i + std::size_t(k) + 1 > stream.size()) return std::nullopt;
            values.insert(values.end(), stream.begin() + std::ptrdiff_t(i), stream.begin() + std::ptrdiff_t(i) + k + 1);
            i += std::size_t(k) + 1;
        } else {
            if (i >= stream.size()) return std::nullopt;
            values.insert(values.end(), std::size_t(k - 127), stream[i++]);
        }
    }
    return std::nullopt;  // no end byte
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte, when there is one, is the high byte of every value: only
    // the low byte may count.
    const int high = size > 0 ? data[0] : 0;
    const std::size_t n = size > 0 ? std::min<std::size_t>(size - 1, kRleMaxInput) : 0;
    static RleBuffers buffers;  // reused like the exporter's, stale entries and all
    std::vector<int> input;
    for (std::size_t i = 0; i < n; ++i) {
        buffers.RleInputBuffer[i] = std::uint16_t(high << 8 | data[1 + i]);
        input.push_back(data[1 + i]);
    }
    const int m = EncodeRle(buffers, int(n));
    FUZZ_CHECK(m >= 1 && m <= kRleMaxStream);
    std::vector<int> stream(buffers.RleOutputBuffer.begin(), buffers.RleOutputBuffer.begin() + m);
    FUZZ_CHECK(stream.back() == 0xFF);
    const auto expanded = Expand(stream);
    FUZZ_CHECK(expanded.has_value());
    FUZZ_CHECK(*expanded == input);
    return 0;
}
