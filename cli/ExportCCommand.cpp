// export-c IN.dat OUT.c [--rle] [--lines START-END]: the C source of a
// graphics file, as the editor's "Export to C" writes it.
#include "CliSupport.h"
#include "Commands.h"
#include "export/CSource.h"
#include "files/DatFile.h"
#include "model/GraphicsSet.h"

namespace tavik::cli {
namespace {

// "START-END", both 0..23, START <= END.
bool ParseLines(const std::string& text, CExportOptions& options) {
    const auto dash = text.find('-');
    if (dash == std::string::npos) return false;
    const auto start = ParseNumber(text.substr(0, dash), 0, kScreenRows - 1);
    const auto end = ParseNumber(text.substr(dash + 1), 0, kScreenRows - 1);
    if (!start || !end || *start > *end) return false;
    options.startLine = *start;
    options.endLine = *end;
    return true;
}

}  // namespace

int RunExportC(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    CExportOptions options;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) {
            files.push_back(arg->text);
        } else if (arg->text == "--rle") {
            options.rle = true;
        } else if (arg->text == "--lines") {
            const auto lines = reader.value();
            if (!lines) return UsageError("export-c: --lines needs START-END");
            if (!ParseLines(*lines, options))
                return UsageError("export-c: bad line range '" + *lines + "' (START-END, 0 <= START <= END <= 23)");
        } else {
            return UsageError("export-c: unknown option '" + arg->text + "'");
        }
    }
    if (const std::string reason = InputOutputUsage("export-c", files); !reason.empty()) return UsageError(reason);
    const std::string& in = files[0];
    const std::string& out = files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::C, in, FileKind::Dat); !refusal.empty())
        return Failure(refusal);

    GraphicsSet set;
    if (!LoadInput(in, set)) return 1;

    RleBuffers buffers;
    std::string error;
    if (!WriteOutput(out, CSourceText(set, options, buffers), &error)) return Failure(error);
    return 0;
}

}  // namespace tavik::cli
