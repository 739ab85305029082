// The kit's routines run on the emulated Z80: called from C built with sdcc's
// default convention, with --sdcccall 0, and on the MSX build, they leave
// video RAM holding exactly the tables, keep IX and IY, and never touch video
// RAM sooner than 29 T-states after the previous access.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "KitTables.h"
#include "KitTestSupport.h"
#include "VramDifferences.h"
#include "compress/Zx0.h"
#include "export/ExportTables.h"

using namespace tavik;
using namespace tavik::z80;

namespace {

constexpr std::uint16_t kStream = 0xA000;  // ROM in both machines
constexpr std::uint16_t kIx = 0x1357, kIy = 0x2468;

// The callers program of each kind, built once.
const KitImage& CallerImage(const Caller& caller) { return tavik::z80::CallerImage(caller, kCallersSource); }

Bytes Background() {
    Bytes vram(0x4000);
    for (std::size_t i = 0; i < vram.size(); ++i) vram[i] = std::uint8_t(0x5A ^ (i * 13) ^ (i >> 7));
    return vram;
}

class KitRun : public CallerRun {
public:
    explicit KitRun(const Caller& caller) : CallerRun(CallerImage(caller), caller.machine) {
        const Bytes background = Background();
        std::copy(background.begin(), background.end(), machine_.vdp().vram.begin());
    }

    // Calls the function with IX and IY set; they and SP must come back (the
    // ZX0 unpackers change AF').
    void call(const std::string& function) {
        ASSERT_EQ(image_.symbols.count(function), 1u) << function;
        ASSERT_TRUE(CallKeepingRegisters(machine_, image_.symbols.at(function), false)) << function << " did not return";
    }

    // Video RAM is the background with data at address.
    void expectVram(const Bytes& data, std::uint16_t address) {
        Bytes expected = Background();
        std::copy(data.begin(), data.end(), expected.begin() + address);
        EXPECT_EQ(test_support::VramDifferences(machine_.vdp().vram, expected), "");
    }
};

// ---- tables ----

struct Table {
    const char* name;
    Bytes bytes;
    std::uint16_t vram;
};

const std::vector<Table>& Tables() {
    static const std::vector<Table> tables = [] {
        std::vector<Table> t;
        t.push_back({"OneByte", {0x42}, 0x0001});
        t.push_back({"AllZero2K", Bytes(2048, 0x00), 0x2000});
        t.push_back({"AllFF2K", Bytes(2048, 0xFF), 0x0800});
        Bytes different(2048);
        for (std::size_t i = 0; i < different.size(); ++i) different[i] = std::uint8_t(i * 37);
        t.push_back({"NoEqualNeighbours2K", different, 0x3800});
        t.push_back({"Random2K", Random(2048, 1), 0x1234});
        t.push_back({"FewValues2K", Random(2048, 2, 3), 0x0100});
        // Runs of every length around the stream's limits (127 copies,
        // 128 literals), of 0xFF too, between single bytes.
        Bytes runs;
        for (int length : {1, 2, 3, 126, 127, 128, 129, 130, 254, 255, 256, 257, 300}) {
            runs.insert(runs.end(), std::size_t(length), std::uint8_t(length & 1 ? 0xFF : length));
            runs.push_back(0x11);
            runs.push_back(0xFF);
            runs.push_back(0x12);
        }
        t.push_back({"LongestRuns", runs, 0x0003});
        Bytes literalsFF;
        for (int i = 0; i < 400; ++i) literalsFF.push_back(i % 3 == 0 ? 0xFF : std::uint8_t(i));
        t.push_back({"FFAmongLiterals", literalsFF, 0x2001});
        // A screen: a title, blank lines, lines of text, a frame.
        Bytes screen(768, 0x20);
        for (int x = 0; x < 32; ++x) screen[std::size_t(x)] = screen[std::size_t(23 * 32 + x)] = 0x80;
        for (int y = 4; y < 20; y += 2)
            for (int x = 2; x < 30; ++x) screen[std::size_t(y * 32 + x)] = std::uint8_t('A' + (x * y) % 26);
        t.push_back({"Screen768", screen, 0x1800});
        // Repeats from far back: offsets over 128, 255, 2048.
        Bytes far = Random(300, 3);
        for (std::size_t distance : {128u, 129u, 256u, 1000u, 2049u, 3500u}) {
            far.resize(std::max(far.size(), distance) + 7, 0x33);
            for (int k = 0; k < 40; ++k) far.push_back(far[far.size() - distance]);
            Bytes noise = Random(20, unsigned(distance));
            far.insert(far.end(), noise.begin(), noise.end());
        }
        t.push_back({"FarRepeats", far, 0x0400});
        // Patterns that repeat with short periods, around the unpacker's
        // 32-byte buffer, each run long enough to wrap many times.
        Bytes periods;
        for (std::size_t period : {2u, 3u, 8u, 31u, 32u, 33u, 64u}) {
            const Bytes pattern = Random(period, unsigned(period) + 100);
            for (std::size_t i = 0; i < 200; ++i) periods.push_back(pattern[i % period]);
            periods.push_back(0x77);
        }
        t.push_back({"ShortPeriods", periods, 0x2100});
        return t;
    }();
    return tables;
}

Bytes RleStream(const Bytes& bytes) {
    RleBuffers buffers;
    return EncodedTable(bytes, TableEncoding::Rle, buffers);
}

const Bytes& Zx0Stream(const Table& table) {
    static std::map<std::string, Bytes> streams;
    auto it = streams.find(table.name);
    if (it == streams.end()) it = streams.emplace(table.name, EncodeZx0(table.bytes)).first;
    return it->second;
}

// A ZX0 stream written block by block, for the cases an optimal encoder
// seldom or never picks: each block is named by its kind, offset and length.
class Zx0Writer {
public:
    void literals(const Bytes& bytes) {
        if (!first_) bit(lastWasLiteral_ ? 1 : 0);  // after a copy: 0 = literals
        first_ = false;
        gamma(bytes.size());
        for (std::uint8_t b : bytes) out_.push_back(b);
        lastWasLiteral_ = true;
    }
    void copyLast(std::size_t length) {  // only right after literals
        bit(0);
        gamma(length);
        lastWasLiteral_ = false;
    }
    void copyNew(std::size_t offset, std::size_t length) {
        bit(1);
        const std::size_t h = (offset - 1) / 128 + 1;
        gamma(h, true);
        const std::size_t low = 127 - (offset - 1) % 128;
        const std::size_t byteAt = out_.size();
        out_.push_back(std::uint8_t(low << 1));
        // gamma(length - 1) with its first bit in the byte just written
        std::vector<int> bits = GammaBits(length - 1);
        out_[byteAt] |= std::uint8_t(bits[0]);
        for (std::size_t i = 1; i < bits.size(); ++i) bit(bits[i]);
        lastWasLiteral_ = false;
    }
    Bytes finish() {
        bit(1);
        gamma(256, true);
        return out_;
    }

private:
    static std::vector<int> GammaBits(std::size_t v) {
        int top = 0;
        while ((v >> (top + 1)) != 0) ++top;
        std::vector<int> bits;
        for (int i = top - 1; i >= 0; --i) bits.push_back(0), bits.push_back(int(v >> i) & 1);
        bits.push_back(1);
        return bits;
    }
    void gamma(std::size_t v, bool inverted = false) {
        const std::vector<int> bits = GammaBits(v);
        for (std::size_t i = 0; i < bits.size(); ++i) bit(inverted && i % 2 == 1 ? 1 - bits[i] : bits[i]);
    }
    void bit(int b) {
        if (mask_ == 0) {
            bitByte_ = out_.size();
            out_.push_back(0);
            mask_ = 0x80;
        }
        if (b) out_[bitByte_] |= mask_;
        mask_ >>= 1;
    }
    Bytes out_;
    std::size_t bitByte_ = 0;
    std::uint8_t mask_ = 0;
    bool first_ = true;
    bool lastWasLiteral_ = false;
};

struct EdgeStream {
    std::string name;
    Bytes stream;
};

// Streams around the unpacker's limits: its 32-byte buffer, the 256 bytes a
// window keeps, copies longer than 256, a repeated last offset, literal runs
// of 1 and 300, copies overlapping their own output.
const std::vector<EdgeStream>& EdgeStreams() {
    static const std::vector<EdgeStream> streams = [] {
        std::vector<EdgeStream> t;
        const Bytes noise = Random(600, 42);
        auto head = [&](Zx0Writer& w, std::size_t n) { w.literals(Bytes(noise.begin(), noise.begin() + std::ptrdiff_t(n))); };
        for (std::size_t offset : {1u, 2u, 31u, 32u, 33u, 255u, 256u, 257u, 300u})
            for (std::size_t length : {2u, 3u, 31u, 32u, 33u, 255u, 256u, 257u, 600u}) {
                Zx0Writer w;
                head(w, 300);
                w.copyNew(offset, length);
                w.literals({0x5A});
                w.copyLast(1);  // the same offset again
                w.literals({0xA5, 0x3C});
                w.copyLast(length);
                t.push_back({"offset " + std::to_string(offset) + " length " + std::to_string(length), w.finish()});
            }
        // Copies of 1 to 5 bytes, which the unpackers decode and move inline,
        // from offsets on each side of their length and of 128 (where the
        // offset's code grows), each length new and then again.
        for (std::size_t offset : {1u, 2u, 3u, 4u, 5u, 127u, 128u, 129u}) {
            Zx0Writer w;
            head(w, 200);
            for (std::size_t length = 2; length <= 5; ++length) {
                w.copyNew(offset, length);
                w.literals({std::uint8_t(length)});
                w.copyLast(length - 1);
                w.literals({std::uint8_t(length + 0x40)});
                w.copyLast(length);
                w.literals({std::uint8_t(length + 0x80)});
            }
            t.push_back({"short copies from offset " + std::to_string(offset), w.finish()});
        }
        Zx0Writer single;
        for (int i = 0; i < 40; ++i) {
            single.literals({std::uint8_t(i * 7)});
            single.copyNew(std::size_t(1 + i % 3), 2);
        }
        t.push_back({"literal runs of one byte", single.finish()});
        Zx0Writer longRun;
        head(longRun, 1);
        longRun.copyNew(1, 2);
        longRun.literals(Bytes(noise.begin(), noise.begin() + 300));
        longRun.copyNew(290, 290);
        t.push_back({"literal run of 300", longRun.finish()});
        return t;
    }();
    return streams;
}

// The two unpackers; the window's ring in the callers' RAM, on a page of its own.
struct Unzx0 {
    const char* function;
};
const Unzx0 kUnzx0[] = {{"_call_unzx0"}, {"_call_unzx0_window"}};
std::uint16_t Ring(const Caller& caller) { return caller.machine == Machine::ColecoVision ? 0x7100 : 0xC100; }

// The 256 bytes of RAM on each side of the ring, which an unpacker must leave
// alone: filled before the call, compared after it.
void FillAroundRing(Z80Machine& m, std::uint16_t ring) {
    for (int i = 0; i < 256; ++i) {
        m.poke(std::uint16_t(ring - 256 + i), std::uint8_t(i ^ 0xA5));
        m.poke(std::uint16_t(ring + 256 + i), std::uint8_t(i ^ 0x5A));
    }
}
void ExpectAroundRingKept(const Z80Machine& m, std::uint16_t ring) {
    int changed = 0;
    for (int i = 0; i < 256; ++i)
        changed += (m.read(std::uint16_t(ring - 256 + i)) != std::uint8_t(i ^ 0xA5)) +
                   (m.read(std::uint16_t(ring + 256 + i)) != std::uint8_t(i ^ 0x5A));
    EXPECT_EQ(changed, 0) << "RAM written outside the ring";
}

// ---- tests ----

class KitRoutines : public ::testing::TestWithParam<Caller> {};

// Catches a wrong register value or number, a register left out, and the
// latch left half-written by an earlier stray control byte.
TEST_P(KitRoutines, VdpInitSetsTheRegisters) {
    KitRun run(GetParam());
    ASSERT_TRUE(run.ok()) << run.log();
    run.machine().portWrite(GetParam().machine == Machine::ColecoVision ? 0xBF : 0x99, 0x12);  // stray first byte
    run.call("_call_init");
    const std::array<std::uint8_t, 8> expected{0x02, 0xC2, 0x06, 0x9F, 0x00, 0x36, 0x07, 0x01};
    EXPECT_EQ(run.machine().vdp().registers, expected);
    for (int r = 0; r < 8; ++r) EXPECT_TRUE(run.machine().vdp().registerWritten[std::size_t(r)]) << r;
}

// Catches counts off by one or by 256 (0, 256, 257 bytes) and a wrong start
// address or port.
TEST_P(KitRoutines, CopyWritesExactlyTheBytes) {
    const Bytes data = Random(2048, 7);
    for (const auto& [n, vram] : std::vector<std::pair<int, std::uint16_t>>{
             {0, 0x1000}, {1, 0x1FFF}, {255, 0x0001}, {256, 0x2000}, {257, 0x1800}, {768, 0x1800}, {2048, 0x3800}}) {
        SCOPED_TRACE(n);
        KitRun run(GetParam());
        ASSERT_TRUE(run.ok()) << run.log();
        run.machine().poke(kStream, data);
        SetParams(run.machine(), kStream, vram, std::uint16_t(n));
        run.call("_call_copy");
        run.expectVram(Bytes(data.begin(), data.begin() + n), vram);
    }
}

// Catches the same faults for the fill, and the value taken from the wrong
// stack byte.
TEST_P(KitRoutines, FillWritesExactlyTheValue) {
    for (const auto& [n, value] : std::vector<std::pair<int, std::uint8_t>>{{0, 0x00}, {1, 0xFF}, {256, 0x00}, {300, 0xA7}, {0x4000, 0x00}}) {
        SCOPED_TRACE(n);
        KitRun run(GetParam());
        ASSERT_TRUE(run.ok()) << run.log();
        const std::uint16_t vram = n == 0x4000 ? 0 : 0x1801;
        SetParams(run.machine(), 0, vram, std::uint16_t(n), value);
        run.call("_call_fill");
        run.expectVram(Bytes(std::size_t(n), value), vram);
    }
}

// Catches a control byte read as the wrong kind (0x7F, 0x80, 0xFE), a count
// off by one, 0xFF in a literal taken for the end, and a stream with nothing
// in it writing anything.
TEST_P(KitRoutines, UnrleGivesTheTables) {
    for (const Table& table : Tables()) {
        if (table.bytes.size() > std::size_t(kRleMaxInput)) continue;  // longer than any table
        SCOPED_TRACE(table.name);
        KitRun run(GetParam());
        ASSERT_TRUE(run.ok()) << run.log();
        run.machine().poke(kStream, RleStream(table.bytes));
        SetParams(run.machine(), kStream, table.vram);
        run.call("_call_unrle");
        run.expectVram(table.bytes, table.vram);
    }
    KitRun empty(GetParam());
    ASSERT_TRUE(empty.ok());
    empty.machine().poke(kStream, RleStream({}));
    SetParams(empty.machine(), kStream, 0x1800);
    empty.call("_call_unrle");
    empty.expectVram({}, 0);
    // A repeat of one (0x80), which the encoder never writes.
    KitRun one(GetParam());
    ASSERT_TRUE(one.ok());
    one.machine().poke(kStream, Bytes{0x80, 0x07, 0x00, 0x08, 0xFF});
    SetParams(one.machine(), kStream, 0x0010);
    one.call("_call_unrle");
    one.expectVram({0x07, 0x08}, 0x0010);
}

// Catches wrong bit order, gamma codes, offsets (their high part, the byte's
// low bit as the length's first bit), overlapping copies, the end marker,
// and copies read from the wrong place in video RAM.
TEST_P(KitRoutines, Unzx0GivesTheTables) {
    for (const Unzx0& routine : kUnzx0)
        for (const Table& table : Tables()) {
            SCOPED_TRACE(std::string(routine.function) + " " + table.name);
            KitRun run(GetParam());
            ASSERT_TRUE(run.ok()) << run.log();
            const Bytes& stream = Zx0Stream(table);
            ASSERT_FALSE(stream.empty());
            run.machine().poke(kStream, stream);
            SetParams(run.machine(), kStream, table.vram, Ring(GetParam()));
            run.call(routine.function);
            run.expectVram(table.bytes, table.vram);
        }
}

// The tables a game loads (pictures, fonts, screens), whole.
TEST_P(KitRoutines, Unzx0GivesTheGameTables) {
    for (const Unzx0& routine : kUnzx0)
        for (const GameTable& table : GameTables()) {
            SCOPED_TRACE(std::string(routine.function) + " " + table.name);
            KitRun run(GetParam());
            ASSERT_TRUE(run.ok()) << run.log();
            run.machine().poke(kStream, EncodeZx0(table.bytes));
            SetParams(run.machine(), kStream, 0x0000, Ring(GetParam()));
            run.call(routine.function);
            run.expectVram(table.bytes, 0x0000);
        }
}

// Catches chunks and repeated patterns cut at the wrong length (offsets and
// lengths around 32 and 256), a last offset not kept, a copy that reads
// bytes it has not written yet, and a ring pointer that leaves its page.
TEST_P(KitRoutines, Unzx0GivesTheEdgeStreams) {
    for (const Unzx0& routine : kUnzx0)
        for (const EdgeStream& edge : EdgeStreams()) {
            SCOPED_TRACE(std::string(routine.function) + " " + edge.name);
            const std::optional<Bytes> expected = DecodeZx0(edge.stream, 0x4000);
            ASSERT_TRUE(expected);
            KitRun run(GetParam());
            ASSERT_TRUE(run.ok()) << run.log();
            run.machine().poke(kStream, edge.stream);
            SetParams(run.machine(), kStream, 0x10FE, Ring(GetParam()));
            FillAroundRing(run.machine(), Ring(GetParam()));
            run.call(routine.function);
            run.expectVram(*expected, 0x10FE);
            ExpectAroundRingKept(run.machine(), Ring(GetParam()));
        }
}

INSTANTIATE_TEST_SUITE_P(Callers, KitRoutines, ::testing::ValuesIn(kCallers),
                         [](const ::testing::TestParamInfo<Caller>& info) { return std::string(info.param.label); });

// T-states per byte over the tables a game loads, from the emulated counts
// (deterministic, not timing): catches an unpacker that falls back to its
// slow paths (byte-by-byte copies, a fill or ring read not taken). The bounds
// are the figures measured when the routines were written, rounded up.
TEST(KitSpeed, Unzx0OverTheGameTables) {
    const struct {
        const char* function;
        double bound;
    } routines[] = {{"_call_unzx0", 70.5}, {"_call_unzx0_window", 61.0}};
    for (const auto& routine : routines) {
        SCOPED_TRACE(routine.function);
        std::uint64_t tStates = 0;
        std::size_t bytes = 0;
        for (const GameTable& table : GameTables()) {
            KitRun run(kCallers[0]);
            ASSERT_TRUE(run.ok()) << run.log();
            run.machine().poke(kStream, EncodeZx0(table.bytes));
            SetParams(run.machine(), kStream, 0x0000, Ring(kCallers[0]));
            const std::uint64_t start = run.machine().time();
            run.call(routine.function);
            tStates += run.machine().time() - start;
            bytes += table.bytes.size();
        }
        EXPECT_LE(double(tStates) / double(bytes), routine.bound);
    }
}

// The routines called straight with sdcc's registers: they take their stack
// arguments off the stack (or the caller's frame would be off after the
// call) and keep IX and IY. Catches a routine that leaves its arguments or
// takes too many.
TEST(KitRegisters, RoutinesTakeTheirArgumentsAsSdccPassesThem) {
    const Bytes data = Random(300, 9);
    const Bytes rle = RleStream(data);
    const Bytes zx0 = EncodeZx0(data);
    struct Case {
        const char* routine;
        int stackBytes;  // 2 = word n (or the ring), 3 = byte value then word n
        Bytes expected;
        std::uint16_t word = 200;
    };
    const Case cases[] = {
        {"_tavik_vram_copy", 2, Bytes(data.begin(), data.begin() + 200)},
        {"_tavik_vram_fill", 3, Bytes(200, 0xC3)},
        {"_tavik_vram_unrle", 0, data},
        {"_tavik_vram_unzx0", 0, data},
        {"_tavik_vram_unzx0_window", 2, data, 0x7100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        KitRun run(kCallers[0]);
        ASSERT_TRUE(run.ok()) << run.log();
        Z80Machine& m = run.machine();
        const std::string routine = c.routine;
        m.poke(kStream, routine == "_tavik_vram_unrle" ? rle : routine.starts_with("_tavik_vram_unzx0") ? zx0 : data);
        m.push(0xBEEF);  // the caller's frame
        const std::uint16_t frame = m.reg(Reg::SP);
        if (c.stackBytes >= 2) m.push(c.word);
        if (c.stackBytes == 3) m.pushByte(0xC3);
        m.setReg(Reg::HL, routine == "_tavik_vram_fill" ? 0x0200 : kStream);
        m.setReg(Reg::DE, 0x0200);
        m.setReg(Reg::IX, kIx);
        m.setReg(Reg::IY, kIy);
        ASSERT_TRUE(m.call(run.symbol(routine)));
        EXPECT_EQ(m.reg(Reg::SP), frame);
        EXPECT_EQ(m.reg(Reg::IX), kIx);
        EXPECT_EQ(m.reg(Reg::IY), kIy);
        EXPECT_EQ(m.read(m.reg(Reg::SP)), 0xEF);
        run.expectVram(c.expected, 0x0200);
    }
}

}  // namespace
