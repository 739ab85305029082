// export-asm IN.dat OUT.asm [--force]: the assembler source of a graphics
// file, as the editor's "Export to ASM" writes it.
#include "CliSupport.h"
#include "Commands.h"
#include "export/AsmSource.h"
#include "files/DatFile.h"
#include "model/GraphicsSet.h"

namespace tavik::cli {

int RunExportAsm(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool force = false;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) files.push_back(arg->text);
        else if (arg->text == "--force") force = true;
        else return UsageError("export-asm: unknown option '" + arg->text + "'");
    }
    if (const std::string reason = InputOutputUsage("export-asm", files); !reason.empty()) return UsageError(reason);
    const std::string& in = files[0];
    const std::string& out = files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::AsmExport, in, FileKind::Dat); !refusal.empty())
        return Failure(refusal);

    GraphicsSet set;
    if (!LoadInput(in, set)) return 1;

    return WriteCommandOutput(out, FileKind::AsmExport, force, AsmSourceText(set));
}

}  // namespace tavik::cli
