#include "CliSupport.h"

#include <unistd.h>

#include <algorithm>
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
    "  render IN.dat OUT.png [--view VIEW] [--scale K] [--force]\n"
    "                               draw a view of a graphics file as a PNG image,\n"
    "                               or BMP, PPM or JPEG when OUT ends in .bmp,\n"
    "                               .ppm, .jpg or .jpeg (in any case)\n"
    "  print IN.dat OUT.pdf [--paper letter|a4|b5] [--force]\n"
    "                               write the editor's pattern-table print sheet,\n"
    "                               four pages, as a PDF document (default letter)\n"
    "  export-c IN.dat OUT.c [--rle | --zx0] [--lines START-END] [--const]\n"
    "           [--prefix P] [--header OUT.h] [--force]\n"
    "                               write the tables as C source, as the editor's\n"
    "                               Export to C does; --rle or --zx0 encodes them,\n"
    "                               --lines (0-23) limits the encoded screen,\n"
    "                               --const declares them const, --prefix puts P\n"
    "                               before every name, --header also writes a\n"
    "                               header declaring them\n"
    "  export-asm IN.dat OUT.asm [--rle | --zx0] [--syntax sdas|pasmo|z80asm]\n"
    "             [--prefix P] [--force]\n"
    "                               write the tables as assembler source, for an\n"
    "                               assembler's syntax when given\n"
    "  save-font IN.dat OUT.fcv [--name NAME] [--force]\n"
    "                               write the pattern table as a font file, as\n"
    "                               the editor's Save Pattern As Font does (name\n"
    "                               NONAME unless given)\n"
    "  load-font IN.dat FONT OUT.dat [--force]\n"
    "                               load a font into the pattern table: FONT is a\n"
    "                               font file (.fcv) or builtin:1 .. builtin:6;\n"
    "                               OUT may be IN itself\n"
    "  import IMAGE OUT.dat [--dither none|ordered|diffusion] [--chars FIRST-LAST]\n"
    "         [--base IN.dat] [--fit] [--report] [--force]\n"
    "                               turn a PNG picture into characters, row colours\n"
    "                               and the screen; --chars limits the characters\n"
    "                               it uses (default 0-255), --base keeps the rest\n"
    "                               of a graphics file, --fit scales a picture\n"
    "                               larger than 256 x 192 down, --report prints\n"
    "                               the mean error and its floor\n"
    "  rom IN.dat OUT.rom --machine coleco|msx [--compress none|rle|zx0]\n"
    "      [--sprites] [--force]\n"
    "                               write a cartridge image that shows the screen\n"
    "                               (default --compress none); --sprites lays the\n"
    "                               used sprites out at the top left, in rows of\n"
    "                               four (at most 32)\n"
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
    "OUT may be \"-\" for standard output (render writes PNG there). An existing\n"
    "OUT is replaced only when it is empty or holds what the command writes: a\n"
    "graphics file, a font file, an image of OUT's format, a PDF document, an\n"
    "earlier output of the same export, a cartridge image; --force replaces any\n"
    "file. No output may replace an input file of another kind, not even with\n"
    "--force.\n";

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

std::string TakeEncoding(const std::string& command, const std::string& option, TableEncoding& encoding) {
    const TableEncoding taken = option == "--rle" ? TableEncoding::Rle : TableEncoding::Zx0;
    if (encoding != TableEncoding::Plain && encoding != taken) return command + ": --rle and --zx0 exclude each other";
    encoding = taken;
    return {};
}

std::string TakePrefix(const std::string& command, ArgumentReader& reader, std::string& prefix) {
    const auto value = reader.value();
    if (!value) return command + ": --prefix needs a name";
    if (value->empty() || !IsNamePrefix(*value))
        return command + ": bad prefix '" + *value + "' (letters, digits and _, not first a digit)";
    prefix = *value;
    return {};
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

// The output written over an input, for its refusal.
const char* WrittenKindName(FileKind kind) {
    switch (kind) {
    case FileKind::CExport: return "C source";
    case FileKind::AsmExport: return "assembler source";
    default: return FileKindName(kind);
    }
}

// What a command writes, as the refusal to replace another file names it.
std::string ExpectedKindName(FileKind kind) {
    switch (kind) {
    case FileKind::CExport: return "an earlier export-c output";
    case FileKind::AsmExport: return "an earlier export-asm output";
    default: return FileKindName(kind);
    }
}

}  // namespace

std::string OutputOverInputRefusal(const std::string& output, FileKind outputKind, const std::string& input,
                                   FileKind inputKind) {
    if (output == "-" || outputKind == inputKind || !IsSameFile(output, input)) return {};
    std::string refusal = "refusing to replace the input file " + input + " with " + WrittenKindName(outputKind);
    if (output != input) refusal += " (" + output + " is the same file)";
    return refusal;
}

std::string ExistingOutputRefusal(const std::string& path) {
    // A symbolic link counts by what it names: a dangling one, nothing.
    if (path == "-" || KindOfPath(path).node == FileNode::Missing) return {};
    return path + " already exists; give --force to replace it";
}

bool WriteOutput(const std::string& path, const std::string& bytes, std::string* error) {
    if (path == "-") return WriteToDescriptor(STDOUT_FILENO, bytes, "standard output", error);
    return WriteFileAtomically(path, bytes, error);
}

bool IsWrittenInPlace(const std::string& path) {
    if (path == "-") return true;
    const FileNode node = KindOfPath(path).node;
    return node == FileNode::Fifo || node == FileNode::CharacterDevice;
}

std::string ReplaceRefusal(const std::string& path, FileKind kind, bool force) {
    if (path == "-") return {};
    const PathKind there = KindOfPath(path);
    // Whatever is no regular file is written in place, refused by the
    // writer, or (a path that cannot be looked at) fails there with the
    // system's reason.
    if (there.node != FileNode::Regular || force) return {};
    if (!there.error.empty())
        return path + ": cannot be read to tell what it holds (" + there.error + "); give --force to replace it";
    if (there.kind == kind || there.kind == FileKind::Empty) return {};
    return path + ": holds " + FileKindName(there.kind) + ", not " + ExpectedKindName(kind) +
           "; give --force to replace it";
}

int WriteCommandOutput(const std::string& path, FileKind kind, bool force, const std::string& bytes) {
    if (const std::string refusal = ReplaceRefusal(path, kind, force); !refusal.empty()) return Failure(refusal);
    std::string error;
    if (!WriteOutput(path, bytes, &error)) return Failure(error);
    return 0;
}

std::string InputOutputUsage(const std::string& command, const std::vector<std::string>& files) {
    if (files.size() < 2) return command + ": missing " + (files.empty() ? "input and output files" : "output file");
    if (files.size() > 2) return command + ": too many arguments";
    return {};
}

namespace {

// " at line N," with N the number of the file's last line, counted by line
// feeds (a last line without one counts too). Only a regular file is read a
// second time; for a pipe, nothing.
std::string WhereItEnds(const std::string& path) {
    std::string bytes;
    if (KindOfPath(path).node != FileNode::Regular || !ReadWholeFile(path, bytes, nullptr, kMaxDatFileSize)) return {};
    const std::size_t feeds = std::size_t(std::count(bytes.begin(), bytes.end(), '\n'));
    return " at line " + std::to_string(feeds + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0)) + ",";
}

}  // namespace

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
    if (load.incomplete)
        Warn(path + " ends" + WhereItEnds(path) + " before its " + DatTableName(*load.incomplete) +
             " is complete; the values it does not reach were not read.");
    return true;
}

}  // namespace tavik::cli
