#pragma once
// What the C and assembler exports of a project write after the tables of
// its characters and sprites (the tables of a .dat of project.set, without
// NAME): an array SCREEN_<NAME> of 768 character numbers per screen, row by
// row; the numbers METATILE_WIDTH, METATILE_HEIGHT and METATILE_COUNT and the
// array METATILES (every metatile's characters, metatile by metatile, row by
// row; no array when there are no metatiles, as C has no empty array); and
// per map the numbers MAP_<NAME>_WIDTH and MAP_<NAME>_HEIGHT and the array
// MAP_<NAME> of its metatile numbers, row by row. The arrays take the
// export's prefix and encoding suffix (SCREEN_TITLERLE), the numbers the
// prefix alone.
//
// <NAME> is the item's name in upper case, like every other exported name,
// so names differing only in case, or whose symbols meet another's (map
// "A_WIDTH" and the width of map "A"; screen "A_SIZE" and the header's
// SCREEN_A_SIZE), would clash: the export refuses them, and NameRefusal
// refuses them where the names are made.

#include <string>
#include <string_view>
#include <vector>

#include "export/ExportTables.h"
#include "project/Project.h"

namespace tavik {

// The screens and maps an export holds, by name, in the order given; an
// empty list stands for every screen (or map) in project order.
struct ProjectExportSelection {
    std::vector<std::string> screens;
    std::vector<std::string> maps;
};

// A number the export defines: a #define in C, an equate in assembler.
struct ExportNumber {
    std::string name;
    int value = 0;
};

// Numbers, then the array they go with (none when name is empty); names
// without the prefix and the encoding suffix.
struct ProjectExportPart {
    std::vector<ExportNumber> numbers;
    std::string name;
    std::vector<Byte> bytes;
};

struct ProjectExportParts {
    std::string refusal;  // empty unless refused; then no parts
    std::vector<ProjectExportPart> parts;
};

// The selected screens' arrays in selection order, the metatiles, then the
// selected maps. Refused, with a message, for a name the project does not
// hold, a name selected twice, names whose symbols clash, or a map longer
// than the encoding's encoder takes (ZX0: kZx0MaxInput bytes).
ProjectExportParts ProjectExportPartsOf(const Project& project, const ProjectExportSelection& selection,
                                        TableEncoding encoding);

// An export's texts (the header empty when none is written), or why there
// are none.
struct ProjectExportText {
    std::string refusal;
    std::string source;
    std::string header;
};

// "SCREEN_TITLE" for screen "title", "MAP_LEVEL1" for map "level1".
std::string ScreenSymbol(std::string_view name);
std::string MapSymbol(std::string_view name);

// The screen and map names of an export.
struct ExportNames {
    std::vector<std::string> screens;
    std::vector<std::string> maps;
};

// A symbol and what makes it: "screen \"title\"", "map \"level1\"", "the
// characters and sprites", "the metatiles".
struct ExportSymbol {
    std::string symbol;
    std::string owner;
};
std::string ExportOwner(ProjectItemKind kind, std::string_view name);

// Every symbol the C (header included) and assembler exports of those names
// make in the encoding, without the prefix (it stands before every one).
std::vector<ExportSymbol> ExportSymbols(const ExportNames& names, TableEncoding encoding);

// The first symbol that two of them would make, in any encoding, as a
// message naming both; empty when none. With owner given, only a clash of
// that owner's symbols counts.
std::string ExportSymbolClash(const ExportNames& names, std::string_view owner = {});

}  // namespace tavik
