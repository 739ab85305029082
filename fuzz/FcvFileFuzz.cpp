// The font file reader on any bytes: only the pattern table changes, and the
// patterns read are written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "fonts/FcvFile.h"

using namespace tavik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(IsFcvBytes(bytes) == bytes.starts_with(kFcvSignature));

    GraphicsSet before;
    for (int c = 0; c < kCharacters; ++c) {
        before.PatternTable[c].fill(Byte(c));
        before.ColorTable[c].fill(Byte(255 - c));
    }
    GraphicsSet set = before;
    ReadFcvBytes(bytes, set);
    GraphicsSet rest = set;
    rest.PatternTable = before.PatternTable;
    FUZZ_CHECK(rest == before);

    GraphicsSet again;
    ReadFcvBytes(FcvFileBytes(set, "FUZZ"), again);
    FUZZ_CHECK(again.PatternTable == set.PatternTable);
    return 0;
}
