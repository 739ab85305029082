#pragma once
// The C source of a graphics set for a ColecoVision game: byte arrays for the
// screen, the pattern and colour tables, the used sprites' patterns and a
// starting sprite attribute table, after "#include <coleco.h>". ASCII text
// with CR LF after every line, the last included. A header declaring the
// same arrays may go with it.
//
// The editor's file leaves the sprite arrays out when no sprite is used. The
// forms a game build takes (IsGameForm) always hold every array and size
// name; with no sprite used the sprite patterns are sprite 0's 32 bytes and
// the attribute table is the one entry that ends the chip's sprite list
// (vertical position kSpriteListEnd), so that no sprite shows.
//
// A project's export holds the tables of a .dat of project.set without
// NAME (the sprite arrays by the same rules), then the screens, metatiles
// and maps (export/ProjectExport.h), each number a #define in the file and
// in the header. With no metatiles, METATILE_COUNT is 0 and there is no
// METATILES array (C has no empty array). The line range plays no part.

#include <string>
#include <string_view>

#include "export/ExportTables.h"
#include "export/ProjectExport.h"
#include "export/Rle.h"
#include "model/GraphicsSet.h"

namespace tavik {

struct CExportOptions {
    // The four tables as they stand, or each as one stream (NAMERLE, ...,
    // or NAMEZX0, ...).
    TableEncoding encoding = TableEncoding::Plain;
    // The screen lines of the encoded screen; the plain screen is always whole.
    int startLine = 0;
    int endLine = kScreenRows - 1;
    // Every declaration const, so that the compiler leaves the arrays in ROM.
    bool constant = false;
    // Stands before every array and size name; IsNamePrefix holds for it.
    std::string prefix{};
};

// Whether the export is in a game build's form: const, a prefix, or a header
// going with the file.
bool IsGameForm(const CExportOptions& options, bool withHeader);

// The line range as the export takes it: a start outside 0..23 becomes 0, an
// end outside it 23, and a start after the end gives 0..23.
void CorrectLineRange(int& startLine, int& endLine);

// The file's text, written without a header (CSourceAndHeaderText writes
// the two). The range is corrected first; buffers is where the run-length
// streams are built.
std::string CSourceText(const GraphicsSet& set, CExportOptions options, RleBuffers& buffers);

// The header of the same export: the banner, a guard made of
// headerFileName (HeaderGuard), "#include <coleco.h>", an extern
// declaration with its length for each array and for the sprite count, and a
// NAME_SIZE define for each array.
std::string CHeaderText(const GraphicsSet& set, CExportOptions options, std::string_view headerFileName,
                        RleBuffers& buffers);

// Both texts from one encoding of the tables, for a command that writes both.
struct CSourceAndHeader {
    std::string source;
    std::string header;
};
CSourceAndHeader CSourceAndHeaderText(const GraphicsSet& set, CExportOptions options, std::string_view headerFileName,
                                      RleBuffers& buffers);

// A project's export: the file alone, or the file and its header; refused
// as ProjectExportPartsOf refuses, with no text.
ProjectExportText CSourceText(const Project& project, CExportOptions options, const ProjectExportSelection& selection,
                              RleBuffers& buffers);
ProjectExportText CSourceAndHeaderText(const Project& project, CExportOptions options, const ProjectExportSelection& selection,
                                       std::string_view headerFileName, RleBuffers& buffers);

// The file name upper-cased, every character but a letter or a digit made
// "_", and "_" put before a leading digit: "title-1.h" gives "TITLE_1_H".
std::string HeaderGuard(std::string_view fileName);

}  // namespace tavik
