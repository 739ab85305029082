#pragma once
// Path rules of the chooser dialogs and document commands, on a file system
// with "/" as its folder separator.

#include <string>
#include <string_view>

namespace tavik {

constexpr char kFolderSeparator = '/';

// Whether text ends with suffix, compared without regard to (ASCII) case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);
// Whether text contains part anywhere, compared without regard to (ASCII) case.
bool ContainsIgnoringCase(std::string_view text, std::string_view part);

// The name box text with the extension (".dat", ".c", ...) appended unless its
// last characters already are that extension in any case: "level1" gives
// "level1.dat", "LEVEL1.DAT" stays.
std::string WithExtension(std::string_view name, std::string_view extension);

// The folder part of a stored path: everything up to and including its last
// "/" ("/games/level1.dat" gives "/games/"); empty when it holds no "/", in
// which case the caller starts in the current folder.
std::string FolderPart(std::string_view path);

// folder, "/" unless the folder already ends with one, and the name (the name
// alone for an empty folder).
std::string JoinPath(std::string_view folder, std::string_view name);

// A name box text names a file of the shown folder only when it holds no
// folder separator.
bool IsPlainFileName(std::string_view name);

}  // namespace tavik
