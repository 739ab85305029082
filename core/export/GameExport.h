#pragma once
// The sources for a game build as one choice set: C (with its header) or
// assembler, and the forms both take, of a graphics set or of a project.
// tavik-cli's export-c and export-asm and the editor's Export for Game
// compose their texts here alone.

#include <string>
#include <string_view>

#include "export/AsmSource.h"
#include "export/CSource.h"
#include "export/ExportTables.h"
#include "export/ProjectExport.h"
#include "export/Rle.h"
#include "model/GraphicsSet.h"
#include "project/Project.h"

namespace tavik {

enum class GameLanguage { C, Asm };

struct GameExportOptions {
    GameLanguage language = GameLanguage::C;
    TableEncoding encoding = TableEncoding::Plain;
    // IsNamePrefix holds for it.
    std::string prefix{};
    // C only: const declarations, the encoded screen's lines (of a graphics
    // set only), and a header.
    bool constant = false;
    int startLine = 0;
    int endLine = kScreenRows - 1;
    bool header = false;
    // Assembler only.
    AsmSyntax syntax = AsmSyntax::Classic;
};

struct GameExportTexts {
    std::string source;
    std::string header;  // empty unless options.header (C only)
};

// The file's text and, with a header, the header's, whose guard is made of
// headerFileName (HeaderGuard). buffers is where the run-length streams are
// built.
GameExportTexts GameExportText(const GraphicsSet& set, const GameExportOptions& options,
                               std::string_view headerFileName, RleBuffers& buffers);

// The same for a project's selected screens and maps (the line range plays
// no part): the texts, or the refusal of ProjectExportPartsOf and no text.
ProjectExportText GameExportText(const Project& project, const ProjectExportSelection& selection,
                                 const GameExportOptions& options, std::string_view headerFileName, RleBuffers& buffers);

// The header named after the C file: its ".c" (in any case) becomes ".h",
// any other name gets ".h" added: "art.c" gives "art.h", "art" "art.h".
std::string HeaderPathFor(std::string_view cPath);

}  // namespace tavik
