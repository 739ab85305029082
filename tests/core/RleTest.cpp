// The run-length encoder: the worked example and the block-splitting edge
// cases byte for byte, and a decoder built from the stream table that must
// give back every input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../common/RleExpand.h"
#include "export/Rle.h"

using namespace tavik;

namespace {

using Bytes = std::vector<int>;

Bytes Hex(const std::string& text) {
    std::istringstream in(text);
    Bytes bytes;
    std::string item;
    while (in >> item) bytes.push_back(std::stoi(item, nullptr, 16));
    return bytes;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Same(int value, int count) { return Bytes(std::size_t(count), value); }

// count values without two equal neighbours: 0, 1, ..., 255, 0, ...
Bytes Distinct(int count, int from = 0) {
    Bytes bytes;
    for (int i = 0; i < count; ++i) bytes.push_back((from + i) & 0xFF);
    return bytes;
}

// The literal blocks of Distinct(sum of sizes): each size, then its values.
Bytes Literals(const std::vector<int>& sizes) {
    Bytes bytes;
    int from = 0;
    for (const int size : sizes) {
        bytes = bytes + Bytes{size - 1} + Distinct(size, from);
        from += size;
    }
    return bytes;
}

Bytes Encode(const Bytes& input) {
    RleBuffers buffers;
    // Stale entries after the input and in the output must play no part.
    buffers.RleInputBuffer.fill(0x1234);
    buffers.RleOutputBuffer.fill(0x5555);
    for (std::size_t i = 0; i < input.size(); ++i) buffers.RleInputBuffer[i] = std::uint16_t(input[i]);
    const int m = EncodeRle(buffers, int(input.size()));
    EXPECT_GE(m, 1);
    EXPECT_LE(m, kRleBufferEntries);
    return Bytes(buffers.RleOutputBuffer.begin(), buffers.RleOutputBuffer.begin() + std::clamp(m, 0, kRleBufferEntries));
}

std::optional<Bytes> Expand(const Bytes& stream) { return test_support::ExpandRle(stream); }

std::string Text(const Bytes& bytes) {
    std::ostringstream out;
    for (const int b : bytes) out << std::hex << std::uppercase << (b < 16 ? "0" : "") << b << ' ';
    return out.str();
}

}  // namespace

// Each case catches a rule of the scan or of the block cuts applied off by
// one: the look-ahead at n - 2, the final pair, the repeat of one never
// written, the 125/126 cuts of runs of 127..130.
TEST(Rle, EncodesTheScanAndBlockRules) {
    const struct {
        const char* name;
        Bytes input;
        Bytes stream;
    } cases[] = {
        {"worked example", Hex("00 00 00 00 00 18 3C 7E 7E 7E 3C 18 00 00"), Hex("84 00 01 18 3C 82 7E 01 3C 18 81 00 FF")},
        {"one value", Hex("05"), Hex("00 05 FF")},
        {"no values", {}, Hex("FF")},
        {"a pair", Hex("05 05"), Hex("81 05 FF")},
        {"two different", Hex("01 02"), Hex("01 01 02 FF")},
        {"last value after a closed repeat", Hex("01 01 02"), Hex("81 01 00 02 FF")},
        {"final pair closes the literal", Hex("01 02 02"), Hex("00 01 81 02 FF")},
        {"inner pair stays literal", Hex("01 02 02 03"), Hex("03 01 02 02 03 FF")},
        {"no look-ahead at n - 2", Hex("01 02 02 02"), Hex("01 01 02 81 02 FF")},
        {"inner triple repeats", Hex("01 02 02 02 03"), Hex("00 01 82 02 00 03 FF")},
        {"0xFF inside a literal", Hex("FF 00 FF"), Hex("02 FF 00 FF FF")},
        {"127 equal", Same(7, 127), Hex("FC 07 81 07 FF")},
        {"128 equal", Same(7, 128), Hex("FC 07 82 07 FF")},
        {"129 equal", Same(7, 129), Hex("FC 07 83 07 FF")},
        {"130 equal", Same(7, 130), Hex("FE 07 82 07 FF")},
        {"254 equal", Same(7, 254), Hex("FE 07 FC 07 81 07 FF")},
        {"768 equal", Same(0x20, 768), Hex("FE 20 FE 20 FE 20 FE 20 FE 20 FE 20 85 20 FF")},
        {"127 distinct", Distinct(127), Literals({127}) + Hex("FF")},
        {"128 distinct", Distinct(128), Literals({126, 2}) + Hex("FF")},
        {"129 distinct", Distinct(129), Literals({126, 3}) + Hex("FF")},
        {"130 distinct", Distinct(130), Literals({126, 4}) + Hex("FF")},
        {"131 distinct", Distinct(131), Literals({128, 3}) + Hex("FF")},
        {"2048 distinct", Distinct(2048),
         Literals({128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 126, 2}) + Hex("FF")},
        {"a literal, then a run cut into blocks", Distinct(3) + Same(9, 300),
         Literals({3}) + Hex("FE 09 FE 09 AD 09 FF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stream = Encode(c.input);
        EXPECT_EQ(Text(stream), Text(c.stream));
        EXPECT_EQ(Expand(stream), c.input);
    }
    EXPECT_EQ(Encode(Distinct(2048)).size(), std::size_t(kRleMaxStream));
}

// Catches an encoder that loses or reorders values on inputs no table above
// lists, writes a repeat of one, or outgrows its buffer: random bytes, then
// inputs made of runs of every length around the block limits.
TEST(Rle, EveryStreamExpandsToItsInput) {
    std::mt19937 random(20240611);
    const auto length = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 3000; ++round) {
        const int n = round % 10 == 0 ? kRleMaxInput : length(1, kRleMaxInput);
        Bytes input;
        const int style = round % 3;
        while (int(input.size()) < n) {
            if (style == 0) {
                input.push_back(length(0, 255));  // noise
            } else {
                // Runs of 1..3 and of lengths around 127..131, over few values
                // (style 2: just 0x00 and 0xFF) so that neighbours often match.
                const int run = length(0, 4) == 0 ? length(120, 260) : length(1, 3);
                const int value = style == 1 ? length(0, 3) : 0xFF * length(0, 1);
                input.insert(input.end(), std::size_t(run), value);
            }
        }
        input.resize(std::size_t(n));
        const Bytes stream = Encode(input);
        ASSERT_EQ(Expand(stream), input) << "round " << round << ", n " << n;
        ASSERT_LE(int(stream.size()), n + (n + 127) / 128 + 2) << "round " << round;
        if (n == kRleMaxInput) {
            ASSERT_LE(int(stream.size()), kRleMaxStream) << "round " << round;
        }
    }
}
