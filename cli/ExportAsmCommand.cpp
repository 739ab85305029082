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
    if (files.size() < 2)
        return UsageError("export-asm: missing " + std::string(files.empty() ? "input and output files" : "output file"));
    if (files.size() > 2) return UsageError("export-asm: too many arguments");
    const std::string& in = files[0];
    const std::string& out = files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::Asm, in, FileKind::Dat); !refusal.empty())
        return Failure(refusal);

    // The file's tables over those of a new document, as the editor opens it.
    GraphicsSet set;
    EditState state;
    ResetGraphicsSet(set, state);
    const DatLoad load = ReadDatFile(in, set);
    if (!load.loaded) return Failure(load.refusal);
    if (!load.warning.empty()) Warn(load.warning);

    std::string error;
    if (!WriteOutput(out, AsmSourceText(set), &error)) return Failure(error);
    return 0;
}

}  // namespace tavik::cli
