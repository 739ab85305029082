/*
 * Cuts one line at a time off the front of a view, so the bytes must outlive the reader.
 */
#include "files/TextLine.h"

namespace tavik {

std::string TextLineReader::ReadTextLine() {
    const std::size_t end = rest_.find('\n');
    const std::string_view line = rest_.substr(0, end);
    // Without a line feed the rest is used up, which makes atEnd true.
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    std::string text;
    text.reserve(line.size());
    for (const char ch : line)
        if (ch != '\r') text += ch;
    return text;
}

}  // namespace tavik
