/*
 * Compiles each C file with sdcc, then links the objects with the kit's start-up file and library
 * for the chosen machine. Every command goes through one shell helper that appends the command and
 * its output to the image's log, so after a failed step the log ends with the command that failed.
 * The image counts as built only once both steps succeed and the linked file exists.
 */
#include "KitBuild.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tavik::z80 {

std::string KitIncludeDir() { return TAVIK_KIT_INCLUDE; }
std::string KitBuildDir() { return TAVIK_KIT_BUILD; }

namespace {

// Runs the command in dir; its output is added to log.
bool Run(const std::string& dir, const std::string& command, std::string& log) {
    // Each command overwrites this file, so its text is read into log before the next one runs.
    const std::string out = dir + "/kitbuild.log";
    const int status = std::system(("cd '" + dir + "' && " + command + " >'" + out + "' 2>&1").c_str());
    std::ifstream in(out, std::ios::binary);
    log += "$ " + command + "\n" + std::string(std::istreambuf_iterator<char>(in), {});
    return status == 0;
}

}  // namespace

KitImage BuildWithKit(const std::string& dir, Machine machine, const std::vector<std::string>& cFiles,
                      const std::string& compileFlags, const std::string& name) {
    namespace fs = std::filesystem;
    KitImage image;
    const bool coleco = machine == Machine::ColecoVision;
    const std::string kit = KitBuildDir();
    std::string link = std::string("sdcc -mz80 --no-std-crt0 ") +
                       (coleco ? "--code-loc 0x8024 --data-loc 0x7000" : "--code-loc 0x4010 --data-loc 0xC000") + " -o " +
                       name + ".ihx " + kit + (coleco ? "/crt0_coleco.rel" : "/crt0_msx.rel");
    for (const std::string& file : cFiles) {
        if (!Run(dir, "sdcc -mz80 -c -I" + KitIncludeDir() + " " + compileFlags + " " + file, image.log)) return image;
        // sdcc writes the object into dir under the source's bare name: "src/game.c" links as
        // "game.rel".
        link += " " + fs::path(file).stem().string() + ".rel";
    }
    link += " " + kit + (coleco ? "/tavik_coleco.lib" : "/tavik_msx.lib");
    if (!Run(dir, link, image.log)) return image;
    image.ihx = dir + "/" + name + ".ihx";
    image.symbols = ReadLinkMap(dir + "/" + name + ".map");
    image.ok = fs::exists(image.ihx);
    return image;
}

}  // namespace tavik::z80
