// The line reader on any bytes: it ends, every line is free of CR and LF,
// one line per LF (and one for a last line without it), and the lines joined
// give the bytes without their CRs and LFs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "files/TextLine.h"

using namespace tavik;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TextLineReader reader(bytes);
    std::string joined;
    std::size_t lines = 0;
    while (!reader.atEnd()) {
        FUZZ_CHECK(lines <= size);
        const std::string line = reader.ReadTextLine();
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        joined += line;
        ++lines;
    }
    FUZZ_CHECK(reader.ReadTextLine().empty() && reader.atEnd());

    std::string expected;
    std::size_t feeds = 0;
    for (const char ch : bytes) {
        if (ch == '\n') ++feeds;
        else if (ch != '\r') expected += ch;
    }
    FUZZ_CHECK(joined == expected);
    FUZZ_CHECK(lines == feeds + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0));
    return 0;
}
