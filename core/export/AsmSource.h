#pragma once
// The assembler source of a graphics set: labelled data blocks (NAME,
// PATTERN, COLOR and, when a sprite is used, SPATTERN and SATTRIB). ASCII
// text with CR LF after every line, the last included. The forms a game
// build takes (IsGameForm) hold SPATTERN and SATTRIB whatever the set holds:
// with no sprite used, SPATTERN is sprite 0's 32 bytes.
//
// A project's export holds the blocks of a .dat of project.set without
// NAME, then the screens, metatiles and maps (export/ProjectExport.h), each
// number an equate in the syntax's own form, global where the labels are:
// "NAME = 3", "_NAME == 3", PUBLIC then "NAME EQU 3", "NAME: equ 3". With
// no metatiles, METATILE_COUNT is 0 and there is no METATILES block.

#include <string>

#include "export/ExportTables.h"
#include "export/ProjectExport.h"
#include "model/GraphicsSet.h"

namespace tavik {

enum class AsmSyntax {
    Classic,  // "NAME:", TAB ".byte $HH,...", ".end" at the end
    Sdas,     // sdasz80: ".area _CODE", "_NAME::" (global), ".db 0xHH,...", no end
    Pasmo,    // "PUBLIC NAME", "NAME:", "DB $HH,..."
    Z80asm,   // "NAME:", "db $HH,..."
};

struct AsmExportOptions {
    AsmSyntax syntax = AsmSyntax::Classic;
    // Each table as one stream under NAMERLE:, ... or NAMEZX0:, ...; the
    // encoded sprite patterns stop at the last used sprite, the screen is whole.
    TableEncoding encoding = TableEncoding::Plain;
    // Stands before every label; IsNamePrefix holds for it.
    std::string prefix{};
};

// Whether the export is in a game build's form: a syntax of today's
// assemblers or a prefix.
bool IsGameForm(const AsmExportOptions& options);

std::string AsmSourceText(const GraphicsSet& set, const AsmExportOptions& options = {});
// Refused as ProjectExportPartsOf refuses, with no text; the text is source.
ProjectExportText AsmSourceText(const Project& project, const AsmExportOptions& options,
                                const ProjectExportSelection& selection = {});

}  // namespace tavik
