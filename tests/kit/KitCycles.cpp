// Prints each kit routine's size in bytes and the T-states it takes per byte
// of output on the emulated Z80, for a few kinds of table and for the tables
// a game loads (KitTables.h), each and over all. The numbers of the kit's
// README come from here: tavik_kit_cycles
//
// Beside the game's tables it prints a floor for each ZX0 unpacker: the
// T-states it cannot take less than. tavik_vram_unzx0 waits for the chip:
// every video RAM access is 29 T-states after the previous one, and a copy
// is read back (each byte of it, or of its offset when that is shorter)
// after setting a read address, then the write address is set again; its
// decoding may hide in those waits, so the floor leaves it out.
// tavik_vram_unzx0_window keeps the processor busy: it moves a literal in
// 34 T-states (ld a,(hl) / outi / ld (de),a / inc e), a byte from the ring in
// 33 (ld a,(bc) / out (n),a / ld (de),a / inc c / inc e), a repeated byte in
// 29, reads copies from further back than 256 as tavik_vram_unzx0 does, and
// decodes at 11 T-states at least a bit of the stream's codes (add a,a and a
// conditional jump not taken) and 13 a byte of bits or of offset
// (ld a,(hl) / inc hl).
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "KitBuild.h"
#include "KitTables.h"
#include "Z80Machine.h"
#include "compress/Zx0.h"
#include "export/ExportTables.h"

using namespace tavik;
using namespace tavik::z80;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Bytes of code of the routine's module, from its object file.
int RoutineSize(const std::string& module) {
    // The object file states its code area's size in hex: "A _CODE size 1F" gives 31. A file that
    // can't be opened yields no lines and ends in -1, like one without that area.
    std::ifstream in(KitBuildDir() + "/coleco/" + module + ".rel");
    const std::regex area(R"(^A _CODE size ([0-9A-Fa-f]+))");
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, area)) return int(std::stoul(m[1], nullptr, 16));
    return -1;
}

// The blocks of a ZX0 stream (literals have offset 0), and the bits of its
// codes.
struct Zx0Block {
    int length;
    int offset;
};

std::vector<Zx0Block> Zx0Blocks(const Bytes& stream, int& bits) {
    std::size_t at = 0;
    int bitByte = 0, bitsLeft = 0;
    bits = 0;
    auto bit = [&] {
        ++bits;
        if (bitsLeft == 0) bitByte = stream.at(at++), bitsLeft = 8;
        return (bitByte >> --bitsLeft) & 1;
    };
    auto gamma = [&](bool inverted, int first) {
        int value = 1;
        while (!(first >= 0 ? first : bit())) value = value * 2 + (bit() ^ int(inverted)), first = -1;
        return value;
    };
    std::vector<Zx0Block> blocks;
    int last = 1;
    bool literal = true;
    for (;;) {
        if (literal) {
            const int length = gamma(false, -1);
            at += std::size_t(length);
            blocks.push_back({length, 0});
            if (!bit()) {
                blocks.push_back({gamma(false, -1), last});
                if (!bit()) continue;
            }
        }
        const int high = gamma(true, -1);
        if (high == 256) return blocks;
        const int low = stream.at(at++);
        last = high * 128 - (low >> 1);
        blocks.push_back({gamma(false, low & 1) + 1, last});
        literal = bit() == 0;
    }
}

// The floors of the two unpackers, T-states for the whole table.
struct Floors {
    double plain = 0, window = 0;
};

Floors Zx0Floors(const Bytes& stream) {
    constexpr double kAccess = 29;
    int bits = 0;
    const std::vector<Zx0Block> blocks = Zx0Blocks(stream, bits);
    std::size_t literals = 0;
    for (const Zx0Block& b : blocks) literals += b.offset == 0 ? std::size_t(b.length) : 0;
    const double decode = 11.0 * bits + 13.0 * double(stream.size() - literals);
    Floors f{0, decode};
    for (const Zx0Block& b : blocks) {
        const double n = b.length;
        const double readBack = kAccess * (n + double(std::min(b.length, b.offset)) + 2);
        if (b.offset == 0) {
            f.plain += kAccess * n;
            f.window += 34 * n;
        } else {
            f.plain += readBack;
            f.window += b.offset == 1 ? kAccess * n : b.offset <= 256 ? 33 * n : readBack;
        }
    }
    return f;
}

Bytes Rle(const Bytes& bytes) {
    RleBuffers buffers;
    return EncodedTable(bytes, TableEncoding::Rle, buffers);
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "tavik-kit-cycles-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    std::ofstream(folder + "/bench.c") << "#include <tavik.h>\nvoid main(void) { tavik_vdp_init(); tavik_vram_copy(0, 0, 0);"
                                          " tavik_vram_fill(0, 0, 0); tavik_vram_unrle(0, 0); tavik_vram_unzx0(0, 0);"
                                          " tavik_vram_unzx0_window(0, 0, 0); tavik_map_draw(0, 0, 0);"
                                          " tavik_map_row(0, 0, 0, 0); tavik_map_column(0, 0, 0, 0); }\n";
    const KitImage image = BuildWithKit(folder, Machine::ColecoVision, {"bench.c"});
    if (!image.ok) {
        std::fputs(image.log.c_str(), stderr);
        return 1;
    }

    std::mt19937 rng(5);
    Bytes random(2048), fewValues(2048), screen(768, 0x20), charset(2048, 0);
    for (auto& b : random) b = std::uint8_t(rng());
    for (auto& b : fewValues) b = std::uint8_t(rng() % 3);
    for (int y = 2; y < 22; y += 2)
        for (int x = 2; x < 30; ++x) screen[std::size_t(y * 32 + x)] = std::uint8_t('A' + (x * y) % 26);
    // A character set: 96 characters drawn, each with a blank row or two.
    for (int c = 32; c < 128; ++c)
        for (int r = 0; r < 7; ++r) charset[std::size_t(c * 8 + r)] = std::uint8_t(rng() & 0x7E);
    struct Data {
        const char* name;
        Bytes bytes;
    };
    const Data data[] = {{"2048 equal bytes", Bytes(2048, 0)},
                         {"2048 random bytes", random},
                         {"2048 bytes of 3 values", fewValues},
                         {"768-byte screen", screen},
                         {"2048-byte character set", charset}};

    auto measure = [&](const char* routine, const Bytes& stream, std::size_t out, const Bytes& value) {
        Z80Machine m;
        m.loadIntelHex(image.ihx);
        m.poke(0xA000, stream);
        m.setReg(Reg::HL, 0xA000);
        m.setReg(Reg::DE, 0x0000);
        if (std::string(routine) == "_tavik_vram_copy") m.push(std::uint16_t(out));
        if (std::string(routine) == "_tavik_vram_unzx0_window") m.push(0x7100);  // the ring
        if (std::string(routine) == "_tavik_vram_fill") {
            m.setReg(Reg::HL, 0);
            m.push(std::uint16_t(out));
            m.pushByte(value.empty() ? 0 : value[0]);
        }
        if (!image.symbols.count(routine)) return -3.0;
        const std::uint64_t start = m.time();
        if (!m.call(image.symbols.at(routine))) return -1.0;
        if (!std::equal(value.begin(), value.end(), m.vdp().vram.begin())) return -2.0;
        return double(m.time() - start) / double(out);
    };

    std::printf("%-26s %5s\n", "routine", "bytes");
    for (const char* module : {"vdp_init", "vram_copy", "vram_fill", "vram_unrle", "vram_unzx0", "vram_unzx0_window", "zx0_gamma", "map_draw"})
        std::printf("tavik_%-20s %5d\n", module, RoutineSize(module));
    {
        Z80Machine m;
        m.loadIntelHex(image.ihx);
        const std::uint64_t start = m.time();
        m.call(image.symbols.at("_tavik_vdp_init"));
        std::printf("\ntavik_vdp_init: %llu T-states\n", static_cast<unsigned long long>(m.time() - start));
    }
    std::printf("\nT-states per output byte (whole call, 3.58 MHz T-states)\n");
    std::printf("%-26s %8s %8s %8s %8s  %s\n", "table", "copy", "unrle", "unzx0", "fill", "stream bytes rle/zx0");
    for (const Data& d : data) {
        const Bytes rle = Rle(d.bytes), zx0 = EncodeZx0(d.bytes);
        std::printf("%-26s %8.1f %8.1f %8.1f %8.1f  %zu/%zu\n", d.name, measure("_tavik_vram_copy", d.bytes, d.bytes.size(), d.bytes),
                    measure("_tavik_vram_unrle", rle, d.bytes.size(), d.bytes), measure("_tavik_vram_unzx0", zx0, d.bytes.size(), d.bytes),
                    measure("_tavik_vram_fill", {}, d.bytes.size(), Bytes(d.bytes.size(), d.bytes[0])) , rle.size(), zx0.size());
    }

    // The game's tables: T-states per byte of each loader, and over all.
    std::printf("\nT-states per output byte on the tables a game loads\n");
    std::printf("%-30s %6s %6s %6s %8s %7s %7s  %s\n", "table", "copy", "unrle", "unzx0", "window", "ufloor", "wfloor",
                "stream bytes rle/zx0");
    // Sums over all tables and over each kind: pictures, fonts, screens
    // (the name tables of text) and the empty set.
    const char* kinds[] = {"all tables", "pictures", "fonts", "screens", "empty set"};
    auto kindOf = [](const std::string& name) {
        return name.starts_with("photograph") || name.starts_with("drawing") ? 1
               : name.starts_with("font")                                    ? 2
               : name.starts_with("new document")                            ? 4
                                                                             : 3;
    };
    double total[5][6] = {}, bytes[5] = {}, worst[6] = {};
    for (const GameTable& t : GameTables()) {
        const Bytes rle = Rle(t.bytes), zx0 = EncodeZx0(t.bytes);
        const Floors floors = Zx0Floors(zx0);
        const double size = double(t.bytes.size());
        const double v[6] = {measure("_tavik_vram_copy", t.bytes, t.bytes.size(), t.bytes),
                             measure("_tavik_vram_unrle", rle, t.bytes.size(), t.bytes),
                             measure("_tavik_vram_unzx0", zx0, t.bytes.size(), t.bytes),
                             measure("_tavik_vram_unzx0_window", zx0, t.bytes.size(), t.bytes),
                             floors.plain / size,
                             floors.window / size};
        for (const int k : {0, kindOf(t.name)}) {
            for (int i = 0; i < 6; ++i) total[k][i] += v[i] * size;
            bytes[k] += size;
        }
        for (int i = 0; i < 6; ++i) worst[i] = std::max(worst[i], v[i]);
        std::printf("%-30s %6.1f %6.1f %6.1f %8.1f %7.1f %7.1f  %zu/%zu\n", t.name.c_str(), v[0], v[1], v[2], v[3], v[4], v[5],
                    rle.size(), zx0.size());
    }
    for (int k = 0; k < 5; ++k) {
        const double n = bytes[k];
        std::printf("%-30s %6.1f %6.1f %6.1f %8.1f %7.1f %7.1f\n", kinds[k], total[k][0] / n, total[k][1] / n, total[k][2] / n,
                    total[k][3] / n, total[k][4] / n, total[k][5] / n);
    }
    std::printf("%-30s %6.1f %6.1f %6.1f %8.1f %7.1f %7.1f\n", "slowest table", worst[0], worst[1], worst[2], worst[3], worst[4],
                worst[5]);

    // The map routines: a window at (3, 1), on no metatile edge, of a map
    // larger than the screen, for every metatile size.
    std::printf("\nMap routines, T-states per character written (whole call), window at 3,1\n");
    std::printf("%-10s %8s %8s %8s\n", "metatiles", "draw", "row", "column");
    for (int w = 1; w <= 4; ++w)
        for (int h = 1; h <= 4; ++h) {
            Z80Machine m;
            m.loadIntelHex(image.ihx);
            const int mw = 64 / w + 3, mh = 48 / h + 3, tiles = 32;
            Bytes cells(std::size_t(mw * mh)), metatiles(std::size_t(tiles * w * h));
            for (auto& b : cells) b = std::uint8_t(rng() % tiles);
            for (auto& b : metatiles) b = std::uint8_t(rng());
            m.poke(0x8800, cells);
            m.poke(0xBE00, metatiles);
            m.poke(0xBFF0, Bytes{0x00, 0x88, std::uint8_t(mw), 0, std::uint8_t(mh), 0, 0x00, 0xBE, std::uint8_t(w), std::uint8_t(h)});
            auto perCharacter = [&](const char* routine, int line, int characters) {
                if (line >= 0) m.pushByte(std::uint8_t(line));
                m.push(1);  // y
                m.setReg(Reg::HL, 0xBFF0);
                m.setReg(Reg::DE, 3);  // x
                const std::uint64_t start = m.time();
                if (!m.call(image.symbols.at(routine))) return -1.0;
                return double(m.time() - start) / characters;
            };
            const double draw = perCharacter("_tavik_map_draw", -1, 768);
            const double row = perCharacter("_tavik_map_row", 7, 32);
            const double column = perCharacter("_tavik_map_column", 9, 24);
            std::printf("%dx%-8d %8.1f %8.1f %8.1f\n", w, h, draw, row, column);
        }
    std::filesystem::remove_all(folder);
    return 0;
}
