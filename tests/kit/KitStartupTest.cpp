// The kit's start-up files: the cartridge headers the consoles look for, the
// sound chip silenced, the stack, and sdcc's variables given their values
// before main, on a machine whose RAM starts out full of garbage.
#include <gtest/gtest.h>

#include "KitTestSupport.h"

using namespace tavik::z80;

namespace {

const char* kProgram = R"(#include <coleco.h>
byte counter;
byte spare[2];
byte greeting[] = {1, 2, 3, 4};
const byte fixed[] = {9, 8, 7};
void main(void) {
    counter++;
    greeting[0] += counter;
    tavik_vdp_init();
    tavik_vram_copy(greeting, 0x1000, 4);
    tavik_vram_copy(&counter, 0x1004, 1);
    tavik_vram_copy(fixed, 0x1005, 3);
    tavik_vram_copy(spare, 0x1008, 2);
}
)";

struct Startup {
    const char* label;
    Machine machine;
    std::uint16_t ramStart, ramEnd, stack;
    Bytes header;  // the image's first bytes, with the start address as 0x00 0x00
    std::vector<std::pair<std::uint8_t, std::uint8_t>> soundWrites;
};

void PrintTo(const Startup& s, std::ostream* out) { *out << s.label; }

class KitStartup : public ::testing::TestWithParam<Startup> {};

// Catches a header the console does not take (the title screen shown, or
// the game never started), unsafe vectors, a missing sound chip reset, a
// stack left where the machine had it, and variables that main finds other
// than the C source says (several zeroed bytes, not just the first).
TEST_P(KitStartup, StartsMainWithTheVariablesSet) {
    const Startup& s = GetParam();
    TempFolder folder;
    folder.write("game.c", kProgram);
    const KitImage image = BuildWithKit(folder.path(), s.machine, {"game.c"});
    ASSERT_TRUE(image.ok) << image.log;
    Z80Machine m(s.machine);
    ASSERT_TRUE(m.loadIntelHex(image.ihx));
    for (int a = s.ramStart; a <= s.ramEnd; ++a) m.poke(std::uint16_t(a), 0xA5);

    const std::uint16_t base = s.machine == Machine::ColecoVision ? 0x8000 : 0x4000;
    const std::uint16_t startAt = s.machine == Machine::ColecoVision ? 10 : 2;
    Bytes header;
    for (std::size_t i = 0; i < s.header.size(); ++i) header.push_back(m.read(std::uint16_t(base + i)));
    EXPECT_EQ(m.startAddress(), image.symbols.at("s__CODE"));
    header[startAt] = header[startAt + 1] = 0;
    EXPECT_EQ(header, s.header);

    m.setReg(Reg::SP, 0x0000);  // so that only the start-up's own stack passes
    ASSERT_EQ(m.runCartridge(1'000'000), Z80Machine::Stop::Looping);
    EXPECT_EQ(m.reg(Reg::SP), s.stack);
    EXPECT_EQ(m.otherPortWrites(), s.soundWrites);
    EXPECT_EQ(m.romWrites(), 0);
    const Bytes expected{2, 2, 3, 4, 1, 9, 8, 7, 0, 0};
    EXPECT_EQ(Bytes(m.vdp().vram.begin() + 0x1000, m.vdp().vram.begin() + 0x100A), expected);
    EXPECT_EQ(m.vdp().registers[1], 0xC2);
}

// The smallest areas the start-up clears and copies: exactly one byte of
// variables without a value (a one-byte count must not run round the whole
// address space), with and without one initialised byte after it. Catches a
// count that runs on past the variables, into the RAM after them or ROM.
TEST_P(KitStartup, SetsUpExactlyOneByteOfVariables) {
    struct Program {
        const char* variables;
        std::uint16_t zeroed, initialised;
        Bytes shown;  // what main finds: one, then seven when there is one
    };
    const Program programs[] = {
        {"byte one;\n", 1, 0, Bytes{0}},
        {"byte one;\nbyte seven = 7;\n", 1, 1, Bytes{0, 7}},
    };
    const Startup& s = GetParam();
    for (const Program& p : programs) {
        SCOPED_TRACE(p.variables);
        TempFolder folder;
        std::string source = std::string("#include <coleco.h>\n") + p.variables +
                             "void main(void) {\n    tavik_vdp_init();\n    tavik_vram_copy(&one, 0x1000, 1);\n";
        if (p.initialised) source += "    tavik_vram_copy(&seven, 0x1001, 1);\n";
        folder.write("game.c", source + "}\n");
        const KitImage image = BuildWithKit(folder.path(), s.machine, {"game.c"});
        ASSERT_TRUE(image.ok) << image.log;
        ASSERT_EQ(image.symbols.at("l__DATA"), p.zeroed);
        ASSERT_EQ(image.symbols.at("l__INITIALIZER"), p.initialised);
        Z80Machine m(s.machine);
        ASSERT_TRUE(m.loadIntelHex(image.ihx));
        for (int a = s.ramStart; a <= s.ramEnd; ++a) m.poke(std::uint16_t(a), 0xA5);

        ASSERT_EQ(m.runCartridge(1'000'000), Z80Machine::Stop::Looping);
        EXPECT_EQ(m.reg(Reg::SP), s.stack);
        EXPECT_EQ(m.romWrites(), 0);
        EXPECT_EQ(Bytes(m.vdp().vram.begin() + 0x1000, m.vdp().vram.begin() + 0x1000 + p.shown.size()), p.shown);
        const std::uint16_t after = std::uint16_t(s.ramStart + p.zeroed + p.initialised);
        for (std::uint16_t a = after; a < after + 64; ++a)
            EXPECT_EQ(m.read(a), 0xA5) << "RAM at 0x" << std::hex << a << " written";
    }
}

const Startup kStartups[] = {
    {"ColecoVision", Machine::ColecoVision, 0x7000, 0x73FF, 0x7400,
     Bytes{0x55, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    // header, start address
           0xC9, 0, 0, 0xC9, 0, 0, 0xC9, 0, 0,             // RST 08, 10, 18: ret
           0xC9, 0, 0, 0xC9, 0, 0, 0xC9, 0, 0,             // RST 20, 28, 30: ret
           0xFB, 0xED, 0x4D,                               // interrupt: ei, reti
           0xED, 0x45},                                    // NMI: retn
     {{0xFF, 0x9F}, {0xFF, 0xBF}, {0xFF, 0xDF}, {0xFF, 0xFF}}},
    {"Msx", Machine::Msx, 0xC000, 0xF37F, 0xF380, Bytes{0x41, 0x42, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {{0xA0, 7}, {0xA1, 0xBF}}},
};

INSTANTIATE_TEST_SUITE_P(Machines, KitStartup, ::testing::ValuesIn(kStartups),
                         [](const ::testing::TestParamInfo<Startup>& info) { return std::string(info.param.label); });

}  // namespace
