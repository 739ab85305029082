// new [--force] OUT.dat: the graphics file of a new document.
#include "CliSupport.h"
#include "Commands.h"
#include "files/DatFile.h"
#include "model/GraphicsSet.h"

namespace tavik::cli {

int RunNew(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool force = false;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) files.push_back(arg->text);
        else if (arg->text == "--force") force = true;
        else return UsageError("new", "unknown option '" + arg->text + "'");
    }
    // Counts are checked only after the whole argument list is read, so an unknown option is
    // reported before a missing or surplus file name, and --force may stand before or after
    // OUT.dat.
    if (files.empty()) return UsageError("new", "missing output file");
    if (files.size() > 1) return UsageError("new", "too many arguments");
    const std::string& out = files[0];

    // An existing output stops the command before the new document is built; --force skips this
    // check altogether.
    if (!force) {
        if (const std::string refusal = ExistingOutputRefusal(out); !refusal.empty()) return Failure(refusal);
    }
    std::string error;
    if (!WriteOutput(out, DatFileBytes(NewGraphicsSet()), &error)) return Failure(error);
    return 0;
}

}  // namespace tavik::cli
