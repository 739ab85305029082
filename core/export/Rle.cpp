#include "export/Rle.h"

#include <algorithm>

namespace tavik {
namespace {

constexpr std::uint16_t kEndByte = 0xFF;

class StreamWriter {
public:
    explicit StreamWriter(RleBuffers& buffers) : in_(buffers.RleInputBuffer), out_(buffers.RleOutputBuffer) {}

    std::uint16_t value(int index) const { return in_[std::size_t(index)] & 0xFF; }

    // Blocks of 2..127 copies: a rest of 1 never remains, so 127..129
    // copies go out as 125 and 2..4.
    void repeat(std::uint16_t x, int length) {
        while (length >= 130) {
            put(0xFE, x);
            length -= 127;
        }
        if (length >= 127) {
            put(0xFC, x);
            length -= 125;
        }
        put(std::uint16_t(length + 127), x);
    }

    // Blocks of up to 128 values, split the same way: 128..130 values go
    // out as 126 and 2..4.
    void literal(int from, int length) {
        while (length >= 131) {
            block(from, 128);
            from += 128;
            length -= 128;
        }
        if (length >= 128) {
            block(from, 126);
            from += 126;
            length -= 126;
        }
        if (length >= 1) block(from, length);
    }

    int end() {
        out_[std::size_t(m_++)] = kEndByte;
        return m_;
    }

private:
    void put(std::uint16_t control, std::uint16_t x) {
        out_[std::size_t(m_++)] = control;
        out_[std::size_t(m_++)] = x;
    }
    void block(int from, int length) {
        out_[std::size_t(m_++)] = std::uint16_t(length - 1);
        for (int i = from; i < from + length; ++i) out_[std::size_t(m_++)] = value(i);
    }

    const std::array<std::uint16_t, kRleBufferEntries>& in_;
    std::array<std::uint16_t, kRleBufferEntries>& out_;
    int m_ = 0;
};

}  // namespace

int EncodeRle(RleBuffers& buffers, int n) {
    n = std::clamp(n, 0, kRleMaxInput);
    StreamWriter stream(buffers);
    if (n == 0) return stream.end();

    enum class Run { None, Repeat, Literal };
    Run run = Run::None;
    int d = 0;  // first index of the open run
    for (int p = 1; p < n; ++p) {
        const std::uint16_t c = stream.value(p - 1);
        const std::uint16_t v = stream.value(p);
        if (run == Run::None) {
            d = p - 1;
            run = v == c ? Run::Repeat : Run::Literal;
        } else if (run == Run::Repeat && v != c) {
            stream.repeat(c, p - d);
            run = Run::None;  // v opens the next run at the next position
        } else if (run == Run::Literal && v == c) {
            // A pair closes the literal only before a third equal value, or
            // as the input's last two values; no look-ahead from n - 2.
            const bool third = p + 1 <= n - 2 && stream.value(p + 1) == v;
            if (third || p == n - 1) {
                stream.literal(d, p - 1 - d);
                run = Run::Repeat;
                d = p - 1;
            }
        }
    }
    switch (run) {
    case Run::Repeat: stream.repeat(stream.value(n - 1), n - d); break;
    case Run::Literal: stream.literal(d, n - d); break;
    case Run::None: stream.literal(n - 1, 1); break;
    }
    return stream.end();
}

}  // namespace tavik
