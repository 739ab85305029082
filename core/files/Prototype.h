#pragma once
// The hidden "Prototype" button's file check: a list file ("prototype.txt" in
// the current folder) names a target file on its first line; the button shows
// while that target is 8000 to 32767 bytes long and holds "PROTOTYPE".

#include <string>

namespace tavik {

inline constexpr const char* kPrototypeListFile = "prototype.txt";
constexpr long kPrototypeMinBytes = 8000;
constexpr long kPrototypeMaxBytes = 32767;
inline constexpr const char* kPrototypeMarker = "PROTOTYPE";

// The start-up step: the first line of the list file, carriage returns
// dropped; empty when there is no such regular file or it is empty. An empty
// list file is deleted; nothing is created.
std::string ReadPrototypePath(const std::string& listFile = kPrototypeListFile);

// Whether path names a regular file of 8000 to 32767 bytes holding the
// upper-case marker at any offset, the last nine bytes included. Reads only;
// an empty path fails.
bool PrototypeCheck(const std::string& path);

}  // namespace tavik
