// export-asm IN.dat OUT.asm: the assembler source of a graphics file, as the
// editor's "Export to ASM" writes it.
#include "CliSupport.h"
#include "Commands.h"
#include "export/AsmSource.h"
#include "files/DatFile.h"
#include "model/GraphicsSet.h"

namespace tavik::cli {

int RunExportAsm(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) files.push_back(arg->text);
        else return UsageError("export-asm: unknown option '" + arg->text + "'");
    }
    if (const std::string reason = InputOutputUsage("export-asm", files); !reason.empty()) return UsageError(reason);
    const std::string& in = files[0];
    const std::string& out = files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::Asm, in, FileKind::Dat); !refusal.empty())
        return Failure(refusal);

    GraphicsSet set;
    if (!LoadInput(in, set)) return 1;

    std::string error;
    if (!WriteOutput(out, AsmSourceText(set), &error)) return Failure(error);
    return 0;
}

}  // namespace tavik::cli
