/*
 * Checks how TextLineReader cuts a block of bytes into lines, by reading each sample to its end
 * and comparing the list of lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/TextLine.h"

using namespace tavik;

namespace {

// Asks atEnd before each read, so empty input gives no lines, not one empty line. A final line
// feed likewise adds no extra line.
std::vector<std::string> Lines(std::string_view bytes) {
    TextLineReader reader(bytes);
    std::vector<std::string> lines;
    while (!reader.atEnd()) lines.push_back(reader.ReadTextLine());
    return lines;
}

}  // namespace

TEST(TextLineReader, SplitsAtLineFeedsAndDropsEveryCarriageReturn) {
    const struct { const char* name; std::string bytes; std::vector<std::string> lines; } cases[] = {
        {"CR LF ends", "a b\r\ncd\r\n", {"a b", "cd"}},
        {"LF alone", "a\nb\n", {"a", "b"}},
        {"no final line feed", "a\r\nlast", {"a", "last"}},
        {"no line feed at all", "whole\rcontent", {"wholecontent"}},
        {"carriage returns inside a line", "x\ry\r\r\nz", {"xy", "z"}},
        {"empty lines kept", "\n\r\n\nq", {"", "", "", "q"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.bytes), c.lines) << c.name;
    // Reading at the end gives an empty string, just as an empty line does, so only atEnd tells
    // them apart.
    TextLineReader reader("");
    EXPECT_EQ(reader.ReadTextLine(), "");
}
