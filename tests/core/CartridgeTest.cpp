// The preview cartridge's image: header and size rules of each machine, and
// its directory run step by step (streams expanded by the test's RLE expander
// and the ZX0 decoder) over a video RAM full of noise, which must end equal to
// the tables as the preview lays them out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PreviewVram.h"
#include "RleExpand.h"
#include "cartridge/Cartridge.h"
#include "compress/Zx0.h"
#include "files/OutputMark.h"
#include "project/Project.h"

using namespace tavik;
using test_support::ExpectedPreviewVram;
using test_support::PreviewTestSet;

namespace {

// Reads a word low byte first: 0x10 then 0x80 gives 0x8010. The byte at at + 1 must exist; nothing
// here checks it.
unsigned WordAt(const std::vector<std::uint8_t>& image, std::size_t at) { return image[at] | image[at + 1] << 8; }

// Runs the directory found right after the program; fails the test on a step
// that reads outside the image or writes outside video RAM, or a stream that
// does not decode.
std::vector<std::uint8_t> RunDirectory(const std::vector<std::uint8_t>& image, CartridgeMachine machine,
                                       TableEncoding compression) {
    const PreviewProgram program = PreviewProgramOf(machine);
    std::vector<std::uint8_t> vram(kVramSize, 0xA5);
    std::size_t entry = program.code.size();
    int steps = 0;
    // An entry is a method byte and three words at offsets 1, 3 and 5. The condition tests that a
    // whole entry fits before it reads the method byte, so a directory running off the image ends
    // the loop instead of being read.
    for (; entry + kCartridgeEntrySize <= image.size() && image[entry] != kLoadEnd; entry += kCartridgeEntrySize) {
        // For stored tables, source is an address in the machine's memory, and program.origin is
        // subtracted from it to get an offset into the image. For a fill, its low byte is the
        // value to write.
        const unsigned method = image[entry], source = WordAt(image, entry + 1), address = WordAt(image, entry + 3),
                       length = WordAt(image, entry + 5);
        // The first step clears video RAM; the tables come in the chosen
        // compression.
        const unsigned expected = steps++ == 0 ? kLoadFill
                                  : compression == TableEncoding::Rle ? kLoadRle
                                  : compression == TableEncoding::Zx0 ? kLoadZx0
                                                                             : kLoadCopy;
        // steps has been counted up by now, so messages number the steps from 1. A wrong method is
        // reported but still run.
        EXPECT_EQ(method, expected) << "step " << steps;
        if (method == kLoadFill) {
            // ASSERT macros cannot be used in a function that returns a value, so a step out of
            // range adds a failure and returns before any byte is written.
            if (address + length > kVramSize) {
                ADD_FAILURE() << "step " << steps << " fills past video RAM";
                return vram;
            }
            std::fill_n(vram.begin() + address, length, std::uint8_t(source));
            continue;
        }
        EXPECT_GE(source, program.origin + program.code.size());
        // The lower bound is tested first, so the subtraction is reached only when it cannot go
        // below zero.
        if (source < program.origin || source - program.origin + length > image.size()) {
            ADD_FAILURE() << "step " << steps << " reads outside the image";
            return vram;
        }
        const std::vector<std::uint8_t> data(image.begin() + (source - program.origin),
                                             image.begin() + (source - program.origin + length));
        // Stays empty when a decoder refuses the stream or the method is none of these three; both
        // end as a failure below. length is the size of the stored stream, so the decoded size
        // needs its own check against video RAM.
        std::optional<std::vector<std::uint8_t>> bytes;
        if (method == kLoadCopy) bytes = data;
        if (method == kLoadRle) bytes = test_support::ExpandRle(data);
        if (method == kLoadZx0) bytes = DecodeZx0(data, kVramSize);
        if (!bytes || address + bytes->size() > kVramSize) {
            ADD_FAILURE() << "step " << steps << " (method " << method << ") does not decode into video RAM";
            return vram;
        }
        std::copy(bytes->begin(), bytes->end(), vram.begin() + address);
    }
    EXPECT_LT(entry, image.size()) << "no end of the directory";
    return vram;
}

struct Case {
    CartridgeMachine machine;
    TableEncoding compression;
    bool sprites;
};

std::string CaseName(const Case& c) {
    return std::string(CartridgeMachineName(c.machine)) + "/" + CartridgeCompressionName(c.compression) +
           (c.sprites ? " --sprites" : "");
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (const auto machine : {CartridgeMachine::Coleco, CartridgeMachine::Msx})
        for (const auto compression : {TableEncoding::Plain, TableEncoding::Rle, TableEncoding::Zx0})
            for (const bool sprites : {false, true}) cases.push_back({machine, compression, sprites});
    return cases;
}

// Checks that the image begins with the known program, then reads the header from the image
// itself. A failed ASSERT leaves only this function; the calling test goes on.
void ExpectHeader(const std::vector<std::uint8_t>& image, CartridgeMachine machine, const std::string& name) {
    const PreviewProgram program = PreviewProgramOf(machine);
    ASSERT_GT(program.code.size(), 0x24u) << name;
    EXPECT_TRUE(std::equal(program.code.begin(), program.code.end(), image.begin())) << name << ": the program comes first";
    const bool msx = machine == CartridgeMachine::Msx;
    EXPECT_EQ(image.size(), msx ? 16384u : 8192u) << name;
    // The start word sits at offset 2 on MSX and at offset 10 on Coleco. It must point past the
    // header, 16 or 36 bytes long, and still into the program, because the directory follows right
    // after the code.
    const std::size_t startAt = msx ? 2 : 10;
    const unsigned start = WordAt(image, startAt);
    EXPECT_GE(start, program.origin + (msx ? 0x10u : 0x24u)) << name << ": start inside the header";
    EXPECT_LT(start, program.origin + program.code.size()) << name << ": start outside the program";
    if (msx) {
        EXPECT_EQ(image[0], 'A');
        EXPECT_EQ(image[1], 'B');
        for (std::size_t i = 4; i < 16; ++i) EXPECT_EQ(image[i], 0) << name << " byte " << i;
    } else {
        EXPECT_EQ(image[0], 0x55);
        EXPECT_EQ(image[1], 0xAA);
        for (std::size_t i = 2; i < 10; ++i) EXPECT_EQ(image[i], 0) << name << " byte " << i;
        EXPECT_EQ(image[0x21], 0xED) << name << ": retn at the NMI entry";
        EXPECT_EQ(image[0x22], 0x45) << name << ": retn at the NMI entry";
    }
}

// ExpectedPreviewVram takes neither machine nor compression, so the six builds that share a sprite
// choice must all end in the same video RAM.
TEST(Cartridge, EveryMachineCompressionAndSpriteChoiceLoadsTheTables) {
    const GraphicsSet set = PreviewTestSet(18, 9);
    for (const Case& c : AllCases()) {
        const std::string name = CaseName(c);
        const CartridgeImage image = BuildCartridge(set, {c.machine, c.compression, c.sprites});
        ASSERT_TRUE(image.refusal.empty()) << name << ": " << image.refusal;
        EXPECT_TRUE(image.warnings.empty()) << name;
        ExpectHeader(image.bytes, c.machine, name);
        EXPECT_EQ(RunDirectory(image.bytes, c.machine, c.compression), ExpectedPreviewVram(set, c.sprites)) << name;
    }
}

// Hand-made tables at the edges of the streams: all zero, all 0xFF (the
// RLE end byte as a value), no two equal neighbours, and every sprite used.
TEST(Cartridge, EdgeTablesLoadInEveryCompression) {
    GraphicsSet zero, full, varied = PreviewTestSet(7, kSprites - 1);
    // In these streams 0xFF is both a value and the end byte. ExpandRle tells them apart by
    // position: the byte after a repeat control is taken as a value.
    for (auto& rows : full.PatternTable) rows.fill(0xFF);
    for (auto& rows : full.ColorTable) rows.fill(0xFF);
    for (auto& column : full.NameTable) column.fill(0xFF);
    for (auto& pattern : full.SpritePatternTable) pattern.fill(0xFF);
    full.SpriteColorTable.fill(0xFF);
    for (int c = 0; c < kCharacters; ++c)
        for (int r = 0; r < kCharacterRows; ++r) {
            // Going down a character adds 37, and from row 7 to row 0 of the next character the
            // change is 1 - 259 = -258, or -2 modulo 256, so no neighbours are equal. The colours
            // change by -11 and +76 in the same places.
            varied.PatternTable[c][r] = Byte(c + r * 37);
            varied.ColorTable[c][r] = Byte(255 - c - r * 11);
        }
    const std::vector<std::pair<const char*, const GraphicsSet*>> sets = {{"zero", &zero}, {"0xFF", &full}, {"varied", &varied}};
    for (const auto& [label, set] : sets)
        for (const Case& c : AllCases()) {
            const std::string name = std::string(label) + " " + CaseName(c);
            // Warnings are not checked here, because the varied set uses more than 32 sprites.
            const CartridgeImage image = BuildCartridge(*set, {c.machine, c.compression, c.sprites});
            ASSERT_TRUE(image.refusal.empty()) << name << ": " << image.refusal;
            ExpectHeader(image.bytes, c.machine, name);
            EXPECT_EQ(RunDirectory(image.bytes, c.machine, c.compression), ExpectedPreviewVram(*set, c.sprites)) << name;
        }
}

// Sprites past the chip's 32 planes are left out with a warning; 32 shown
// leave no end mark, fewer end the list right after the last.
TEST(Cartridge, SpritesPastThirtyOneAreLeftOutWithAWarning) {
    // The set uses sprites 0 to 40, so nine of them, 32 to 40, are left out.
    const GraphicsSet many = PreviewTestSet(3, 40);
    const CartridgeImage image = BuildCartridge(many, {CartridgeMachine::Coleco, TableEncoding::Plain, true});
    ASSERT_EQ(image.warnings.size(), 1u);
    EXPECT_EQ(image.warnings[0], "sprites 32 to 40 are left out: the video chip has 32 sprite planes");
    EXPECT_EQ(RunDirectory(image.bytes, CartridgeMachine::Coleco, TableEncoding::Plain),
              ExpectedPreviewVram(many, true));
    EXPECT_TRUE(BuildCartridge(many, {CartridgeMachine::Coleco, TableEncoding::Plain, false}).warnings.empty());

    // -1 is no possible count, so a call that leaves shown alone is noticed. 32 sprites of 4 bytes
    // make the 128 bytes with no end mark after them; an empty set yields just the mark, 208.
    int shown = -1;
    EXPECT_EQ(PreviewSpriteAttributes(many, true, &shown).size(), 128u);
    EXPECT_EQ(shown, 32);
    const std::vector<std::uint8_t> none = PreviewSpriteAttributes(GraphicsSet{}, true, &shown);
    EXPECT_EQ(none, std::vector<std::uint8_t>{208});
    EXPECT_EQ(shown, 0);
}

// The edges of the sprite count, in every machine and compression: none used,
// only sprite 0 (its pattern must still be loaded), 31 and 32 (all planes,
// no warning), 33 (sprite 32 is the first left out, with a warning).
TEST(Cartridge, SpriteCountEdgesLoadAndWarnAsTheRulesSay) {
    const std::vector<std::pair<int, const char*>> cases = {
        {-1, ""},
        {0, ""},
        {30, ""},
        {31, ""},
        {32, "sprites 32 to 32 are left out: the video chip has 32 sprite planes"},
    };
    for (const auto& [last, warning] : cases) {
        const GraphicsSet set = PreviewTestSet(unsigned(40 + last), last);
        for (const Case& c : AllCases()) {
            if (!c.sprites) continue;
            const std::string name = "last sprite " + std::to_string(last) + " " + CaseName(c);
            const CartridgeImage image = BuildCartridge(set, {c.machine, c.compression, true});
            ASSERT_TRUE(image.refusal.empty()) << name << ": " << image.refusal;
            EXPECT_EQ(image.warnings, *warning ? std::vector<std::string>{warning} : std::vector<std::string>{})
                << name;
            EXPECT_EQ(RunDirectory(image.bytes, c.machine, c.compression), ExpectedPreviewVram(set, true)) << name;
        }
    }
}

// A project of 1 x 1 metatiles (0 and 1) and a map "world" of the size.
Project OneMapProject(int width, int height) {
    Project project = ProjectOfSet(GraphicsSet{});
    project.metatiles = {1, 1, {{0}, {7}}};
    project.maps.push_back({"world", width, height, std::vector<Byte>(std::size_t(width) * std::size_t(height), 1)});
    return project;
}

// Catches a name not found taken as another (or the first), a position past
// the map accepted, and a map too large for the cartridge cut short or
// written past its size; the refusal gives the sizes. 128 x 128 cells fit
// the ColecoVision's 32 KB but not the MSX's 16 KB.
TEST(Cartridge, ProjectViewsRefusedWithTheReason) {
    const Project project = OneMapProject(128, 128);
    // The MSX program, five steps and the end, the mark, the pattern and
    // colour tables, the map's tavik_map, cells and metatiles, the attribute
    // table's end entry.
    const std::size_t needs = PreviewProgramOf(CartridgeMachine::Msx, true).code.size() + 5 * kCartridgeEntrySize + 1 +
                              kCartridgeMark.size() + 2 * 2048 + (10 + 128 * 128 + 2) + 1;
    const struct {
        CartridgeView view;
        CartridgeMachine machine;
        std::string refusal;
    } cases[] = {
        {{false, "level9", 0, 0}, CartridgeMachine::Coleco, "the project has no screen named 'level9'"},
        {{false, "world", 0, 0}, CartridgeMachine::Coleco, "the project has no screen named 'world'"},
        {{true, "screen0", 0, 0}, CartridgeMachine::Coleco, "the project has no map named 'screen0'"},
        {{true, "world", 128, 0}, CartridgeMachine::Coleco, "the position 128,0 is outside map 'world' (128 x 128 characters)"},
        {{true, "world", 0, 128}, CartridgeMachine::Coleco, "the position 0,128 is outside map 'world' (128 x 128 characters)"},
        {{true, "world", 127, 127}, CartridgeMachine::Coleco, ""},
        {{true, "world", 0, 0}, CartridgeMachine::Msx,
         "the preview needs " + std::to_string(needs) +
             " bytes (map world: 16396 bytes of cells and metatiles), more than the 16 KB of an MSX cartridge"},
    };
    for (const auto& c : cases) {
        const CartridgeImage image = BuildProjectCartridge(project, c.view, {c.machine, TableEncoding::Plain, false});
        SCOPED_TRACE(c.view.name + " " + std::to_string(c.view.x) + "," + std::to_string(c.view.y));
        EXPECT_EQ(image.refusal, c.refusal);
        EXPECT_EQ(image.bytes.empty(), !c.refusal.empty());
        if (c.refusal.empty()) {
            EXPECT_EQ(image.bytes.size(), 32u * 1024);
        }
    }
}

}  // namespace
