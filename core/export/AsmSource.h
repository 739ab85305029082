#pragma once
// The assembler source of a graphics set: labelled data blocks (NAME,
// PATTERN, COLOR and, when a sprite is used, SPATTERN and SATTRIB). ASCII
// text with CR LF after every line, the last included. The forms a game
// build takes (IsGameForm) hold SPATTERN and SATTRIB whatever the set holds:
// with no sprite used, SPATTERN is sprite 0's 32 bytes.

#include <string>

#include "export/ExportTables.h"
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

}  // namespace tavik
