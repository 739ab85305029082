// The font preview on any bytes: nothing for refused bytes, else a picture
// of background and ink only that shows exactly the glyphs loading the bytes
// would give.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "fonts/FcvFile.h"

using namespace tavik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto preview = PreviewFcvBytes(bytes);
    FUZZ_CHECK(preview.has_value() == IsFcvBytes(bytes));
    if (!preview) return 0;
    FUZZ_CHECK(preview->label.starts_with("Preview: "));
    FUZZ_CHECK(preview->label.find_first_of("\r\n") == std::string::npos);

    GraphicsSet loaded;
    ReadFcvBytes(bytes, loaded);
    constexpr int kFirstCodes[] = {33, 48, 64, 74};
    const Raster& picture = preview->picture;
    FUZZ_CHECK(picture.width() == kFcvPreviewWidth && picture.height() == kFcvPreviewHeight);
    for (int y = 0; y < kFcvPreviewHeight; ++y)
        for (int x = 0; x < kFcvPreviewWidth; ++x) {
            const int code = kFirstCodes[y / 16] + x / 16;
            const bool ink = (loaded.PatternTable[code][(y / 2) % 8] & BitMask[(x / 2) % 8]) != 0;
            FUZZ_CHECK(picture.pixel(x, y) == (ink ? kFcvPreviewInk : kFcvPreviewBackground));
        }
    return 0;
}
