// export-asm IN OUT.asm [--rle | --zx0] [--screen NAME]... [--map NAME]...
// [--syntax sdas|pasmo|z80asm] [--prefix P] [--force]: the assembler source
// of a graphics file, as the editor's "Export to ASM" writes it, and forms
// for today's assemblers; or of a project's screens, metatiles and maps.
#include "CliSupport.h"
#include "Commands.h"
#include "export/GameExport.h"
#include "model/GraphicsSet.h"

namespace tavik::cli {

int RunExportAsm(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    GameExportOptions options;
    options.language = GameLanguage::Asm;
    ProjectExportSelection selection;
    bool force = false;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) {
            files.push_back(arg->text);
        } else if (arg->text == "--rle" || arg->text == "--zx0") {
            if (const std::string reason = TakeEncoding(arg->text, options.encoding); !reason.empty())
                return UsageError("export-asm", reason);
        } else if (arg->text == "--screen" || arg->text == "--map") {
            if (const std::string reason = TakeSelection(arg->text, reader, selection); !reason.empty())
                return UsageError("export-asm", reason);
        } else if (arg->text == "--syntax") {
            const auto syntax = reader.value();
            if (!syntax) return UsageError("export-asm", "--syntax needs sdas, pasmo or z80asm");
            if (*syntax == "sdas") options.syntax = AsmSyntax::Sdas;
            else if (*syntax == "pasmo") options.syntax = AsmSyntax::Pasmo;
            else if (*syntax == "z80asm") options.syntax = AsmSyntax::Z80asm;
            else return UsageError("export-asm", "unknown syntax '" + *syntax + "' (sdas, pasmo or z80asm)");
        } else if (arg->text == "--prefix") {
            if (const std::string reason = TakePrefix(reader, options.prefix); !reason.empty())
                return UsageError("export-asm", reason);
        } else if (arg->text == "--force") {
            force = true;
        } else {
            return UsageError("export-asm", "unknown option '" + arg->text + "'");
        }
    }
    if (const std::string reason = InputOutputUsage(files); !reason.empty()) return UsageError("export-asm", reason);
    const std::string& in = files[0];
    const std::string& out = files[1];
    // The input, a graphics or a project file, is never an assembler export.
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::AsmExport, in, FileKind::Dat); !refusal.empty())
        return Failure(refusal);

    ExportInput input;
    if (!LoadExportInput(in, input)) return 1;
    if (const std::string reason = ExportInputUsage(input, selection, false); !reason.empty())
        return UsageError("export-asm", reason);
    GameExportTexts texts;
    if (!ExportInputTexts(in, input, selection, options, {}, texts)) return 1;
    return WriteCommandOutput(out, FileKind::AsmExport, force, texts.source);
}

}  // namespace tavik::cli
