#pragma once
// What the tavik-cli commands share: how bad usage and failures are
// reported, reading arguments and numbers, and writing outputs.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/ExportTables.h"
#include "export/GameExport.h"
#include "export/ProjectExport.h"
#include "files/FileKind.h"
#include "model/GraphicsSet.h"
#include "project/Project.h"

namespace tavik::cli {

// Bad usage of a command: "tavik-cli: COMMAND: REASON", then the command's
// usage (CommandHelp.h), on standard error; exit code 2.
int UsageError(std::string_view command, const std::string& reason);
// Bad usage outside any command: the reason, the short usage of tavik-cli
// and where the list of commands is; exit code 2.
int TopUsageError(const std::string& reason);
// A failure of the job itself: one line on standard error; exit code 1.
int Failure(const std::string& message);
// Something the user should know about a job that goes on.
void Warn(const std::string& message);

// The arguments of a command, front to back. "--" ends the options; "-" alone
// is no option (it names standard output).
class ArgumentReader {
public:
    struct Argument {
        std::string text;
        bool option = false;
    };
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}
    std::optional<Argument> next();
    // The argument after an option, taken as its value whatever it looks like.
    std::optional<std::string> value();

private:
    const std::vector<std::string>& args_;
    std::size_t position_ = 0;
    bool optionsEnded_ = false;
};

// Empty when the file arguments of a command are exactly IN and OUT, else
// the reason of the usage error ("missing output file").
std::string InputOutputUsage(const std::vector<std::string>& files);

// Loads a graphics file as the editor opens it, over the tables of a new
// document. On refusal prints it and returns false; a file that ends early
// is loaded with a warning.
bool LoadInput(const std::string& path, GraphicsSet& set);

// The input of export-c and export-asm: a graphics file or a project file.
struct ExportInput {
    bool isProject = false;
    GraphicsSet set;  // of a graphics file
    Project project;  // of a project file
};

// Loads an export's input, read once: as a project file when its name ends
// in ".tavik" (in any case) or its first character after blank space is "{"
// (a graphics file begins with "NAME"), else as a graphics file, as
// LoadInput loads it. On refusal prints it and returns false.
bool LoadExportInput(const std::string& path, ExportInput& input);

// The export options both exports take: --rle or --zx0 into encoding, the
// value of --prefix, and --screen NAME or --map NAME (option) added to the
// selection. Each returns the reason of a usage error, or nothing.
std::string TakeEncoding(const std::string& option, TableEncoding& encoding);
std::string TakePrefix(ArgumentReader& reader, std::string& prefix);
std::string TakeSelection(const std::string& option, ArgumentReader& reader, ProjectExportSelection& selection);

// The reason of a usage error when the options do not go with the input's
// kind: a line range (lines) for a project, a selection for a graphics file;
// empty when they go.
std::string ExportInputUsage(const ExportInput& input, const ProjectExportSelection& selection, bool lines);

// The texts of the input's export: of the graphics file, or of the
// project's selection. A refused selection is printed, naming the input,
// and gives false.
bool ExportInputTexts(const std::string& path, const ExportInput& input, const ProjectExportSelection& selection,
                      const GameExportOptions& options, std::string_view headerFileName, GameExportTexts& texts);

// A whole decimal number within [low, high], nothing else.
std::optional<int> ParseNumber(const std::string& text, int low, int high);

// Empty when output may be written, else why not: output names the same file
// as the input (any spelling, a hard or symbolic link) and is of another kind,
// which would destroy the input. A file of the input's own kind may replace
// it: the input has been read whole before, and the write is atomic. --force
// changes nothing here.
std::string OutputOverInputRefusal(const std::string& output, FileKind outputKind, const std::string& input,
                                   FileKind inputKind);

// Empty when nothing exists under path (or path is "-"; a symbolic link
// counts by its target), else the refusal of a command that replaces files
// only when told to.
std::string ExistingOutputRefusal(const std::string& path);

// Whether path is written in place rather than replaced: "-", a FIFO or a
// character device (symbolic links followed).
bool IsWrittenInPlace(const std::string& path);

// Empty when an output of kind may go to path, else the refusal ("out.c:
// holds a font file, not an earlier export-c output; give --force to replace
// it"; for a file of the format without the mark, "out.png: holds a PNG image
// not written by tavik-cli render; ..."). Allowed: nothing there, an empty
// file, a file of that kind (never a BMP image, which carries no mark), "-",
// a FIFO or a character device (never read to check), and with force any
// regular file. A folder, a block device or a socket is left to the writer,
// which refuses it whatever force says.
std::string ReplaceRefusal(const std::string& path, FileKind kind, bool force);

// Writes the whole output: "-" is standard output; a file is replaced only
// once every byte is on disk, a device or FIFO is written in place.
bool WriteOutput(const std::string& path, const std::string& bytes, std::string* error);

// Writes text to standard output like any other output: the exit code, 0
// or 1 with the reason printed.
int PrintOutput(const std::string& text);

// What a writing command does last: checks ReplaceRefusal right before the
// write, then writes. The exit code: 0, or 1 with the reason printed.
int WriteCommandOutput(const std::string& path, FileKind kind, bool force, const std::string& bytes);

// Whether an input is read as a project file: its name ends in ".tavik" (in
// any case; a broken project then gets the project reader's reason), or,
// unless it ends in ".dat", its content begins as one.
bool IsProjectInput(const std::string& path);

// The reason of a usage error when name cannot name a screen, map, object
// or bitmap ("bad map name '9lives' (...)"), what being "map"; else empty.
std::string NameUsage(const std::string& what, const std::string& name);

// The screen, map, object or bitmap of that name among items; null when none.
template <class Item>
const Item* FindNamed(const std::vector<Item>& items, std::string_view name) {
    for (const Item& item : items)
        if (item.name == name) return &item;
    return nullptr;
}

// Loads a project file. On refusal prints it and returns false.
bool LoadProjectInput(const std::string& path, Project& project);

// What a command that writes a project does last: checks ReplaceRefusal
// (a project file, or an empty one, unless force), then writes it through
// the project writer; "-" is standard output. The exit code: 0, or 1 with
// the reason printed.
int WriteProjectOutput(const std::string& path, const Project& project, bool force);

}  // namespace tavik::cli
