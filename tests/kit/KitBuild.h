#pragma once
// Builds a program against the TAVIK kit with sdcc, as a game does: each C
// file compiled with
//   sdcc -mz80 -c -I<kit>/include FLAGS file.c
// then linked, the machine's start-up file first, with
//   sdcc -mz80 --no-std-crt0 --code-loc 0x8024 --data-loc 0x7000 -o NAME.ihx
//        crt0_coleco.rel file.rel ... tavik_coleco.lib
// (MSX: --code-loc 0x4010 --data-loc 0xC000, crt0_msx.rel, tavik_msx.lib).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Z80Machine.h"

namespace tavik::z80 {

// The kit's include folder in the source tree and the folder of the built
// libraries and start-up files.
std::string KitIncludeDir();
std::string KitBuildDir();

struct KitImage {
    bool ok = false;
    std::string log;   // the commands and their output
    std::string ihx;   // the linked image (Intel hex)
    std::map<std::string, std::uint16_t> symbols;  // from the link map
};

// Compiles the C files (paths relative to dir, or absolute) in dir and links
// them into dir/NAME.ihx.
KitImage BuildWithKit(const std::string& dir, Machine machine, const std::vector<std::string>& cFiles,
                      const std::string& compileFlags = "", const std::string& name = "game");

}  // namespace tavik::z80
