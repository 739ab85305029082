#pragma once
// The preview cartridge: the kit's preview program for one machine (kit/preview/,
// assembled when the program is built) followed by a directory of load steps
// and the data they load. The program sets the video chip up as tavik.h
// describes and runs the directory's steps, then loops forever.
//
// The directory starts right after the program's last byte, at the address
// the program reads it from. Each entry is 7 bytes:
//   method  1 byte: kLoadEnd, kLoadCopy, kLoadRle, kLoadZx0, kLoadFill or
//           kLoadMap
//   source  2 bytes, little-endian: address of the data in the cartridge
//           (of kLoadFill: the value written)
//   vram    2 bytes: the first video RAM address written (of kLoadMap: the
//           window's first map character column x)
//   length  2 bytes: of kLoadCopy and kLoadFill the bytes written; of a
//           stream (which ends itself) its size in the cartridge, for tools
//           (of kLoadMap: the window's first map character row y)
// A kLoadMap step's data is the kit's tavik_map (10 bytes: cells address,
// width, height, metatiles address as words, then the metatile width and
// height), then the map's cells and the metatiles, stored plain: the program
// calls tavik_map_draw(map, x, y), which writes the whole name table.
// A kLoadEnd byte ends the directory; kCartridgeMark (files/OutputMark.h)
// follows it, then the data. The first step clears the whole video RAM,
// then the tables are loaded plain or as streams of the chosen compression.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "export/ExportTables.h"
#include "model/GraphicsSet.h"
#include "project/Project.h"

namespace tavik {

enum class CartridgeMachine { Coleco, Msx };

struct CartridgeOptions {
    CartridgeMachine machine = CartridgeMachine::Coleco;
    TableEncoding compression = TableEncoding::Plain;
    // Lay the used sprites out on the screen; otherwise every sprite is hidden.
    bool sprites = false;
};

enum CartridgeLoadMethod : std::uint8_t {
    kLoadEnd = 0,
    kLoadCopy = 1,
    kLoadRle = 2,
    kLoadZx0 = 3,
    kLoadFill = 4,
    kLoadMap = 5,
};
constexpr std::size_t kCartridgeEntrySize = 7;

// Video RAM of the set-up the preview makes (the kit's tavik.h addresses).
constexpr std::uint16_t kVramPattern = 0x0000;
constexpr std::uint16_t kVramName = 0x1800;
constexpr std::uint16_t kVramSpriteAttr = 0x1B00;
constexpr std::uint16_t kVramColor = 0x2000;
constexpr std::uint16_t kVramSpritePattern = 0x3800;
constexpr std::size_t kVramSize = 0x4000;
// The chip's sprite planes (the list's end is kSpriteListEnd).
constexpr int kSpritePlanes = 32;

// The preview program of a machine: its bytes, placed from origin on (0x8000
// on the ColecoVision, 0x4000 on the MSX). With mapWindows, the program that
// also runs kLoadMap steps; the other, smaller, leaves tavik_map_draw out.
struct PreviewProgram {
    std::span<const std::uint8_t> code;
    std::uint16_t origin = 0;
};
PreviewProgram PreviewProgramOf(CartridgeMachine machine, bool mapWindows = false);

struct CartridgeImage {
    // The whole image; empty when refused.
    std::vector<std::uint8_t> bytes;
    // Why the image could not be built (empty on success).
    std::string refusal;
    // What the image leaves out, for the user.
    std::vector<std::string> warnings;
};

// The sprite attribute table the preview loads: with sprites, sprite i (0
// to the last used, at most 31) at x = 16 (i mod 4), y = 16 (i div 4) - 1,
// pattern 4i, colour its table value AND 15, followed by y = 208 unless all
// 32 are shown; without, y = 208 alone. shown is set to the sprites laid
// out.
std::vector<std::uint8_t> PreviewSpriteAttributes(const GraphicsSet& set, bool sprites, int* shown = nullptr);

// The image showing the set's screen: ColecoVision padded with 0xFF to 8,
// 16 or 32 KB, MSX always 16 KB.
CartridgeImage BuildCartridge(const GraphicsSet& set, const CartridgeOptions& options);

// What a project's preview shows: a screen (by name; empty for the first),
// or the 32 x 24 window of a map whose top-left is map character (x, y).
struct CartridgeView {
    bool map = false;
    std::string name;
    int x = 0;
    int y = 0;
};

// The image showing that view over the project's characters and sprites: a
// screen as BuildCartridge shows a set whose screen it is; a map through
// tavik_map_draw, its cells and metatiles stored plain whatever the
// compression. Refused when the screen or map does not exist, when (x, y) is
// not a character of the map, or when the image passes the cartridge.
CartridgeImage BuildProjectCartridge(const Project& project, const CartridgeView& view,
                                     const CartridgeOptions& options);

// "coleco", "msx"; "none", "rle", "zx0".
const char* CartridgeMachineName(CartridgeMachine machine);
const char* CartridgeCompressionName(TableEncoding compression);

}  // namespace tavik
