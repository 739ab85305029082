// The kit's routines run on the emulated Z80: called from C built with sdcc's
// default convention, with --sdcccall 0, and on the MSX build, they leave
// video RAM holding exactly the tables, keep IX and IY, and never touch video
// RAM sooner than 29 T-states after the previous access.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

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

    // Calls the function with IX, IY and AF' set; they and SP must come back.
    void call(const std::string& function) {
        ASSERT_EQ(image_.symbols.count(function), 1u) << function;
        ASSERT_TRUE(CallKeepingRegisters(machine_, image_.symbols.at(function))) << function << " did not return";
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

Bytes Random(std::size_t n, unsigned seed, int values = 256) {
    std::mt19937 rng(seed);
    Bytes bytes(n);
    for (auto& b : bytes) b = std::uint8_t(rng() % unsigned(values));
    return bytes;
}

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
    for (const Table& table : Tables()) {
        SCOPED_TRACE(table.name);
        KitRun run(GetParam());
        ASSERT_TRUE(run.ok()) << run.log();
        const Bytes& stream = Zx0Stream(table);
        ASSERT_FALSE(stream.empty());
        run.machine().poke(kStream, stream);
        SetParams(run.machine(), kStream, table.vram);
        run.call("_call_unzx0");
        run.expectVram(table.bytes, table.vram);
    }
}

INSTANTIATE_TEST_SUITE_P(Callers, KitRoutines, ::testing::ValuesIn(kCallers),
                         [](const ::testing::TestParamInfo<Caller>& info) { return std::string(info.param.label); });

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
        int stackBytes;  // 2 = word n, 3 = byte value then word n
        Bytes expected;
    };
    const Case cases[] = {
        {"_tavik_vram_copy", 2, Bytes(data.begin(), data.begin() + 200)},
        {"_tavik_vram_fill", 3, Bytes(200, 0xC3)},
        {"_tavik_vram_unrle", 0, data},
        {"_tavik_vram_unzx0", 0, data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        KitRun run(kCallers[0]);
        ASSERT_TRUE(run.ok()) << run.log();
        Z80Machine& m = run.machine();
        const std::string routine = c.routine;
        m.poke(kStream, routine == "_tavik_vram_unrle" ? rle : routine == "_tavik_vram_unzx0" ? zx0 : data);
        m.push(0xBEEF);  // the caller's frame
        const std::uint16_t frame = m.reg(Reg::SP);
        if (c.stackBytes >= 2) m.push(200);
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
