#pragma once
// Runs an MSX cartridge image in openMSX on its C-BIOS MSX1 machine, with no
// display or sound, unthrottled, and reads back what a test compares: the
// 16 KB of video RAM through openMSX's debugger and registers 0-7. openMSX
// keeps its settings in the given folder, where the image lies.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace tavik::test_support {

// The openMSX script: video RAM to vram.bin and the registers to regs.txt
// once the cartridge has had time to run (C-BIOS shows its logo for about 3
// emulated seconds first), then quit.
inline constexpr char kOpenMsxScript[] = R"(set renderer none
set throttle off
set mute on
after time 8 {
    set f [open vram.bin w]
    fconfigure $f -translation binary
    puts -nonewline $f [debug read_block VRAM 0 0x4000]
    close $f
    set f [open regs.txt w]
    for {set i 0} {$i < 8} {incr i} { puts $f [vdpreg $i] }
    close $f
    exit
}
)";

// Where Debian installs openMSX; empty when it is not installed.
inline std::string OpenMsxPath() {
    for (const char* path : {"/usr/games/openmsx", "/usr/bin/openmsx"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

struct OpenMsxRun {
    bool ran = false;       // openMSX exited 0
    std::string vram;       // 16 KB when the script got that far
    std::string registers;  // registers 0-7 in decimal, a line each
    std::string log;        // what openMSX printed
};

// Runs folder/rom (a file name in folder) and collects what the script wrote.
inline OpenMsxRun RunInOpenMsx(const std::string& folder, const std::string& rom) {
    const auto slurp = [&](const std::string& name) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::ofstream(folder + "/run.tcl", std::ios::binary) << kOpenMsxScript;
    std::remove((folder + "/vram.bin").c_str());
    std::remove((folder + "/regs.txt").c_str());
    const std::string command = "cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + folder +
                                "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 " + OpenMsxPath() +
                                " -machine C-BIOS_MSX1 -cart '" + rom + "' -script run.tcl >openmsx.log 2>&1";
    OpenMsxRun run;
    run.ran = std::system(command.c_str()) == 0;
    run.vram = slurp("vram.bin");
    run.registers = slurp("regs.txt");
    run.log = slurp("openmsx.log");
    return run;
}

}  // namespace tavik::test_support
