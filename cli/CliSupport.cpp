#include "CliSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "files/DatFile.h"
#include "files/FileIo.h"

namespace tavik::cli {

const char kUsage[] =
    "Usage: tavik-cli COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  new [--force] OUT.dat        write the graphics file of a new document;\n"
    "                               an existing OUT is replaced only with --force\n"
    "  render IN.dat OUT.png [--view VIEW] [--scale K]\n"
    "                               draw a view of a graphics file as a PNG image\n"
    "  print IN.dat OUT.pdf [--paper letter|a4|b5]\n"
    "                               write the editor's pattern-table print sheet,\n"
    "                               four pages, as a PDF document (default letter)\n"
    "  export-c IN.dat OUT.c [--rle] [--lines START-END]\n"
    "                               write the tables as C source, as the editor's\n"
    "                               Export to C does; --rle encodes them, and\n"
    "                               --lines (0-23) limits the encoded screen\n"
    "  export-asm IN.dat OUT.asm    write the tables as assembler source\n"
    "  save-font IN.dat OUT.fcv [--name NAME]\n"
    "                               write the pattern table as a font file, as\n"
    "                               the editor's Save Pattern As Font does (name\n"
    "                               NONAME unless given)\n"
    "  load-font IN.dat FONT OUT.dat\n"
    "                               load a font into the pattern table: FONT is a\n"
    "                               font file (.fcv) or builtin:1 .. builtin:6;\n"
    "                               OUT may be IN itself\n"
    "  import IMAGE OUT.dat [--dither none|ordered|diffusion] [--chars FIRST-LAST]\n"
    "         [--base IN.dat] [--fit] [--report]\n"
    "                               turn a PNG picture into characters, row colours\n"
    "                               and the screen; --chars limits the characters\n"
    "                               it uses (default 0-255), --base keeps the rest\n"
    "                               of a graphics file, --fit scales a picture\n"
    "                               larger than 256 x 192 down, --report prints\n"
    "                               the mean error and its floor\n"
    "  --help                       show this help\n"
    "  --version                    show the version\n"
    "\n"
    "Views (default screen):\n"
    "  screen          the 32 x 24 screen, 256 x 192 pixels\n"
    "  patterns        the pattern table, 512 x 128 pixels\n"
    "  character N     character N (0-255) at zoom 10, 80 x 80 pixels\n"
    "  sprite N        sprite N (0-63) at zoom 8, 128 x 128 pixels\n"
    "\n"
    "--scale K enlarges the image K times (1-16) without smoothing.\n"
    "OUT may be \"-\" for standard output. No output may replace an input file of\n"
    "another kind.\n";

int UsageError(const std::string& reason) {
    std::fprintf(stderr, "tavik-cli: %s\n", reason.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

int Failure(const std::string& message) {
    std::fprintf(stderr, "tavik-cli: %s\n", message.c_str());
    return 1;
}

void Warn(const std::string& message) { std::fprintf(stderr, "tavik-cli: warning: %s\n", message.c_str()); }

std::optional<ArgumentReader::Argument> ArgumentReader::next() {
    if (!optionsEnded_ && position_ < args_.size() && args_[position_] == "--") {
        optionsEnded_ = true;
        ++position_;
    }
    if (position_ == args_.size()) return std::nullopt;
    const std::string& text = args_[position_++];
    return Argument{text, !optionsEnded_ && text.size() > 1 && text[0] == '-'};
}

std::optional<std::string> ArgumentReader::value() {
    if (position_ == args_.size()) return std::nullopt;
    return args_[position_++];
}

std::optional<int> ParseNumber(const std::string& text, int low, int high) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

namespace {

const char* KindName(FileKind kind) {
    switch (kind) {
    case FileKind::Dat: return "a graphics file";
    case FileKind::Png: return "a PNG image";
    case FileKind::C: return "C source";
    case FileKind::Asm: return "assembler source";
    case FileKind::Pdf: return "a PDF document";
    case FileKind::Fcv: return "a font file";
    }
    return "another file";
}

}  // namespace

std::string OutputOverInputRefusal(const std::string& output, FileKind outputKind, const std::string& input,
                                   FileKind inputKind) {
    if (output == "-" || outputKind == inputKind || !IsSameFile(output, input)) return {};
    std::string refusal = "refusing to replace the input file " + input + " with " + KindName(outputKind);
    if (output != input) refusal += " (" + output + " is the same file)";
    return refusal;
}

std::string ExistingOutputRefusal(const std::string& path) {
    struct stat st {};
    if (path == "-" || lstat(path.c_str(), &st) != 0) return {};
    return path + " already exists; give --force to replace it";
}

bool WriteOutput(const std::string& path, const std::string& bytes, std::string* error) {
    if (path == "-") return WriteToDescriptor(STDOUT_FILENO, bytes, "standard output", error);
    return WriteFileAtomically(path, bytes, error);
}

std::string InputOutputUsage(const std::string& command, const std::vector<std::string>& files) {
    if (files.size() < 2) return command + ": missing " + (files.empty() ? "input and output files" : "output file");
    if (files.size() > 2) return command + ": too many arguments";
    return {};
}

GraphicsSet NewDocumentTables() {
    GraphicsSet set;
    EditState state;
    ResetGraphicsSet(set, state);
    return set;
}

bool LoadInput(const std::string& path, GraphicsSet& set) {
    set = NewDocumentTables();
    const DatLoad load = ReadDatFile(path, set);
    if (!load.loaded) {
        Failure(load.refusal);
        return false;
    }
    if (!load.warning.empty()) Warn(load.warning);
    return true;
}

}  // namespace tavik::cli
