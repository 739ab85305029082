#pragma once
// The project file (.tavik), version 1: JSON text, UTF-8, LF line ends,
// members in a fixed order, indented by 2, one member or element a line,
// hexadecimal strings in upper case. The same project always gives the same
// bytes.

#include <cstddef>
#include <string>
#include <string_view>

#include "project/Project.h"

namespace tavik {

inline constexpr std::string_view kProjectFormatName = "tavik-project";
constexpr int kProjectFormatVersion = 1;
// Larger files are refused before they are read into memory.
constexpr std::size_t kMaxProjectFileSize = std::size_t(64) << 20;

// The whole file of a project that ProjectRefusal finds sound.
std::string ProjectFileBytes(const Project& project);

// What is wrong with a project, as the reader would say it ("maps[0].cells[3]:
// map cell 5 is metatile 9, and there are 4 metatiles"); empty when it can
// be written and read back.
std::string ProjectRefusal(const Project& project);

struct ProjectLoad {
    // Whether the project was replaced. When false, refusal names the path,
    // the member ("screens[2].cells[5]") and the reason, and the project is
    // untouched.
    bool loaded = false;
    std::string refusal;
};

// The one way a project file is loaded: reads it once (refused above
// kMaxProjectFileSize before reading), parses and checks all of it into a
// new project and only then replaces project.
ProjectLoad ReadProjectFile(const std::string& path, Project& project);

// What ReadProjectFile does with the bytes read from path (named in the
// messages); the fuzz target calls this directly.
ProjectLoad ReadProjectBytes(const std::string& path, std::string_view bytes, Project& project);

// Writes the project through the crash-safe writer; on failure returns false,
// sets *error to a message naming the path and the reason, and leaves the
// file as it was. A project ProjectRefusal refuses is not written.
bool WriteProjectFile(const std::string& path, const Project& project, std::string* error);

}  // namespace tavik
