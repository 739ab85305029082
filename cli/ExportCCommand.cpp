// export-c IN.dat OUT.c [--rle] [--lines START-END] [--force]: the C source
// of a graphics file, as the editor's "Export to C" writes it.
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
    bool lines = false, force = false;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) {
            files.push_back(arg->text);
        } else if (arg->text == "--rle") {
            options.rle = true;
        } else if (arg->text == "--lines") {
            const auto range = reader.value();
            if (!range) return UsageError("export-c: --lines needs START-END");
            if (!ParseLines(*range, options))
                return UsageError("export-c: bad line range '" + *range + "' (START-END, 0 <= START <= END <= 23)");
            lines = true;
        } else if (arg->text == "--force") {
            force = true;
        } else {
            return UsageError("export-c: unknown option '" + arg->text + "'");
        }
    }
    if (const std::string reason = InputOutputUsage("export-c", files); !reason.empty()) return UsageError(reason);
    const std::string& in = files[0];
    const std::string& out = files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::CExport, in, FileKind::Dat); !refusal.empty())
        return Failure(refusal);

    GraphicsSet set;
    if (!LoadInput(in, set)) return 1;
    if (lines && !options.rle) Warn("--lines limits the encoded screen only; without --rle the whole screen is written");

    RleBuffers buffers;
    return WriteCommandOutput(out, FileKind::CExport, force, CSourceText(set, options, buffers));
}

}  // namespace tavik::cli
