#pragma once
// The assembler source of a graphics set: labelled ".byte" blocks (NAME,
// PATTERN, COLOR and, when a sprite is used, SPATTERN and SATTRIB) ending
// with ".end". ASCII text with CR LF after every line, the last included.

#include <string>

#include "model/GraphicsSet.h"

namespace tavik {

std::string AsmSourceText(const GraphicsSet& set);

}  // namespace tavik
