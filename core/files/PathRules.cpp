/*
 * Compares and composes names and paths as plain text, without asking the file system. FolderPart
 * keeps the closing separator and JoinPath adds one only where it is lacking, so the two fit
 * together.
 */
#include "files/PathRules.h"

#include <algorithm>

namespace tavik {

namespace {

// Bytes outside A to Z pass unchanged whatever the locale, so the bytes of non-ASCII letters must
// match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

}  // namespace

// The size test comes first: the unsigned subtraction would wrap for a suffix longer than text.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && EqualIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

// An empty part is found in any text, even an empty one.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at)
        if (EqualIgnoringCase(text.substr(at, part.size()), part)) return true;
    return false;
}

std::string WithExtension(std::string_view name, std::string_view extension) {
    std::string result(name);
    if (!EndsWithIgnoringCase(name, extension)) result += extension;
    return result;
}

std::string FolderPart(std::string_view path) {
    const std::size_t last = path.rfind(kFolderSeparator);
    if (last == std::string_view::npos) return {};
    return std::string(path.substr(0, last + 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string result(folder);
    if (!result.empty() && result.back() != kFolderSeparator) result += kFolderSeparator;
    result += name;
    return result;
}

bool IsPlainFileName(std::string_view name) { return name.find(kFolderSeparator) == std::string_view::npos; }

}  // namespace tavik
