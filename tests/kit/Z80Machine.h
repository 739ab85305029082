#pragma once
// An emulated ColecoVision or MSX for the tests: a Z80 (libz80ex), the
// machine's memory map and a TMS9918A model that records every port access
// with its time in T-states.
//
//   Z80Machine m(Machine::ColecoVision);
//   m.loadIntelHex("game.ihx");                 // or m.loadCartridge(bytes)
//   m.runCartridge(20'000'000);                 // from the header's start
//   m.vdp().vram[0x1800]; m.vdp().registers[1]; m.vdp().shortestAccessGap();
//
// A single routine: set registers, push its stack arguments, then call():
//   m.setReg(Reg::HL, src); m.setReg(Reg::DE, vram); m.push(n);
//   ASSERT_TRUE(m.call(symbols.at("_tavik_vram_copy")));
//
// Memory: ColecoVision ROM 0x8000-0xFFFF, 1 KB of RAM at 0x7000-0x73FF seen
// throughout 0x6000-0x7FFF, nothing elsewhere (reads give 0xFF, there is no
// console ROM); video chip on ports 0xA0-0xBF (even data, odd control).
// MSX: ROM 0x4000-0xBFFF, RAM 0xC000-0xFFFF, no BIOS; video chip on 0x98
// and 0x99. Writes to ROM are ignored and counted.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct _z80_cpu_context;

namespace tavik::z80 {

enum class Machine { ColecoVision, Msx };

// One access of the video chip's ports, at a T-state count of its machine.
struct VdpEvent {
    enum class Kind : std::uint8_t {
        DataWrite,     // data port written: a video RAM write
        DataRead,      // data port read: the read-ahead byte, and the next fetched
        AddressWrite,  // address set up for writing (second control byte, bit 6 set)
        AddressRead,   // address set up for reading: the chip fetches the byte
        Register,      // register written (second control byte, bit 7 set)
        Status,        // status read from the control port
    };
    Kind kind;
    std::uint64_t time;
    std::uint16_t address;  // video RAM address or register number
    std::uint8_t value;
};

// The TMS9918A as the CPU sees it through its two ports.
class Tms9918 {
public:
    std::array<std::uint8_t, 0x4000> vram{};
    std::array<std::uint8_t, 8> registers{};
    std::array<bool, 8> registerWritten{};
    std::vector<VdpEvent> events;

    void writeData(std::uint8_t value, std::uint64_t time);
    std::uint8_t readData(std::uint64_t time);
    void writeControl(std::uint8_t value, std::uint64_t time);
    std::uint8_t readStatus(std::uint64_t time);
    std::uint16_t address() const { return address_; }

    // The shortest time, in T-states, from a video RAM access or an address
    // set-up to the next video RAM access (data read or write, or the fetch
    // of a read set-up); nothing when no access has a predecessor.
    std::optional<std::uint64_t> shortestAccessGap() const;

private:
    bool secondByte_ = false;
    std::uint8_t firstByte_ = 0;
    std::uint16_t address_ = 0;
    std::uint8_t readAhead_ = 0;
};

enum class Reg { AF, BC, DE, HL, IX, IY, SP, PC, AFAlt };  // AFAlt: AF'

class Z80Machine {
public:
    // Where call() returns to; it never runs there.
    static constexpr std::uint16_t kReturnTrap = 0x0000;

    explicit Z80Machine(Machine machine = Machine::ColecoVision);
    ~Z80Machine();
    Z80Machine(const Z80Machine&) = delete;
    Z80Machine& operator=(const Z80Machine&) = delete;

    Machine machine() const { return machine_; }

    // The image at the cartridge address (0x8000, or 0x4000 on the MSX).
    void loadCartridge(std::span<const std::uint8_t> image);
    // The data records of an Intel hex file (sdcc's .ihx); false when it
    // cannot be read or a record is malformed.
    bool loadIntelHex(const std::string& path);
    // Stores a byte in ROM or RAM, for setting up a test.
    void poke(std::uint16_t address, std::uint8_t value);
    void poke(std::uint16_t address, std::span<const std::uint8_t> bytes);
    // A byte as the CPU reads it.
    std::uint8_t read(std::uint16_t address) const;
    int romWrites() const { return romWrites_; }

    std::uint16_t reg(Reg r) const;
    void setReg(Reg r, std::uint16_t value);
    void push(std::uint16_t value);     // a stack word, as PUSH does
    void pushByte(std::uint8_t value);  // one byte, as sdcc's push af / inc sp

    // Runs the routine at address as CALL would, returning to kReturnTrap;
    // true when it came back there within the budget of T-states.
    bool call(std::uint16_t address, std::uint64_t budget = 100'000'000);

    enum class Stop { Looping, Budget };
    // From the start address in the cartridge header, until the program
    // sits in a loop (jr $, jp $, or halt with interrupts off) or the budget
    // of T-states is spent.
    Stop runCartridge(std::uint64_t budget);
    std::uint16_t startAddress() const;

    std::uint64_t time() const { return time_; }
    Tms9918& vdp() { return vdp_; }
    const Tms9918& vdp() const { return vdp_; }
    // Writes to ports other than the video chip's: (port, value).
    const std::vector<std::pair<std::uint8_t, std::uint8_t>>& otherPortWrites() const { return otherWrites_; }

    // Callbacks of the CPU.
    std::uint8_t memRead(std::uint16_t address);
    void memWrite(std::uint16_t address, std::uint8_t value);
    std::uint8_t portRead(std::uint16_t port);
    void portWrite(std::uint16_t port, std::uint8_t value);

private:
    bool isRom(std::uint16_t address) const;
    // The RAM byte at address (the ColecoVision's 1 KB mirrored), or -1.
    int ramIndex(std::uint16_t address) const;
    bool looping() const;
    std::uint64_t now() const;
    int vdpPort(std::uint16_t port) const;  // 0 data, 1 control, -1 none
    void step();

    Machine machine_;
    _z80_cpu_context* cpu_;
    std::array<std::uint8_t, 0x10000> rom_{};
    std::array<std::uint8_t, 0x10000> ram_{};
    Tms9918 vdp_;
    std::uint64_t time_ = 0;
    int romWrites_ = 0;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> otherWrites_;
};

// The symbols of an sdcc link map (.map): name to address.
std::map<std::string, std::uint16_t> ReadLinkMap(const std::string& path);

}  // namespace tavik::z80
