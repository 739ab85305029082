#include "export/GameExport.h"

namespace tavik {

GameExportTexts GameExportText(const GraphicsSet& set, const GameExportOptions& options,
                               std::string_view headerFileName, RleBuffers& buffers) {
    if (options.language == GameLanguage::Asm) {
        AsmExportOptions asmOptions;
        asmOptions.syntax = options.syntax;
        asmOptions.encoding = options.encoding;
        asmOptions.prefix = options.prefix;
        return {AsmSourceText(set, asmOptions), {}};
    }
    CExportOptions cOptions;
    cOptions.encoding = options.encoding;
    cOptions.startLine = options.startLine;
    cOptions.endLine = options.endLine;
    cOptions.constant = options.constant;
    cOptions.prefix = options.prefix;
    if (!options.header) return {CSourceText(set, cOptions, buffers), {}};
    CSourceAndHeader texts = CSourceAndHeaderText(set, cOptions, headerFileName, buffers);
    return {std::move(texts.source), std::move(texts.header)};
}

std::string HeaderPathFor(std::string_view cPath) {
    std::string path(cPath);
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.size() >= nameStart + 3 && path[path.size() - 2] == '.' && (path.back() == 'c' || path.back() == 'C'))
        path.resize(path.size() - 2);
    return path + ".h";
}

}  // namespace tavik
