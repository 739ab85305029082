#pragma once
// The C source of a graphics set for a ColecoVision game: byte arrays for the
// screen, the pattern and colour tables, the used sprites' patterns and a
// starting sprite attribute table, after "#include <coleco.h>". ASCII text
// with CR LF after every line, the last included.

#include <string>

#include "export/Rle.h"
#include "model/GraphicsSet.h"

namespace tavik {

struct CExportOptions {
    // The four tables as run-length streams (NAMERLE, PATTERNRLE, ...).
    bool rle = false;
    // The screen lines of the encoded screen; the plain screen is always whole.
    int startLine = 0;
    int endLine = kScreenRows - 1;
};

// The line range as the export takes it: a start outside 0..23 becomes 0, an
// end outside it 23, and a start after the end gives 0..23.
void CorrectLineRange(int& startLine, int& endLine);

// The file's text. The range is corrected first; buffers is where the
// encoded tables are built.
std::string CSourceText(const GraphicsSet& set, CExportOptions options, RleBuffers& buffers);

}  // namespace tavik
