// The ZX0 decoder on any bytes: it stays within the stream and the output
// limit (the sanitizers watch every access), and what it accepts it accepts
// again under a limit of exactly its size, and refuses one byte under it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "compress/Zx0.h"

using namespace tavik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first two bytes give the output limit, the rest is the stream.
    if (size < 2) return 0;
    const std::size_t limit = std::size_t(data[0]) << 8 | data[1];
    const std::span<const std::uint8_t> stream(data + 2, size - 2);
    const auto out = DecodeZx0(stream, limit);
    if (!out) return 0;
    FUZZ_CHECK(!out->empty() && out->size() <= limit);
    FUZZ_CHECK(DecodeZx0(stream, out->size()) == out);
    FUZZ_CHECK(!DecodeZx0(stream, out->size() - 1).has_value());
    return 0;
}
