// The emulated machine the kit tests trust: if the video chip model or the
// memory map were wrong, a faulty routine could pass on it.
#include <gtest/gtest.h>

#include "Z80Machine.h"

using namespace tavik::z80;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Catches a model that reads without the chip's read-ahead byte (a read
// set-up fetches at once, each read returns the fetched byte and fetches
// the next), or that forgets the latch reset of a status read.
TEST(Tms9918Model, PortsBehaveAsTheChip) {
    Tms9918 vdp;
    vdp.writeControl(0x00, 0);
    vdp.writeControl(0x40 | 0x12, 0);  // write 0x1200
    for (std::uint8_t v : {0x11, 0x22, 0x33}) vdp.writeData(v, 0);
    EXPECT_EQ(vdp.vram[0x1200], 0x11);
    EXPECT_EQ(vdp.vram[0x1202], 0x33);

    vdp.writeControl(0x01, 0);
    vdp.writeControl(0x12, 0);  // read 0x1201
    vdp.vram[0x1201] = 0x99;    // too late: already fetched
    EXPECT_EQ(vdp.readData(0), 0x22);
    EXPECT_EQ(vdp.readData(0), 0x33);

    vdp.writeControl(0x55, 0);  // a stray first byte
    vdp.readStatus(0);
    vdp.writeControl(0xC2, 0);
    vdp.writeControl(0x81, 0);  // register 1
    EXPECT_EQ(vdp.registers[1], 0xC2);
    EXPECT_TRUE(vdp.registerWritten[1]);
    EXPECT_FALSE(vdp.registerWritten[0]);
}

// Catches a gap measured from the wrong event: register writes and status
// reads do not count, address set-ups count as a start, a read set-up is an
// access of its own.
TEST(Tms9918Model, ShortestGapCountsAccessesAndSetUps) {
    Tms9918 vdp;
    vdp.writeControl(0x00, 0);
    vdp.writeControl(0x40, 100);  // write set-up at 100
    vdp.writeData(1, 140);        // 40
    vdp.writeControl(0x01, 150);
    vdp.writeControl(0x87, 160);  // a register: not counted
    vdp.writeData(2, 175);        // 35 after the data write
    vdp.writeControl(0x00, 180);
    vdp.writeControl(0x00, 206);  // read set-up: 31 after the write
    EXPECT_EQ(vdp.shortestAccessGap(), 31u);
    vdp.readData(235);  // 29
    EXPECT_EQ(vdp.shortestAccessGap(), 29u);
    vdp.writeControl(0x00, 240);
    vdp.writeControl(0x40, 250);
    vdp.writeData(3, 260);  // 10 after a write set-up
    EXPECT_EQ(vdp.shortestAccessGap(), 10u);
}

// Catches a ColecoVision memory map where RAM is not mirrored, ROM can be
// written, or open addresses read other than 0xFF.
TEST(Z80MachineMemory, ColecoVisionMap) {
    Z80Machine m(Machine::ColecoVision);
    m.memWrite(0x6005, 0x42);
    EXPECT_EQ(m.read(0x7005), 0x42);
    EXPECT_EQ(m.read(0x7C05), 0x42);
    m.poke(0x8000, 0x55);
    m.memWrite(0x8000, 0x00);
    EXPECT_EQ(m.read(0x8000), 0x55);
    EXPECT_EQ(m.romWrites(), 1);
    EXPECT_EQ(m.read(0x0000), 0xFF);
    EXPECT_EQ(m.read(0x5FFF), 0xFF);
}

// Catches T-states not counted, port decoding off, and a run that does not
// stop at the final loop: two out (0xBE), a are 11 T-states apart, and the
// run ends at jr $ before running it.
TEST(Z80MachineRun, CartridgeRunsToItsLoopWithTimedPortWrites) {
    Z80Machine m(Machine::ColecoVision);
    const Bytes image = {0x55, 0xAA, 0, 0, 0, 0, 0, 0, 0, 0, 0x0C, 0x80,  // start 0x800C
                         0x3E, 0x07,                                       // ld a, 7
                         0xD3, 0xBE,                                       // out (0xBE), a
                         0xD3, 0xBE,                                       // out (0xBE), a
                         0xD3, 0xFF,                                       // out (0xFF), a
                         0x18, 0xFE};                                      // jr $
    m.loadCartridge(image);
    ASSERT_EQ(m.runCartridge(1000), Z80Machine::Stop::Looping);
    EXPECT_EQ(m.reg(Reg::PC), 0x8014);
    ASSERT_EQ(m.vdp().events.size(), 2u);
    EXPECT_EQ(m.vdp().events[1].time - m.vdp().events[0].time, 11u);
    EXPECT_EQ(m.vdp().vram[0], 7);
    EXPECT_EQ(m.otherPortWrites(), (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{0xFF, 7}}));
    EXPECT_EQ(m.time(), 7u + 11 + 11 + 11);
}

}  // namespace
