// export-c IN OUT.c [--rle | --zx0] [--lines START-END] [--screen NAME]...
// [--map NAME]... [--const] [--prefix P] [--header OUT.h] [--force]: the C
// source of a graphics file, as the editor's "Export to C" writes it, and
// forms for today's compilers; or of a project's screens, metatiles and maps.
#include "CliSupport.h"
#include "Commands.h"
#include "export/GameExport.h"
#include "files/FileIo.h"
#include "model/GraphicsSet.h"

namespace tavik::cli {
namespace {

// "START-END", both 0..23, START <= END.
bool ParseLines(const std::string& text, GameExportOptions& options) {
    // Cuts at the first dash only: "4-9" gives "4" and "9", while "4-9-2" leaves "9-2" as the text
    // of the end number.
    const auto dash = text.find('-');
    if (dash == std::string::npos) return false;
    const auto start = ParseNumber(text.substr(0, dash), 0, kScreenRows - 1);
    const auto end = ParseNumber(text.substr(dash + 1), 0, kScreenRows - 1);
    // Equal bounds pass, so "5-5" is accepted and "9-4" is not. The options are set only below
    // this test; a refused range leaves them as they were.
    if (!start || !end || *start > *end) return false;
    options.startLine = *start;
    options.endLine = *end;
    return true;
}

}  // namespace

// Works in three stages: read all arguments, make the checks that need no input data, then load,
// convert and write. Both texts are complete in memory before the first write, so a failure up to
// there leaves the output files untouched.
int RunExportC(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    GameExportOptions options;
    ProjectExportSelection selection;
    std::optional<std::string> header;
    bool lines = false, force = false;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) {
            files.push_back(arg->text);
        } else if (arg->text == "--rle" || arg->text == "--zx0") {
            if (const std::string reason = TakeEncoding(arg->text, options.encoding); !reason.empty())
                return UsageError("export-c", reason);
        } else if (arg->text == "--lines") {
            const auto range = reader.value();
            if (!range) return UsageError("export-c", "--lines needs START-END");
            if (!ParseLines(*range, options))
                return UsageError("export-c", "bad line range '" + *range + "' (START-END, 0 <= START <= END <= 23)");
            // Kept apart from the options because the range alone can't tell whether it was asked
            // for: "0-23" is a valid request too.
            lines = true;
        } else if (arg->text == "--screen" || arg->text == "--map") {
            if (const std::string reason = TakeSelection(arg->text, reader, selection); !reason.empty())
                return UsageError("export-c", reason);
        } else if (arg->text == "--const") {
            options.constant = true;
        } else if (arg->text == "--prefix") {
            if (const std::string reason = TakePrefix(reader, options.prefix); !reason.empty())
                return UsageError("export-c", reason);
        } else if (arg->text == "--header") {
            header = reader.value();
            if (!header) return UsageError("export-c", "--header needs a file");
            // The C file may be "-" but the header may not. An empty name is refused as well,
            // because further down an empty header name stands for no header.
            if (header->empty() || *header == "-") return UsageError("export-c", "the header must go to a file");
        } else if (arg->text == "--force") {
            force = true;
        } else {
            return UsageError("export-c", "unknown option '" + arg->text + "'");
        }
    }
    // Must come before files[0] and files[1] are read, which rely on it to have refused a wrong
    // number of files.
    if (const std::string reason = InputOutputUsage(files); !reason.empty()) return UsageError("export-c", reason);
    const std::string& in = files[0];
    const std::string& out = files[1];
    // Equal texts are caught first, then two spellings of one file. With "-" as the C output there
    // is no path to compare. If both names led to one file, the header, written last, would land
    // on the C source.
    if (header && (*header == out || (out != "-" && IsSameOutput(*header, out))))
        return UsageError("export-c", "the header and the C file must be two files");
    // The input, a graphics or a project file, is never a C export.
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::CExport, in, FileKind::Dat); !refusal.empty())
        return Failure(refusal);
    if (header) {
        if (const std::string refusal = OutputOverInputRefusal(*header, FileKind::CExport, in, FileKind::Dat);
            !refusal.empty())
            return Failure(refusal);
        // Neither file is written when the header may not be.
        if (const std::string refusal = ReplaceRefusal(*header, FileKind::CExport, force); !refusal.empty())
            return Failure(refusal);
    }

    ExportInput input;
    if (!LoadExportInput(in, input)) return 1;
    // Waits for the loaded input, since which options fit depends on what was read; a usage error
    // can therefore still come after loading.
    if (const std::string reason = ExportInputUsage(input, selection, lines); !reason.empty())
        return UsageError("export-c", reason);
    if (lines && options.encoding == TableEncoding::Plain)
        Warn("--lines limits the encoded screen only; without --rle or --zx0 the whole screen is written");

    // Has to be set before the texts are made, as the options are handed to that call.
    options.header = header.has_value();
    GameExportTexts texts;
    if (!ExportInputTexts(in, input, selection, options, header.value_or(""), texts)) return 1;
    // The C file goes first, and a failure there ends the command before the header is touched. If
    // the header then fails, the C file is already written and stays.
    if (const int status = WriteCommandOutput(out, FileKind::CExport, force, texts.source); status || !header) return status;
    return WriteCommandOutput(*header, FileKind::CExport, force, texts.header);
}

}  // namespace tavik::cli
