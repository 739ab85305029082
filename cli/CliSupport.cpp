/*
 * Gives the tavik-cli commands their common ground: messages and exit codes, the walk through the
 * arguments, the loading of inputs and the guarded writing of outputs. Checks hand back a sentence
 * that is empty when there is nothing to object to, and leave the reporting to their caller.
 * Loaders print their own failure and return false, so the caller has only to stop. Before bytes
 * go to a path, ReplaceRefusal looks at what is there. A result of 0 is success, 1 a failure at
 * work, 2 a wrong command line; the output path "-" is standard output.
 */
#include "CliSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "CommandHelp.h"
#include "files/DatFile.h"
#include "files/FileIo.h"
#include "files/PathRules.h"
#include "files/ProjectFile.h"

namespace tavik::cli {

// A command without a help entry gets the top usage text in place of its own.
int UsageError(std::string_view command, const std::string& reason) {
    const CommandHelp* help = FindCommandHelp(command);
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "tavik-cli: %.*s: %s\n", int(command.size()), command.data(), reason.c_str());
    std::fputs((help ? CommandUsageText(*help) : TopUsageText()).c_str(), stderr);
    return 2;
}

// For a mistake that belongs to no single command; the exit code is the same 2.
int TopUsageError(const std::string& reason) {
    std::fprintf(stderr, "tavik-cli: %s\n", reason.c_str());
    std::fputs(TopUsageText().c_str(), stderr);
    return 2;
}

// Returns the exit code so that a command can end with "return Failure(...)"; the loaders drop it
// and return false.
int Failure(const std::string& message) {
    std::fprintf(stderr, "tavik-cli: %s\n", message.c_str());
    return 1;
}

void Warn(const std::string& message) { std::fprintf(stderr, "tavik-cli: warning: %s\n", message.c_str()); }

// The first "--" is swallowed and turns all later words into plain arguments: after it, "-x" is a
// file name, and so is a second "--".
std::optional<ArgumentReader::Argument> ArgumentReader::next() {
    if (!optionsEnded_ && position_ < args_.size() && args_[position_] == "--") {
        optionsEnded_ = true;
        ++position_;
    }
    if (position_ == args_.size()) return std::nullopt;
    const std::string& text = args_[position_++];
    // The length test keeps a lone "-" a plain argument, as it stands for standard output.
    return Argument{text, !optionsEnded_ && text.size() > 1 && text[0] == '-'};
}

// Takes the next word as it is, without looking for a dash or for "--", so an option's value may
// begin with "-".
std::optional<std::string> ArgumentReader::value() {
    if (position_ == args_.size()) return std::nullopt;
    return args_[position_++];
}

// Any option other than --rle counts as --zx0, so callers must pass only these two. Giving the
// same one twice is accepted; after a conflict encoding keeps its first value.
std::string TakeEncoding(const std::string& option, TableEncoding& encoding) {
    const TableEncoding taken = option == "--rle" ? TableEncoding::Rle : TableEncoding::Zx0;
    if (encoding != TableEncoding::Plain && encoding != taken) return "--rle and --zx0 exclude each other";
    encoding = taken;
    return {};
}

// prefix changes only when the value is accepted.
std::string TakePrefix(ArgumentReader& reader, std::string& prefix) {
    const auto value = reader.value();
    if (!value) return "--prefix needs a name";
    if (value->empty() || !IsNamePrefix(*value))
        return "bad prefix '" + *value + "' (letters, digits and _, not first a digit)";
    prefix = *value;
    return {};
}

// Any option other than --screen adds to the maps. Repeated options pile up in the order given,
// duplicates included, and the names are not looked up here.
std::string TakeSelection(const std::string& option, ArgumentReader& reader, ProjectExportSelection& selection) {
    const auto name = reader.value();
    if (!name) return option + " needs a name";
    (option == "--screen" ? selection.screens : selection.maps).push_back(*name);
    return {};
}

// Needs an input that LoadExportInput has filled, since isProject may depend on the file's
// contents and not on its name.
std::string ExportInputUsage(const ExportInput& input, const ProjectExportSelection& selection, bool lines) {
    if (input.isProject && lines) return "--lines is for a graphics file; a project's screens are written whole";
    if (!input.isProject && !selection.screens.empty()) return "--screen is for a project; a graphics file has one screen";
    if (!input.isProject && !selection.maps.empty()) return "--map is for a project; a graphics file has no maps";
    return {};
}

// Only a project can be refused, for instance over its selection; the refusal is printed here and
// texts is then left as it was.
bool ExportInputTexts(const std::string& path, const ExportInput& input, const ProjectExportSelection& selection,
                      const GameExportOptions& options, std::string_view headerFileName, GameExportTexts& texts) {
    RleBuffers buffers;
    if (!input.isProject) {
        texts = GameExportText(input.set, options, headerFileName, buffers);
        return true;
    }
    ProjectExportText project = GameExportText(input.project, selection, options, headerFileName, buffers);
    if (!project.refusal.empty()) {
        Failure(path + ": " + project.refusal);
        return false;
    }
    texts = {std::move(project.source), std::move(project.header)};
    return true;
}

// Takes digits only, no sign or space. The limit of six characters keeps value at 999999 or less,
// so the int cannot overflow; it counts leading zeros too, so "0000001" is refused.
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
    default: return FileKindName(FormatOf(kind));
    }
}

// What a command writes, as the refusal to replace another file names it.
std::string ExpectedKindName(FileKind kind) {
    switch (kind) {
    case FileKind::CExport: return "an earlier export-c output";
    case FileKind::AsmExport: return "an earlier export-asm output";
    default: return FileKindName(FormatOf(kind));
    }
}

// The command whose mark tells its own output from a user's file of the
// same format; nullptr for a kind that is not marked.
const char* MarkingCommand(FileKind kind) {
    // ReplaceRefusal uses this to tell a file that merely has the right format from one that the
    // command wrote itself.
    switch (kind) {
    case FileKind::RenderedPng:
    case FileKind::RenderedJpeg:
    case FileKind::RenderedPpm: return "render";
    case FileKind::PrintedPdf: return "print";
    case FileKind::PreviewCartridge: return "rom";
    default: return nullptr;
    }
}

}  // namespace

// Output of the input's own kind may replace it, which allows editing in place. Otherwise the
// files are compared, not just the names: with b.c a link to a.dat, the text ends "a.dat with C
// source (b.c is the same file)".
std::string OutputOverInputRefusal(const std::string& output, FileKind outputKind, const std::string& input,
                                   FileKind inputKind) {
    if (output == "-" || outputKind == inputKind || !IsSameFile(output, input)) return {};
    std::string refusal = "refusing to replace the input file " + input + " with " + WrittenKindName(outputKind);
    if (output != input) refusal += " (" + output + " is the same file)";
    return refusal;
}

// Stricter than ReplaceRefusal: whatever exists is refused, even an empty file or an earlier
// output. There is no force parameter, so the caller must skip this call when --force is given.
std::string ExistingOutputRefusal(const std::string& path) {
    // A symbolic link counts by what it names: a dangling one, nothing.
    if (path == "-" || KindOfPath(path).node == FileNode::Missing) return {};
    return path + " already exists; give --force to replace it";
}

// Makes no check of what path holds; the functions below ask ReplaceRefusal first.
bool WriteOutput(const std::string& path, const std::string& bytes, std::string* error) {
    if (path == "-") return WriteToDescriptor(STDOUT_FILENO, bytes, "standard output", error);
    return WriteFileAtomically(path, bytes, error);
}

// True where the bytes go straight to a receiver and no file is replaced: standard output, a FIFO,
// or a character device such as /dev/null. A missing path gives false.
bool IsWrittenInPlace(const std::string& path) {
    if (path == "-") return true;
    const FileNode node = KindOfPath(path).node;
    return node == FileNode::Fifo || node == FileNode::CharacterDevice;
}

// Decides whether a regular file may be lost without --force. The tests run from the harmless
// cases to the most general refusal, and each later message relies on the earlier ones having
// returned.
std::string ReplaceRefusal(const std::string& path, FileKind kind, bool force) {
    if (path == "-") return {};
    const PathKind there = KindOfPath(path);
    // Whatever is no regular file is written in place, refused by the
    // writer, or (a path that cannot be looked at) fails there with the
    // system's reason.
    if (there.node != FileNode::Regular || force) return {};
    // With the contents unknown, the file might be anything, so it is kept.
    if (!there.error.empty())
        return path + ": cannot be read to tell what it holds (" + there.error + "); give --force to replace it";
    // An empty file holds nothing to lose, and one of the same kind is an earlier output. BMP is
    // left out: it carries no mark, so the same kind does not show who wrote it.
    if (there.kind == FileKind::Empty || (there.kind == kind && kind != FileKind::Bmp)) return {};
    const std::string forceHint = "; give --force to replace it";
    if (kind == FileKind::Bmp && there.kind == FileKind::Bmp)
        return path + ": holds a BMP image, which has no place for the mark of tavik-cli render" + forceHint;
    // Right format, no mark: when a RenderedPng is to be written, an earlier render has already
    // returned above, while a user's own PNG is refused here.
    if (const char* command = MarkingCommand(kind); command && there.kind == FormatOf(kind))
        return path + ": holds " + FileKindName(there.kind) + " not written by tavik-cli " + command + forceHint;
    return path + ": holds " + FileKindName(there.kind) + ", not " + ExpectedKindName(kind) + forceHint;
}

// A failed write to standard output, as on a full disk, becomes a message and exit code 1.
int PrintOutput(const std::string& text) {
    std::string error;
    return WriteOutput("-", text, &error) ? 0 : Failure(error);
}

// The refusal comes before any writing, so a refused command leaves the existing file untouched.
int WriteCommandOutput(const std::string& path, FileKind kind, bool force, const std::string& bytes) {
    if (const std::string refusal = ReplaceRefusal(path, kind, force); !refusal.empty()) return Failure(refusal);
    std::string error;
    if (!WriteOutput(path, bytes, &error)) return Failure(error);
    return 0;
}

std::string InputOutputUsage(const std::vector<std::string>& files) {
    if (files.size() < 2) return std::string("missing ") + (files.empty() ? "input and output files" : "output file");
    if (files.size() > 2) return "too many arguments";
    return {};
}

namespace {

// " at line N," with N the number of the last line of bytes, counted by line
// feeds (a last line without one counts too).
std::string WhereItEnds(std::string_view bytes) {
    // "a\nb" has one feed and an open last line, so 1 + 1 = 2; "a\nb\n" has two feeds and also
    // gives 2. Empty input gives 0.
    const std::size_t feeds = std::size_t(std::count(bytes.begin(), bytes.end(), '\n'));
    return " at line " + std::to_string(feeds + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0)) + ",";
}

// The same of a file read again: only a regular file is; for a pipe, nothing.
std::string WhereItEnds(const std::string& path) {
    std::string bytes;
    // An empty result still leaves a whole sentence in the warning: "x.dat ends before its ...".
    if (KindOfPath(path).node != FileNode::Regular || !ReadWholeFile(path, bytes, nullptr, kMaxDatFileSize)) return {};
    return WhereItEnds(std::string_view(bytes));
}

// What LoadInput says of a graphics file's load; false when it was refused.
// where is WhereItEnds of the file, asked only when it ends early.
template <typename Where>
bool ReportDatLoad(const std::string& path, const DatLoad& load, Where where) {
    if (!load.loaded) {
        Failure(load.refusal);
        return false;
    }
    // An early end is no failure: the user is warned and the command goes on with what was read.
    if (load.incomplete)
        Warn(path + " ends" + where() + " before its " + DatTableName(*load.incomplete) +
             " is complete; the values it does not reach were not read.");
    return true;
}

// Whether bytes read as a project: JSON text that opens an object.
bool IsProjectText(std::string_view bytes) {
    // Only the first character after white space counts; whether the rest is valid is left to the
    // project reader. Empty or blank input is no project and goes to the DAT reader.
    const std::size_t first = bytes.find_first_not_of(" \t\n\r");
    return first != std::string_view::npos && bytes[first] == '{';
}

}  // namespace

bool LoadInput(const std::string& path, GraphicsSet& set) {
    // Start from a new document, so that values the reader does not reach are still defined.
    set = NewGraphicsSet();
    return ReportDatLoad(path, ReadDatFile(path, set), [&] { return WhereItEnds(path); });
}

// The name .tavik settles the kind at once; under any other name, .dat included, the contents
// decide.
bool LoadExportInput(const std::string& path, ExportInput& input) {
    ProjectLoad load;
    input.isProject = EndsWithIgnoringCase(path, ".tavik");
    if (input.isProject) {
        load = ReadProjectFile(path, input.project);
    } else {
        // One read for either reader (a FIFO can be read only once), up to
        // the larger limit.
        std::string bytes;
        if (const std::string refusal = ReadSignedFile(path, bytes, "", kMaxProjectFileSize, "a DAT or project file");
            !refusal.empty()) {
            Failure(refusal);
            return false;
        }
        input.isProject = IsProjectText(bytes);
        if (!input.isProject) {
            // The read above allowed the larger project limit, so the DAT limit has to be applied
            // once the kind is known.
            if (bytes.size() > kMaxDatFileSize) {
                Failure(TooLargeRefusal(path, kMaxDatFileSize, "a DAT file"));
                return false;
            }
            input.set = NewGraphicsSet();
            // The line is counted in the bytes at hand, which also works for a pipe that cannot be
            // read again.
            return ReportDatLoad(path, ReadDatFileBytes(path, bytes, input.set),
                                 [&] { return WhereItEnds(std::string_view(bytes)); });
        }
        load = ReadProjectBytes(path, bytes, input.project);
    }
    // Both ways of reading a project meet here; a graphics file has already returned.
    if (!load.loaded) Failure(load.refusal);
    return load.loaded;
}

bool IsProjectInput(const std::string& path) {
    // By the name when it says, so that the file is read only once.
    if (EndsWithIgnoringCase(path, ".tavik")) return true;
    // A .dat name is believed without opening the file; only other names are settled by what
    // KindOfPath finds.
    if (EndsWithIgnoringCase(path, ".dat")) return false;
    return KindOfPath(path).kind == FileKind::Project;
}

// what is the word before "name" in the message: "screen" and "9a" give "bad screen name '9a'" and
// the rule.
std::string NameUsage(const std::string& what, const std::string& name) {
    if (IsProjectName(name)) return {};
    return "bad " + what + " name '" + name + "' (1 to 31 letters, digits and _, not first a digit)";
}

// Does no guessing by name or contents: the file must read as a project, or the reader's reason is
// printed.
bool LoadProjectInput(const std::string& path, Project& project) {
    const ProjectLoad load = ReadProjectFile(path, project);
    if (!load.loaded) Failure(load.refusal);
    return load.loaded;
}

int WriteProjectOutput(const std::string& path, const Project& project, bool force) {
    if (const std::string refusal = ReplaceRefusal(path, FileKind::Project, force); !refusal.empty())
        return Failure(refusal);
    std::string error;
    if (path == "-") {
        // ProjectFileBytes returns bytes and no error, so the project is checked first and a
        // refused one sends nothing to standard output.
        if (const std::string refusal = ProjectRefusal(project); !refusal.empty()) return Failure(refusal);
        return WriteOutput(path, ProjectFileBytes(project), &error) ? 0 : Failure(error);
    }
    return WriteProjectFile(path, project, &error) ? 0 : Failure(error);
}

}  // namespace tavik::cli
