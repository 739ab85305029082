#pragma once
// The shared line reader of the text files the program reads (font files,
// prototype.txt).

#include <string>
#include <string_view>

namespace tavik {

// Reads the lines of a file's bytes in turn.
class TextLineReader {
public:
    explicit TextLineReader(std::string_view bytes) : rest_(bytes) {}

    bool atEnd() const { return rest_.empty(); }

    // The next line: the bytes up to and including the next line feed, or to
    // the end, with every carriage return and line feed dropped. At the end,
    // an empty line.
    std::string ReadTextLine();

private:
    std::string_view rest_;
};

}  // namespace tavik
