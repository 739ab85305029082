// load-font IN.dat FONT OUT.dat [--force]: a graphics file with a font loaded into its
// pattern table, as the editor's Fonts Set menu loads it. FONT is a font
// file or builtin:1 .. builtin:6 (the menu's "Font #1" .. "Font #6").
#include "CliSupport.h"
#include "Commands.h"
#include "files/DatFile.h"
#include "fonts/BuiltInFonts.h"
#include "fonts/FcvFile.h"
#include "model/GraphicsSet.h"

namespace tavik::cli {

namespace {

constexpr std::string_view kBuiltInPrefix = "builtin:";

}  // namespace

int RunLoadFont(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool force = false;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) files.push_back(arg->text);
        else if (arg->text == "--force") force = true;
        else return UsageError("load-font", "unknown option '" + arg->text + "'");
    }
    if (files.size() < 3) {
        static const char* const kMissing[] = {"input file, font and output file", "font and output file", "output file"};
        return UsageError("load-font", std::string("missing ") + kMissing[files.size()]);
    }
    if (files.size() > 3) return UsageError("load-font", "too many arguments");
    const std::string& in = files[0];
    const std::string& font = files[1];
    const std::string& out = files[2];

    std::optional<int> builtIn;
    if (font.starts_with(kBuiltInPrefix)) {
        builtIn = ParseNumber(font.substr(kBuiltInPrefix.size()), 1, kBuiltInFonts);
        if (!builtIn) return UsageError("load-font", "bad built-in font '" + font + "' (builtin:1 to builtin:6)");
    }
    // The output may replace the input graphics file (it has been read whole
    // before), but never the font file.
    if (!builtIn) {
        if (const std::string refusal = OutputOverInputRefusal(out, FileKind::Dat, font, FileKind::Fcv); !refusal.empty())
            return Failure(refusal);
    }

    GraphicsSet set;
    if (!LoadInput(in, set)) return 1;

    if (builtIn) {
        FillFonts();
        LoadBuiltInFont(set, *builtIn - 1);
    } else {
        const FcvLoad fontLoad = ReadFcvFile(font, set);
        if (!fontLoad.loaded) return Failure(fontLoad.refusal);
        if (!fontLoad.warning.empty()) Warn(fontLoad.warning);
    }

    return WriteCommandOutput(out, FileKind::Dat, force, DatFileBytes(set));
}

}  // namespace tavik::cli
