/*
 * Routes one set of game export options to the C or the assembler writer, for a graphics set or
 * for a whole project. The options are first copied into the chosen writer's own structure, so a
 * new option has to be added there too or it never reaches the text. The writers do the encoding
 * and the refusing.
 */
#include "export/GameExport.h"

namespace tavik {
namespace {

AsmExportOptions AsmOptionsOf(const GameExportOptions& options) {
    AsmExportOptions asmOptions;
    asmOptions.syntax = options.syntax;
    asmOptions.encoding = options.encoding;
    asmOptions.prefix = options.prefix;
    return asmOptions;
}

CExportOptions COptionsOf(const GameExportOptions& options) {
    CExportOptions cOptions;
    cOptions.encoding = options.encoding;
    cOptions.startLine = options.startLine;
    cOptions.endLine = options.endLine;
    cOptions.constant = options.constant;
    cOptions.prefix = options.prefix;
    return cOptions;
}

}  // namespace

GameExportTexts GameExportText(const GraphicsSet& set, const GameExportOptions& options,
                               std::string_view headerFileName, RleBuffers& buffers) {
    // Assembler is decided before header is looked at, so a header asked for along with it is
    // ignored and that text stays empty.
    if (options.language == GameLanguage::Asm) return {AsmSourceText(set, AsmOptionsOf(options)), {}};
    const CExportOptions cOptions = COptionsOf(options);
    if (!options.header) return {CSourceText(set, cOptions, buffers), {}};
    CSourceAndHeader texts = CSourceAndHeaderText(set, cOptions, headerFileName, buffers);
    return {std::move(texts.source), std::move(texts.header)};
}

ProjectExportText GameExportText(const Project& project, const ProjectExportSelection& selection,
                                 const GameExportOptions& options, std::string_view headerFileName, RleBuffers& buffers) {
    if (options.language == GameLanguage::Asm) return AsmSourceText(project, AsmOptionsOf(options), selection);
    if (!options.header) return CSourceText(project, COptionsOf(options), selection, buffers);
    return CSourceAndHeaderText(project, COptionsOf(options), selection, headerFileName, buffers);
}

std::string HeaderPathFor(std::string_view cPath) {
    std::string path(cPath);
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The name needs a character before its ".c": "src/a.c" gives "src/a.h", but "src/.c" is only
    // 2 long after the slash and becomes "src/.c.h".
    if (path.size() >= nameStart + 3 && path[path.size() - 2] == '.' && (path.back() == 'c' || path.back() == 'C'))
        path.resize(path.size() - 2);
    return path + ".h";
}

}  // namespace tavik
