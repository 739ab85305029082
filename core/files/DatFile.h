#pragma once
// The DAT graphics file: 436 text lines of exactly 81 bytes in the form of
// assembler data statements, holding one whole graphics set.

#include <string>
#include <string_view>

#include "model/GraphicsSet.h"

namespace tavik {

constexpr std::size_t kDatLineLength = 81;
constexpr std::size_t kDatFileSize = 35316;

// Value of hexadecimal text; any character outside "123456789ABCDEF" (after
// conversion to upper case) counts as digit 0.
int HexValue(std::string_view text);

// The file's bytes for a graphics set.
std::string DatFileBytes(const GraphicsSet& set);

// Reads the values of a DAT file's bytes into the set, by position; entries the
// bytes do not supply keep their values.
void ReadDatBytes(std::string_view bytes, GraphicsSet& set);

// The acceptance test: the first four bytes are "NAME". A file that cannot be
// read fails it.
bool IsDatFile(const std::string& path);
bool IsDatBytes(std::string_view bytes);

// File access. On failure they return false, set *error to a message naming
// the path and the system's reason, and leave the set (or the file) as it was.
bool WriteDatFile(const std::string& path, const GraphicsSet& set, std::string* error);
// Reads the whole file before it touches the set, so a read failure leaves the
// set unchanged.
bool ReadDatFile(const std::string& path, GraphicsSet& set, std::string* error);

}  // namespace tavik
