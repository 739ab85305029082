#include "cartridge/Cartridge.h"

#include <algorithm>
#include <optional>

#include "export/Rle.h"
#include "files/OutputMark.h"

namespace tavik {
namespace {

struct Load {
    CartridgeLoadMethod method;
    std::uint16_t vram;
    std::vector<std::uint8_t> data;  // what the step reads
    // Of a fill: the value and the bytes written.
    std::uint8_t value = 0;
    std::uint16_t count = 0;
};

Load TableLoad(TableEncoding encoding, std::uint16_t vram, const std::vector<std::uint8_t>& table) {
    const CartridgeLoadMethod method = encoding == TableEncoding::Rle   ? kLoadRle
                                       : encoding == TableEncoding::Zx0 ? kLoadZx0
                                                                        : kLoadCopy;
    RleBuffers buffers;
    return {method, vram, EncodedTable(table, encoding, buffers)};
}

void PutWord(std::vector<std::uint8_t>& out, std::size_t at, unsigned value) {
    out[at] = std::uint8_t(value & 0xFF);
    out[at + 1] = std::uint8_t(value >> 8);
}

}  // namespace

const char* CartridgeMachineName(CartridgeMachine machine) {
    return machine == CartridgeMachine::Msx ? "msx" : "coleco";
}

const char* CartridgeCompressionName(TableEncoding compression) {
    switch (compression) {
    case TableEncoding::Rle: return "rle";
    case TableEncoding::Zx0: return "zx0";
    case TableEncoding::Plain: break;
    }
    return "none";
}

std::vector<std::uint8_t> PreviewSpriteAttributes(const GraphicsSet& set, bool sprites, int* shown) {
    int count = 0;
    if (sprites) {
        if (const std::optional<int> last = LastUsedSprite(set)) count = std::min(*last + 1, kSpritePlanes);
    }
    std::vector<std::uint8_t> table;
    for (int i = 0; i < count; ++i) {
        table.push_back(std::uint8_t(16 * (i / 4) - 1));
        table.push_back(std::uint8_t(16 * (i % 4)));
        table.push_back(std::uint8_t(4 * i));
        table.push_back(std::uint8_t(set.SpriteColorTable[std::size_t(i)] & 15));
    }
    if (count < kSpritePlanes) table.push_back(kSpriteListEnd);
    if (shown) *shown = count;
    return table;
}

CartridgeImage BuildCartridge(const GraphicsSet& set, const CartridgeOptions& options) {
    CartridgeImage image;
    int shown = 0;
    std::vector<std::uint8_t> attributes = PreviewSpriteAttributes(set, options.sprites, &shown);
    if (options.sprites) {
        if (const std::optional<int> last = LastUsedSprite(set); last && *last >= kSpritePlanes)
            image.warnings.push_back("sprites " + std::to_string(kSpritePlanes) + " to " + std::to_string(*last) +
                                     " are left out: the video chip has " + std::to_string(kSpritePlanes) +
                                     " sprite planes");
    }

    // Video RAM is cleared first, so that whatever the tables leave is zero.
    std::vector<Load> loads;
    loads.push_back({kLoadFill, 0, {}, 0, std::uint16_t(kVramSize)});
    loads.push_back(TableLoad(options.compression, kVramPattern, PatternBytes(set)));
    loads.push_back(TableLoad(options.compression, kVramColor, ColorBytes(set)));
    loads.push_back(TableLoad(options.compression, kVramName, ScreenBytes(set)));
    loads.push_back(TableLoad(options.compression, kVramSpriteAttr, attributes));
    if (shown > 0) loads.push_back(TableLoad(options.compression, kVramSpritePattern, SpritePatternBytes(set, shown)));

    const PreviewProgram program = PreviewProgramOf(options.machine);
    std::vector<std::uint8_t>& out = image.bytes;
    out.assign(program.code.begin(), program.code.end());
    const std::size_t directory = out.size();
    out.resize(directory + loads.size() * kCartridgeEntrySize + 1, 0);
    out.back() = kLoadEnd;
    // The program never reads the mark: it tells tools the image is a preview.
    out.insert(out.end(), kCartridgeMark.begin(), kCartridgeMark.end());
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const Load& load = loads[i];
        const std::size_t entry = directory + i * kCartridgeEntrySize;
        out[entry] = load.method;
        const bool fill = load.method == kLoadFill;
        PutWord(out, entry + 1, fill ? load.value : program.origin + out.size());
        PutWord(out, entry + 3, load.vram);
        PutWord(out, entry + 5, fill ? load.count : unsigned(load.data.size()));
        out.insert(out.end(), load.data.begin(), load.data.end());
    }

    const bool msx = options.machine == CartridgeMachine::Msx;
    const std::size_t limit = msx ? 16 * 1024 : 32 * 1024;
    if (out.size() > limit) {
        image.refusal = "the preview needs " + std::to_string(out.size()) + " bytes, more than the " +
                        std::to_string(limit / 1024) + " KB of " + (msx ? "an MSX" : "a ColecoVision") +
                        " cartridge";
        image.bytes.clear();
        return image;
    }
    std::size_t size = limit;
    if (!msx) {
        size = 8 * 1024;
        while (size < out.size()) size *= 2;
    }
    out.resize(size, 0xFF);
    return image;
}

}  // namespace tavik
