// The ZX0 codec: the worked stream byte for byte, round trips, the encoder's
// size against an exhaustive search over small inputs, its bytes against the
// earlier encoder's, and a decoder that refuses every malformed stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "Zx0ReferenceEncoder.h"
#include "compress/Zx0.h"
#include "export/ExportTables.h"
#include "fonts/BuiltInFonts.h"
#include "model/GraphicsSet.h"
#include "picture/PictureImport.h"

using namespace tavik;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A stream written by hand: runs of 0/1 are bits into bit bytes, [xx] is a
// whole byte, as the decoder meets them.
Bytes Stream(const std::string& text) {
    Bytes out;
    std::size_t bitByte = 0;
    int mask = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[') {
            out.push_back(std::uint8_t(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 3;
        } else if (c == '0' || c == '1') {
            if (mask == 0) {
                bitByte = out.size();
                out.push_back(0);
                mask = 0x80;
            }
            if (c == '1') out[bitByte] |= std::uint8_t(mask);
            mask >>= 1;
        }
    }
    return out;
}

const std::string kEnd = "1 0101010101010101 1";  // choosing bit, inverted gamma(256)

TEST(Zx0, WorkedExampleByteForByte) {
    const Bytes input{0x41, 0x41, 0x41, 0x41, 0x41, 0x42};
    const Bytes stream{0x82, 0x41, 0xD5, 0x42, 0x55, 0x60};
    EXPECT_EQ(EncodeZx0(input), stream);
    EXPECT_EQ(Stream("1 [41] 0 00001 0 1 [42] " + kEnd), stream);
    EXPECT_EQ(DecodeZx0(stream, 6), input);
}

TEST(Zx0, NoStreamForEmptyOrOversizedInput) {
    EXPECT_TRUE(EncodeZx0({}).empty());
    EXPECT_TRUE(EncodeZx0(Bytes(kZx0MaxInput + 1, 0)).empty());
}

// Every input comes back, and the decoder holds the stream to the limit.
TEST(Zx0, RoundTrips) {
    std::vector<Bytes> inputs{{0x00}, {0xFF}, Bytes(300, 7), Bytes(2048, 0xFF), Bytes(4096, 0)};
    Bytes all;
    for (int i = 0; i < 256; ++i) all.push_back(std::uint8_t(i));
    inputs.push_back(all);
    // Repeats far apart: a 1 KB block at the start and again near the end.
    std::mt19937 random(17);
    Bytes far(kZx0MaxInput);
    for (auto& b : far) b = std::uint8_t(random());
    std::copy(far.begin(), far.begin() + 1024, far.end() - 1100);
    inputs.push_back(far);
    for (int k = 0; k < 2000; ++k) {
        Bytes b;
        const std::size_t n = 1 + random() % (k % 10 == 0 ? 1500 : 120);
        const unsigned values = 1 + random() % (k % 3 == 0 ? 256 : 4);
        while (b.size() < n) {
            const std::size_t runLength = 1 + random() % (k % 2 ? 12 : 2);
            b.insert(b.end(), std::min(runLength, n - b.size()), std::uint8_t(random() % values));
        }
        inputs.push_back(b);
    }
    for (const Bytes& input : inputs) {
        const Bytes stream = EncodeZx0(input);
        ASSERT_EQ(DecodeZx0(stream, input.size()), input) << "length " << input.size();
        ASSERT_FALSE(DecodeZx0(stream, input.size() - 1).has_value());
    }
}

// The fewest bits over all block sequences, by a plain memoised search from
// each (position, last offset, last block) to the end.
class Exhaustive {
public:
    explicit Exhaustive(const Bytes& in) : in_(in), memo_(in.size() * (in.size() + 1) * 3, -1) {}
    int Bits() { return Rest(0, 1, kStart); }

private:
    enum { kStart, kAfterLiterals, kAfterCopy };
    static int Gamma(int v) {
        int bits = 1;
        while (v > 1) {
            bits += 2;
            v /= 2;
        }
        return bits;
    }
    bool Matches(int pos, int offset, int length) const {
        for (int k = 0; k < length; ++k)
            if (in_[std::size_t(pos + k)] != in_[std::size_t(pos + k - offset)]) return false;
        return true;
    }
    int Rest(int pos, int last, int kind) {
        const int n = int(in_.size());
        if (pos == n) return 18;
        int& memo = memo_[(std::size_t(pos) * (in_.size() + 1) + std::size_t(last)) * 3 + std::size_t(kind)];
        if (memo >= 0) return memo;
        int best = 1 << 20;
        if (kind != kAfterLiterals)
            for (int l = 1; pos + l <= n; ++l) best = std::min(best, (kind == kStart ? 0 : 1) + Gamma(l) + 8 * l + Rest(pos + l, last, kAfterLiterals));
        if (kind == kAfterLiterals && last <= pos)
            for (int l = 1; pos + l <= n && Matches(pos, last, l); ++l) best = std::min(best, 1 + Gamma(l) + Rest(pos + l, last, kAfterCopy));
        if (kind != kStart)
            for (int o = 1; o <= pos; ++o)
                for (int l = 2; pos + l <= n && Matches(pos, o, l); ++l)
                    // high part, the offset byte, the length code less its first bit (in that byte)
                    best = std::min(best, 1 + Gamma((o - 1) / 128 + 1) + 8 + Gamma(l - 1) - 1 + Rest(pos + l, o, kAfterCopy));
        memo = best;
        return best;
    }
    const Bytes& in_;
    std::vector<int> memo_;  // by position, last offset, last block
};

// The bits a stream uses: its bytes less the unused bits of its last bit
// byte, found by walking the codes (the stream is known to be valid), and
// the blocks met on the way.
int StreamBits(const Bytes& s, std::vector<zx0test::ReferenceBlock>* blocks = nullptr) {
    std::size_t pos = 0, bitByte = 0;
    int mask = 0, unused = 0;
    auto bit = [&] {
        if (mask == 0) {
            bitByte = pos++;
            mask = 0x80;
        }
        const int b = (s[bitByte] & mask) ? 1 : 0;
        mask >>= 1;
        unused = 0;
        for (int m = mask; m; m >>= 1) ++unused;
        return b;
    };
    auto gamma = [&](bool inverted, int first) {
        int v = 1;
        for (int b = first >= 0 ? first : bit(); b == 0; b = bit()) {
            const int digit = bit();
            v = v * 2 + (inverted ? 1 - digit : digit);
        }
        return v;
    };
    auto block = [&](char kind, int length, int offset) {
        if (blocks) blocks->push_back({kind, length, offset});
    };
    bool literals = true;
    for (;;) {
        if (literals) {
            const int length = gamma(false, -1);
            block('L', length, 0);
            pos += std::size_t(length);
            if (bit() == 0) {
                block('R', gamma(false, -1), 0);
                if (bit() == 0) continue;
            }
        }
        const int high = gamma(true, -1);
        if (high == 256) break;
        const int low = s[pos++];
        block('N', gamma(false, low & 1) + 1, high * 128 - (low >> 1));
        literals = bit() == 0;
    }
    return int(8 * s.size()) - unused;
}

TEST(Zx0, SizeIsTheExhaustiveMinimum) {
    std::vector<Bytes> inputs;
    for (int values = 2; values <= 3; ++values)
        for (int n = 1; n <= 7; ++n) {
            int count = 1;
            for (int k = 0; k < n; ++k) count *= values;
            for (int code = 0; code < count; ++code) {
                Bytes b;
                for (int k = 0, c = code; k < n; ++k, c /= values) b.push_back(std::uint8_t(0x40 + c % values));
                inputs.push_back(b);
            }
        }
    std::mt19937 random(5);
    for (int k = 0; k < 400; ++k) {
        Bytes b(8 + random() % 7);
        for (auto& v : b) v = std::uint8_t(random() % (2 + k % 3));
        inputs.push_back(b);
    }
    // Longer run-heavy inputs, where blocks grow long enough for the length
    // codes of competing starts to differ by many bits.
    for (int k = 0; k < 40; ++k) {
        Bytes b;
        const std::size_t n = 40 + random() % 50;
        while (b.size() < n) b.insert(b.end(), std::min<std::size_t>(1 + random() % 24, n - b.size()), std::uint8_t(random() % 3));
        inputs.push_back(b);
    }
    for (const Bytes& input : inputs) {
        const int bits = Exhaustive(input).Bits();
        const Bytes stream = EncodeZx0(input);
        ASSERT_EQ(StreamBits(stream), bits) << testing::PrintToString(input);
        ASSERT_EQ(stream.size(), std::size_t((bits + 7) / 8));
        ASSERT_EQ(DecodeZx0(stream, input.size()), input);
    }
}

Bytes Periodic(std::size_t size, const Bytes& period) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = period[i % period.size()];
    return out;
}

Bytes Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes out(size);
    for (auto& b : out) b = std::uint8_t(random());
    return out;
}

Bytes Text(std::size_t size) {
    const std::string words[] = {"the ", "knight ", "finds ", "a ", "castle ", "of ", "gold ", "and ", "dragon. ", "The "};
    std::mt19937 random(3);
    std::string text;
    while (text.size() < size) text += words[random() % std::size(words)];
    return Bytes(text.begin(), text.begin() + std::ptrdiff_t(size));
}

// The pattern, colour and name tables of a picture import: shading, a disc
// and grain.
std::vector<Bytes> PictureTables(int dither) {
    picture::RgbaImage image(picture::kScreenWidth, picture::kScreenHeight);
    std::mt19937 random(9);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const bool disc = (x - 170) * (x - 170) + (y - 70) * (y - 70) < 1600;
            const int grain = int(random() % 24);
            image.set(x, y, disc ? 230 : x / 2 + grain, disc ? 200 : 60 + y / 2 + grain, disc ? 40 : 180 - y / 3 + grain);
        }
    picture::ImportOptions options;
    options.dither = picture::Dither(dither);
    GraphicsSet set = NewGraphicsSet();
    picture::ImportPicture(image, options, set);
    return {PatternBytes(set), ColorBytes(set), ScreenBytes(set)};
}

std::uint64_t Fnv1a(const Bytes& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

// The encoder chooses the earlier encoder's blocks, so writes its bytes: on
// uniform and periodic input (every offset matching), noise, text, font and
// picture tables, inputs that change kind part way, and random mixtures of
// runs, repeats and noise.
TEST(Zx0, SameBlocksAsTheEarlierEncoder) {
    std::vector<Bytes> inputs{Bytes(2048, 0), Bytes(1000, 0xFF), Periodic(2048, {0xAA, 0x55}), Periodic(1500, {0x18, 0x3C, 0x7E}),
                              Periodic(2048, {0x3C, 0x66, 0x6E, 0x76, 0x66, 0x66, 0x3C, 0x00}), Noise(2048, 11), Text(2048)};
    for (int font = 0; font < kBuiltInFonts; font += 5) {
        GraphicsSet set = NewGraphicsSet();
        LoadBuiltInFont(set, font);
        inputs.push_back(PatternBytes(set));
    }
    for (int dither = 0; dither < 3; dither += 2)
        for (const Bytes& table : PictureTables(dither)) inputs.push_back(table);
    // Kinds one after another: a run, a pattern, noise, the pattern again.
    Bytes mixed(700, 0);
    for (const Bytes& part : {Periodic(300, {1, 2, 3}), Noise(200, 4), Periodic(300, {1, 2, 3}), Bytes(250, 0), Periodic(200, {9, 9, 9, 8})})
        mixed.insert(mixed.end(), part.begin(), part.end());
    inputs.push_back(mixed);
    // Literals starting one byte before the bytes begin to match at an offset
    // (a run, then a byte that ends it), and runs at an offset that end just
    // after a copy state too dear to start literals.
    inputs.push_back({0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
    inputs.push_back({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 2, 0, 2, 2, 2, 2, 4, 3, 3, 3, 3, 3, 2, 2, 2});
    std::mt19937 random(23);
    for (int k = 0; k < 300; ++k) {
        Bytes b;
        const std::size_t n = 1 + random() % (k % 10 == 0 ? 1200 : 160);
        const unsigned values = 1 + random() % (k % 3 == 0 ? 256 : 4);
        while (b.size() < n) {
            const unsigned pick = random() % 8;
            if (pick < 5 || b.size() < 4) {
                b.insert(b.end(), 1 + random() % (k % 2 ? 12 : 3), std::uint8_t(random() % values));
            } else {
                // A copy of earlier bytes, near or far.
                const std::size_t from = random() % b.size(), length = 1 + random() % std::min<std::size_t>(40, b.size() - from);
                for (std::size_t j = 0; j < length; ++j) b.push_back(b[from + j]);
            }
        }
        b.resize(n);
        inputs.push_back(b);
    }
    for (const Bytes& input : inputs) {
        const Bytes stream = EncodeZx0(input);
        std::vector<zx0test::ReferenceBlock> blocks;
        StreamBits(stream, &blocks);
        ASSERT_TRUE(blocks == zx0test::ReferenceEncodeZx0(input)) << "length " << input.size() << ", first bytes " << testing::PrintToString(Bytes(input.begin(), input.begin() + std::ptrdiff_t(std::min<std::size_t>(input.size(), 16))));
        ASSERT_EQ(DecodeZx0(stream, input.size()), input);
    }
}

// At the encoder's limit the earlier encoder takes seconds, so its streams are
// kept here by size and hash.
TEST(Zx0, SameBytesAsTheEarlierEncoderAt16K) {
    Bytes far = Noise(kZx0MaxInput, 17);
    std::copy(far.begin(), far.begin() + 3000, far.end() - 3100);
    const std::vector<std::tuple<const char*, Bytes, std::size_t, std::uint64_t>> cases{
        {"zeros", Bytes(kZx0MaxInput, 0), 7, 0x5bd08262471e2ed6ull},
        {"text", Text(kZx0MaxInput), 3023, 0x242369a0953251e7ull},
        {"noise with a far repeat", far, 13397, 0xdcef4245d26be356ull},
    };
    for (const auto& [name, input, size, hash] : cases) {
        const Bytes stream = EncodeZx0(input);
        EXPECT_EQ(stream.size(), size) << name;
        EXPECT_EQ(Fnv1a(stream), hash) << name;
        EXPECT_EQ(DecodeZx0(stream, input.size()), input) << name;
    }
}

// Malformed streams give nothing, never a read or write out of bounds.
TEST(Zx0, DecoderRefusesMalformedStreams) {
    // One literal, then a new-offset copy of two bytes at offset 1 (B = FF) or
    // offset 2 (B = FD), before the start of the output.
    const Bytes good = Stream("1 [41] 1 1 [FF] " + kEnd);
    EXPECT_EQ(DecodeZx0(good, 16), (Bytes{0x41, 0x41, 0x41}));
    const Bytes valid = EncodeZx0(Bytes{1, 2, 3, 1, 2, 3, 1, 2, 3, 9, 9, 9, 9});
    Bytes trailing = valid;
    trailing.push_back(0);
    const std::vector<std::pair<const char*, Bytes>> cases{
        {"empty stream", {}},
        {"offset beyond the output", Stream("1 [41] 1 1 [FD] " + kEnd)},
        {"byte after the end", trailing},
        {"high part past 256", Stream("1 [41] 1 0101010101010101 01 1")},
    };
    for (const auto& [name, stream] : cases) EXPECT_FALSE(DecodeZx0(stream, 1 << 16).has_value()) << name;
    for (std::size_t cut = 0; cut < valid.size(); ++cut)
        EXPECT_FALSE(DecodeZx0(std::span(valid).first(cut), 1 << 16).has_value()) << "cut at " << cut;
    // A long run claimed by a short stream stops at the limit.
    const Bytes run = EncodeZx0(Bytes(5000, 0));
    EXPECT_FALSE(DecodeZx0(run, 4999).has_value());
    EXPECT_EQ(DecodeZx0(run, 5000)->size(), 5000u);
}

}  // namespace
