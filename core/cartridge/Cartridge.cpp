/*
 * Builds a ROM image that shows a graphics set, or one screen or map window of a project. Both
 * public builders end in BuildImage: it collects load steps in a list, copies in the machine's
 * program, reserves the directory behind it, then appends each step's data while filling that
 * step's entry. A project screen is first put into a copy of the set as its name table, while a
 * map replaces the name table step with one made by MapLoad. Problems are returned as text in
 * refusal, with bytes left empty, so callers test refusal before using the image.
 */
#include "cartridge/Cartridge.h"

#include <algorithm>
#include <optional>

#include "export/Rle.h"
#include "files/OutputMark.h"
#include "project/ProjectOps.h"

namespace tavik {
namespace {

// One directory entry before its address is known. A fill has no data and uses value and count; a
// map step reuses vram and count for the window position.
struct Load {
    CartridgeLoadMethod method;
    std::uint16_t vram;
    std::vector<std::uint8_t> data;  // what the step reads
    // Of a fill: the value and the bytes written.
    std::uint8_t value = 0;
    std::uint16_t count = 0;
};

// The offsets in a map step's data of the two addresses in its tavik_map.
constexpr std::size_t kMapCellsAddress = 0, kMapMetatilesAddress = 6, kMapHeaderSize = 10;

// The method must match the encoding the data is stored in, since the program picks its unpacking
// routine by that byte alone.
Load TableLoad(TableEncoding encoding, std::uint16_t vram, const std::vector<std::uint8_t>& table) {
    const CartridgeLoadMethod method = encoding == TableEncoding::Rle   ? kLoadRle
                                       : encoding == TableEncoding::Zx0 ? kLoadZx0
                                                                        : kLoadCopy;
    RleBuffers buffers;
    return {method, vram, EncodedTable(table, encoding, buffers)};
}

// Low byte first: 0x1B00 is stored as 00 1B. It overwrites in place, so both bytes must already
// exist; bits above 16 are dropped.
void PutWord(std::vector<std::uint8_t>& out, std::size_t at, unsigned value) {
    out[at] = std::uint8_t(value & 0xFF);
    out[at + 1] = std::uint8_t(value >> 8);
}

// The step that draws the window at map character (x, y): its tavik_map with
// the addresses relative to the data's start (made absolute when placed).
Load MapLoad(const MetatileSet& metatiles, const TileMap& map, int x, int y) {
    Load load{kLoadMap, 0, std::vector<std::uint8_t>(kMapHeaderSize, 0)};
    std::vector<std::uint8_t>& data = load.data;
    PutWord(data, kMapCellsAddress, unsigned(kMapHeaderSize));
    PutWord(data, 2, unsigned(map.width));
    PutWord(data, 4, unsigned(map.height));
    // The metatiles follow the cells directly: a map of 768 cells puts them at offset 10 + 768 =
    // 778.
    PutWord(data, kMapMetatilesAddress, unsigned(kMapHeaderSize + map.cells.size()));
    data[8] = std::uint8_t(metatiles.width);
    data[9] = std::uint8_t(metatiles.height);
    data.insert(data.end(), map.cells.begin(), map.cells.end());
    for (const std::vector<Byte>& tile : metatiles.tiles) data.insert(data.end(), tile.begin(), tile.end());
    // The entry's video RAM and length words carry x and y.
    load.vram = std::uint16_t(x);
    load.count = std::uint16_t(y);
    return load;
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
        // Counts up to the last used sprite, so unused ones before it take a place in the grid
        // too.
        if (const std::optional<int> last = LastUsedSprite(set)) count = std::min(*last + 1, kSpritePlanes);
    }
    std::vector<std::uint8_t> table;
    for (int i = 0; i < count; ++i) {
        // The chip shows a sprite one line below its y, hence the -1; the first row wraps to 255,
        // which is the top line. Sprite 5 gets y = 15, x = 16 and pattern 20.
        table.push_back(std::uint8_t(16 * (i / 4) - 1));
        table.push_back(std::uint8_t(16 * (i % 4)));
        table.push_back(std::uint8_t(4 * i));
        table.push_back(std::uint8_t(set.SpriteColorTable[std::size_t(i)] & 15));
    }
    // A full table of 32 needs no end mark; with no sprites the mark is the whole table and hides
    // them all.
    if (count < kSpritePlanes) table.push_back(kSpriteListEnd);
    if (shown) *shown = count;
    return table;
}

namespace {

// The image of set's tables; with mapLoad, the map window instead of the
// set's name table (named map in a refusal).
CartridgeImage BuildImage(const GraphicsSet& set, const CartridgeOptions& options, const Load* mapLoad,
                          const std::string& map) {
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
    // Must stay the first step, as it would wipe out anything loaded before it.
    loads.push_back({kLoadFill, 0, {}, 0, std::uint16_t(kVramSize)});
    loads.push_back(TableLoad(options.compression, kVramPattern, PatternBytes(set)));
    loads.push_back(TableLoad(options.compression, kVramColor, ColorBytes(set)));
    if (mapLoad)
        loads.push_back(*mapLoad);
    else
        loads.push_back(TableLoad(options.compression, kVramName, ScreenBytes(set)));
    loads.push_back(TableLoad(options.compression, kVramSpriteAttr, attributes));
    if (shown > 0) loads.push_back(TableLoad(options.compression, kVramSpritePattern, SpritePatternBytes(set, shown)));

    const PreviewProgram program = PreviewProgramOf(options.machine, mapLoad != nullptr);
    std::vector<std::uint8_t>& out = image.bytes;
    out.assign(program.code.begin(), program.code.end());
    const std::size_t directory = out.size();
    // Reserves all entries plus the end byte before any data is appended, so that data addresses
    // are final when written. Six steps take 6 * 7 + 1 = 43 bytes.
    out.resize(directory + loads.size() * kCartridgeEntrySize + 1, 0);
    out.back() = kLoadEnd;
    // The program never reads the mark: it tells tools the image is a preview.
    out.insert(out.end(), kCartridgeMark.begin(), kCartridgeMark.end());
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const Load& load = loads[i];
        const std::size_t entry = directory + i * kCartridgeEntrySize;
        out[entry] = load.method;
        const bool fill = load.method == kLoadFill;
        // Taken before the data is appended, so the current size is where it will start: origin
        // 0x4000 and 0x300 bytes so far give 0x4300.
        const std::size_t address = program.origin + out.size();
        PutWord(out, entry + 1, fill ? load.value : unsigned(address));
        PutWord(out, entry + 3, load.vram);
        const bool counted = fill || load.method == kLoadMap;
        PutWord(out, entry + 5, counted ? load.count : unsigned(load.data.size()));
        const std::size_t start = out.size();
        out.insert(out.end(), load.data.begin(), load.data.end());
        // The offsets are read from the step's own copy and the sums written to the image. With
        // data at 0x4300, the cells offset 10 becomes 0x430A.
        if (load.method == kLoadMap)
            for (const std::size_t at : {kMapCellsAddress, kMapMetatilesAddress})
                PutWord(out, start + at, unsigned(address + (load.data[at] | load.data[at + 1] << 8)));
    }

    const bool msx = options.machine == CartridgeMachine::Msx;
    const std::size_t limit = msx ? 16 * 1024 : 32 * 1024;
    // Checked before padding, on the real size. An image within the limit also keeps its data
    // addresses within 16 bits; a larger one, whose words may have been cut, is dropped here.
    if (out.size() > limit) {
        const std::string share =
            mapLoad ? " (map " + map + ": " + std::to_string(mapLoad->data.size()) + " bytes of cells and metatiles)"
                    : "";
        image.refusal = "the preview needs " + std::to_string(out.size()) + " bytes" + share + ", more than the " +
                        std::to_string(limit / 1024) + " KB of " + (msx ? "an MSX" : "a ColecoVision") +
                        " cartridge";
        image.bytes.clear();
        return image;
    }
    std::size_t size = limit;
    // Doubles from 8 KB to the first size that fits: 9000 bytes give 16 KB. The check above
    // ensures this stops at 32 KB at the latest.
    if (!msx) {
        size = 8 * 1024;
        while (size < out.size()) size *= 2;
    }
    out.resize(size, 0xFF);
    return image;
}

}  // namespace

CartridgeImage BuildCartridge(const GraphicsSet& set, const CartridgeOptions& options) {
    return BuildImage(set, options, nullptr, {});
}

CartridgeImage BuildProjectCartridge(const Project& project, const CartridgeView& view,
                                     const CartridgeOptions& options) {
    CartridgeImage refused;
    // A copy, because choosing a screen replaces the name table and the project must stay
    // unchanged.
    GraphicsSet set = project.set;
    if (!view.map) {
        const auto screen =
            view.name.empty() ? project.screens.begin()
                              : std::find_if(project.screens.begin(), project.screens.end(),
                                             [&](const ProjectScreen& s) { return s.name == view.name; });
        // Also reached with an empty name when the project has no screens, as begin is then end.
        if (screen == project.screens.end()) {
            refused.refusal = "the project has no screen named '" + view.name + "'";
            return refused;
        }
        SetNameTable(set, screen->cells);
        return BuildImage(set, options, nullptr, {});
    }
    const auto map = std::find_if(project.maps.begin(), project.maps.end(),
                                  [&](const TileMap& m) { return m.name == view.name; });
    if (map == project.maps.end()) {
        refused.refusal = "the project has no map named '" + view.name + "'";
        return refused;
    }
    const int width = MapCharacterWidth(project.metatiles, *map);
    const int height = MapCharacterHeight(project.metatiles, *map);
    // Limits are in characters, not metatiles. Only the top-left corner has to lie inside; the
    // window may reach past the right or bottom edge. Negative values must stop here, since the
    // position is stored unsigned.
    if (view.x < 0 || view.y < 0 || view.x >= width || view.y >= height) {
        refused.refusal = "the position " + std::to_string(view.x) + "," + std::to_string(view.y) +
                          " is outside map '" + view.name + "' (" + std::to_string(width) + " x " +
                          std::to_string(height) + " characters)";
        return refused;
    }
    // BuildImage only borrows this step through a pointer, so it has to live until that call
    // returns.
    const Load load = MapLoad(project.metatiles, *map, view.x, view.y);
    return BuildImage(set, options, &load, view.name);
}

}  // namespace tavik
