/*
 * Runs Z80 programs on an emulated ColecoVision or MSX memory and port map, with a model of the
 * video chip that logs each access and its time. A cartridge or Intel HEX image is poked into ROM,
 * then runCartridge or call steps the z80ex CPU, whose callbacks come back into the machine for
 * memory and ports. Video ports lead to the chip model, and other port writes go into a list.
 * time_ grows across runs and stamps the chip's events, so gaps between accesses can be measured
 * afterwards.
 */
#include "Z80Machine.h"

#include <z80ex/z80ex.h>

#include <fstream>
#include <regex>

namespace tavik::z80 {

// ---- video chip ----

void Tms9918::writeData(std::uint8_t value, std::uint64_t time) {
    events.push_back({VdpEvent::Kind::DataWrite, time, address_, value});
    vram[address_] = value;
    readAhead_ = value;  // the chip keeps the written byte in its read-ahead latch
    address_ = (address_ + 1) & 0x3FFF;
    secondByte_ = false;
}

// Returns the byte fetched earlier, then fetches the next one. After a read address of 0x1000 is
// set, the first read gives the byte at 0x1000 and the latch already holds the one at 0x1001.
std::uint8_t Tms9918::readData(std::uint64_t time) {
    const std::uint8_t value = readAhead_;
    events.push_back({VdpEvent::Kind::DataRead, time, address_, value});
    readAhead_ = vram[address_];
    address_ = (address_ + 1) & 0x3FFF;
    secondByte_ = false;
    return value;
}

// Control bytes come in pairs, and the second decides their meaning. 0xC2 then 0x81 puts 0xC2 in
// register 1; 0x00 then 0x50 sets address 0x1000 for writing.
void Tms9918::writeControl(std::uint8_t value, std::uint64_t time) {
    if (!secondByte_) {
        firstByte_ = value;
        secondByte_ = true;
        return;
    }
    secondByte_ = false;
    if (value & 0x80) {
        const int r = value & 7;
        registers[r] = firstByte_;
        registerWritten[r] = true;
        events.push_back({VdpEvent::Kind::Register, time, std::uint16_t(r), firstByte_});
        return;
    }
    address_ = std::uint16_t(((value & 0x3F) << 8) | firstByte_);
    if (value & 0x40) {
        events.push_back({VdpEvent::Kind::AddressWrite, time, address_, 0});
    } else {
        events.push_back({VdpEvent::Kind::AddressRead, time, address_, 0});
        // Setting a read address fetches a byte at once, which is why shortestAccessGap counts it
        // as a video RAM access.
        readAhead_ = vram[address_];
        address_ = (address_ + 1) & 0x3FFF;
    }
}

std::uint8_t Tms9918::readStatus(std::uint64_t time) {
    events.push_back({VdpEvent::Kind::Status, time, 0, 0});
    // Reading the status drops a half-sent control pair, so the next control byte counts as a
    // first one.
    secondByte_ = false;
    return 0;
}

// Setting a write address starts a gap but does not end one, since it touches no video RAM. With
// that at time 100 and data writes at 130 and 159, the gaps are 30 and 29, and the result is 29.
// Empty when no access follows another event that counts.
std::optional<std::uint64_t> Tms9918::shortestAccessGap() const {
    using K = VdpEvent::Kind;
    std::optional<std::uint64_t> shortest;
    std::optional<std::uint64_t> last;
    for (const VdpEvent& e : events) {
        const bool access = e.kind == K::DataWrite || e.kind == K::DataRead || e.kind == K::AddressRead;
        if (access && last && (!shortest || e.time - *last < *shortest)) shortest = e.time - *last;
        if (access || e.kind == K::AddressWrite) last = e.time;
    }
    return shortest;
}

// ---- machine ----

namespace {

Z80EX_BYTE MemRead(Z80EX_CONTEXT*, Z80EX_WORD addr, int, void* user) { return static_cast<Z80Machine*>(user)->memRead(addr); }
void MemWrite(Z80EX_CONTEXT*, Z80EX_WORD addr, Z80EX_BYTE value, void* user) {
    static_cast<Z80Machine*>(user)->memWrite(addr, value);
}
Z80EX_BYTE PortRead(Z80EX_CONTEXT*, Z80EX_WORD port, void* user) { return static_cast<Z80Machine*>(user)->portRead(port); }
void PortWrite(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* user) {
    static_cast<Z80Machine*>(user)->portWrite(port, value);
}
Z80EX_BYTE IntRead(Z80EX_CONTEXT*, void*) { return 0xFF; }

Z80_REG_T ToZ80ex(Reg r) {
    switch (r) {
    case Reg::AF: return regAF;
    case Reg::BC: return regBC;
    case Reg::DE: return regDE;
    case Reg::HL: return regHL;
    case Reg::IX: return regIX;
    case Reg::IY: return regIY;
    case Reg::SP: return regSP;
    case Reg::PC: return regPC;
    case Reg::AFAlt: return regAF_;
    }
    return regPC;
}

}  // namespace

// The CPU keeps this pointer for its callbacks, so the object must stay where it was built.
Z80Machine::Z80Machine(Machine machine)
    : machine_(machine), cpu_(z80ex_create(MemRead, this, MemWrite, this, PortRead, this, PortWrite, this, IntRead, this)) {
    rom_.fill(0xFF);
    z80ex_reset(cpu_);
    // One past the RAM the stack may use: a push decrements first, so the first byte lands at
    // 0x73FF or 0xF37F.
    setReg(Reg::SP, machine == Machine::ColecoVision ? 0x7400 : 0xF380);
}

Z80Machine::~Z80Machine() { z80ex_destroy(cpu_); }

bool Z80Machine::isRom(std::uint16_t address) const {
    return machine_ == Machine::ColecoVision ? address >= 0x8000 : address >= 0x4000 && address < 0xC000;
}

// The ColecoVision's 1 KB repeats through 0x6000 to 0x7FFF, and each copy maps to 0x7000 to
// 0x73FF: 0x6123 gives 0x7123. Returns -1 outside RAM.
int Z80Machine::ramIndex(std::uint16_t address) const {
    if (machine_ == Machine::ColecoVision)
        return address >= 0x6000 && address < 0x8000 ? 0x7000 | (address & 0x3FF) : -1;
    return address >= 0xC000 ? address : -1;
}

std::uint8_t Z80Machine::read(std::uint16_t address) const {
    if (isRom(address)) return rom_[address];
    const int i = ramIndex(address);
    return i < 0 ? 0xFF : ram_[std::size_t(i)];
}

// Unlike memWrite, this can change ROM and is not counted in romWrites_; addresses with neither
// ROM nor RAM are ignored.
void Z80Machine::poke(std::uint16_t address, std::uint8_t value) {
    if (isRom(address)) {
        rom_[address] = value;
    } else if (const int i = ramIndex(address); i >= 0) {
        ram_[std::size_t(i)] = value;
    }
}

void Z80Machine::poke(std::uint16_t address, std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) poke(address++, b);
}

void Z80Machine::loadCartridge(std::span<const std::uint8_t> image) {
    poke(machine_ == Machine::ColecoVision ? 0x8000 : 0x4000, image);
}

bool Z80Machine::loadIntelHex(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    auto hex = [&](std::size_t at) { return std::stoi(line.substr(at, 2), nullptr, 16); };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // The shortest record is 11 characters: the colon, then two digits each for count, type
        // and checksum and four for the address.
        if (line[0] != ':' || line.size() < 11) return false;
        const int count = hex(1), address = (hex(3) << 8) | hex(5), type = hex(7);
        if (line.size() < std::size_t(11 + 2 * count)) return false;
        int sum = 0;
        // Covers the data and five more bytes: count, two of address, type and checksum. A good
        // record sums to 0 modulo 256, as :00000001FF does with 1 + 255.
        for (int i = 0; i < count + 5; ++i) sum += hex(1 + 2 * i);
        if (sum % 256 != 0) return false;
        if (type == 1) return true;
        if (type != 0) continue;
        for (int i = 0; i < count; ++i) poke(std::uint16_t(address + i), std::uint8_t(hex(9 + 2 * i)));
    }
    return true;
}

std::uint8_t Z80Machine::memRead(std::uint16_t address) { return read(address); }

void Z80Machine::memWrite(std::uint16_t address, std::uint8_t value) {
    if (const int i = ramIndex(address); i >= 0) {
        ram_[std::size_t(i)] = value;
    } else {
        // Counts every write outside RAM, including those to addresses that hold no ROM.
        ++romWrites_;
    }
}

int Z80Machine::vdpPort(std::uint16_t port) const {
    const int p = port & 0xFF;
    // The ColecoVision decodes only the top three bits and bit 0, so 0xBE is the data port and
    // 0xBF the control port.
    if (machine_ == Machine::ColecoVision) return (p & 0xE0) == 0xA0 ? (p & 1) : -1;
    return p == 0x98 ? 0 : p == 0x99 ? 1 : -1;
}

// time_ moves on only after a step, so the T-states already spent inside the current opcode are
// added.
std::uint64_t Z80Machine::now() const { return time_ + std::uint64_t(z80ex_op_tstate(cpu_)); }

std::uint8_t Z80Machine::portRead(std::uint16_t port) {
    switch (vdpPort(port)) {
    case 0: return vdp_.readData(now());
    case 1: return vdp_.readStatus(now());
    default: return 0xFF;
    }
}

void Z80Machine::portWrite(std::uint16_t port, std::uint8_t value) {
    switch (vdpPort(port)) {
    case 0: vdp_.writeData(value, now()); break;
    case 1: vdp_.writeControl(value, now()); break;
    default: otherWrites_.emplace_back(std::uint8_t(port), value); break;
    }
}

std::uint16_t Z80Machine::reg(Reg r) const { return z80ex_get_reg(cpu_, ToZ80ex(r)); }
void Z80Machine::setReg(Reg r, std::uint16_t value) { z80ex_set_reg(cpu_, ToZ80ex(r), value); }

void Z80Machine::push(std::uint16_t value) {
    // High byte first, so that the low byte ends at the lower address, where ret expects it.
    pushByte(std::uint8_t(value >> 8));
    pushByte(std::uint8_t(value));
}

void Z80Machine::pushByte(std::uint8_t value) {
    const std::uint16_t sp = std::uint16_t(reg(Reg::SP) - 1);
    setReg(Reg::SP, sp);
    poke(sp, value);
}

void Z80Machine::step() { time_ += std::uint64_t(z80ex_step(cpu_)); }

bool Z80Machine::call(std::uint16_t address, std::uint64_t budget) {
    push(kReturnTrap);
    setReg(Reg::PC, address);
    const std::uint64_t end = time_ + budget;
    while (time_ < end) {
        step();
        // z80ex steps over a prefix separately; type 0 means a whole instruction has finished. On
        // a timeout the registers and stack stay as they were at that moment.
        if (z80ex_last_op_type(cpu_) == 0 && reg(Reg::PC) == kReturnTrap) return true;
    }
    return false;
}

std::uint16_t Z80Machine::startAddress() const {
    const std::uint16_t at = machine_ == Machine::ColecoVision ? 0x800A : 0x4002;
    return std::uint16_t(read(at) | (read(at + 1) << 8));
}

// Recognises a program that can go no further: a jump to itself, or a halt with interrupts off.
bool Z80Machine::looping() const {
    const std::uint16_t pc = reg(Reg::PC);
    const std::uint8_t op = read(pc);
    if (op == 0x18 && read(pc + 1) == 0xFE) return true;                         // jr $
    if (op == 0xC3 && (read(pc + 1) | (read(pc + 2) << 8)) == pc) return true;  // jp $
    return z80ex_doing_halt(cpu_) && !z80ex_get_reg(cpu_, regIFF1);
}

Z80Machine::Stop Z80Machine::runCartridge(std::uint64_t budget) {
    setReg(Reg::PC, startAddress());
    const std::uint64_t end = time_ + budget;
    while (time_ < end) {
        // Between a prefix and its opcode, PC could seem to be at a loop: in CB 18 FE, the bytes
        // after CB look like jr $. The test comes before the step, so a loop already reached costs
        // no time.
        if (z80ex_last_op_type(cpu_) == 0 && looping()) return Stop::Looping;
        step();
    }
    return Stop::Budget;
}

// Takes indented lines of eight hex digits and a name, keeping the low 16 bits: 00008024 _main
// gives _main = 0x8024. A repeated name keeps its last value, and an unreadable file gives an
// empty map.
std::map<std::string, std::uint16_t> ReadLinkMap(const std::string& path) {
    std::map<std::string, std::uint16_t> symbols;
    std::ifstream in(path);
    const std::regex entry(R"(^\s+([0-9A-Fa-f]{8})\s+(\S+))");
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, entry)) symbols[m[2]] = std::uint16_t(std::stoul(m[1], nullptr, 16));
    return symbols;
}

}  // namespace tavik::z80
