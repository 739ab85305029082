// save-font IN.dat OUT.fcv [--name NAME] [--force]: the pattern table of a graphics
// file as a font file, as the editor's "Save Pattern As Font" writes it.
#include "CliSupport.h"
#include "Commands.h"
#include "files/DatFile.h"
#include "fonts/FcvFile.h"
#include "model/GraphicsSet.h"

namespace tavik::cli {

int RunSaveFont(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::string typedName;
    bool force = false;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) {
            files.push_back(arg->text);
        } else if (arg->text == "--name") {
            const auto value = reader.value();
            if (!value) return UsageError("save-font", "--name needs a name");
            typedName = *value;
        } else if (arg->text == "--force") {
            force = true;
        } else {
            return UsageError("save-font", "unknown option '" + arg->text + "'");
        }
    }
    if (const std::string reason = InputOutputUsage(files); !reason.empty()) return UsageError("save-font", reason);
    const std::optional<std::string> name = FcvFontName(typedName);
    if (!name) return UsageError("save-font", "a font name cannot contain control characters");
    const std::string& in = files[0];
    const std::string& out = files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::Fcv, in, FileKind::Dat); !refusal.empty())
        return Failure(refusal);

    GraphicsSet set;
    if (!LoadInput(in, set)) return 1;
    // A blank name becoming NONAME is the rule for no name; a character
    // becoming "?" changes what the user typed.
    if (*name != typedName && *name != kNoFontName)
        Warn("the font name '" + typedName + "' is written as '" + *name + "' (a font file holds ASCII only)");

    return WriteCommandOutput(out, FileKind::Fcv, force, FcvFileBytes(set, *name));
}

}  // namespace tavik::cli
