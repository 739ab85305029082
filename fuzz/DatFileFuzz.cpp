// ReadDatFile's parse of any bytes: a refusal leaves the set as it was, a
// load reports an early end by a warning, and whatever was read is written
// and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "files/DatFile.h"

using namespace tavik;

namespace {

GraphicsSet Varied() {
    GraphicsSet set;
    for (int c = 0; c < kCharacters; ++c)
        for (int r = 0; r < kCharacterRows; ++r) {
            set.PatternTable[c][r] = Byte(c * 3 + r);
            set.ColorTable[c][r] = Byte(c ^ (r << 4));
        }
    for (int x = 0; x < kScreenColumns; ++x)
        for (int y = 0; y < kScreenRows; ++y) set.NameTable[x][y] = Byte(x + 7 * y);
    for (int s = 0; s < kSprites; ++s) {
        for (int b = 0; b < kSpriteBytes; ++b) set.SpritePatternTable[s][b] = Byte(s * b);
        set.SpriteColorTable[s] = Byte(s);
    }
    return set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const GraphicsSet before = Varied();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    GraphicsSet set = before;
    const DatLoad load = ReadDatFileBytes("in.dat", bytes, set);
    FUZZ_CHECK(load.loaded == bytes.starts_with(kDatSignature));
    if (!load.loaded) {
        FUZZ_CHECK(!load.refusal.empty());
        FUZZ_CHECK(set == before);
        return 0;
    }
    FUZZ_CHECK(load.refusal.empty());
    FUZZ_CHECK(load.incomplete.has_value() == !load.warning.empty());

    const std::string written = DatFileBytes(set);
    FUZZ_CHECK(written.size() == kDatFileSize);
    GraphicsSet again;
    const DatLoad reload = ReadDatFileBytes("out.dat", written, again);
    FUZZ_CHECK(reload.loaded && !reload.incomplete);
    FUZZ_CHECK(again == set);
    return 0;
}
