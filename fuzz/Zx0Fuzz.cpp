// The ZX0 encoder on any bytes: its stream decodes, within the input's size,
// to the input again.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <span>

#include "FuzzCheck.h"
#include "compress/Zx0.h"

using namespace tavik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // 2 KB keeps each run quick under the sanitizers; longer inputs take the
    // same paths.
    const std::span<const std::uint8_t> input(data, std::min<std::size_t>(size, 2048));
    const auto stream = EncodeZx0(input);
    if (input.empty()) {
        FUZZ_CHECK(stream.empty());
        return 0;
    }
    const auto decoded = DecodeZx0(stream, input.size());
    FUZZ_CHECK(decoded.has_value());
    FUZZ_CHECK(std::equal(decoded->begin(), decoded->end(), input.begin(), input.end()));
    return 0;
}
