// tavik-cli export-c and export-asm: the same text as the editor's writers,
// byte for byte, to a file or standard output; bad usage and failures leave
// no output behind.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "FifoReader.h"
#include "export/AsmSource.h"
#include "export/CSource.h"
#include "files/DatFile.h"
#include "model/GraphicsSet.h"

using namespace tavik;
namespace fs = std::filesystem;

using tavik::test_support::CliFolderTest;
using tavik::test_support::Quote;
using tavik::test_support::Slurp;
using tavik::test_support::Spit;
using Result = tavik::test_support::CliResult;

namespace {

// Varied lines on the screen, sprites 0..9 used.
GraphicsSet GameSet() {
    GraphicsSet set = NewGraphicsSet();
    for (int x = 0; x < kScreenColumns; ++x)
        for (int y = 0; y < kScreenRows; ++y) set.NameTable[x][y] = Byte(x < y ? y : 0x20);
    for (int c = 0; c < 96; ++c) set.PatternTable[c].fill(Byte(c));
    // The + 1 gives sprite 0 the value 1 and sprite 9 the value 10, so none of the ten is all
    // zeros.
    for (int s = 0; s < 10; ++s) set.SpritePatternTable[s].fill(Byte(s + 1));
    return set;
}

// The expected text comes from calling the writer directly on the same set that in.dat holds, so a
// mismatch points at how the command reads files and options. Both ends of the range are included:
// 3 to 5 is three lines.
std::string CText(bool rle, int start = 0, int end = 23) {
    // New buffers for each call, so nothing is carried over from one expected text to the next.
    RleBuffers buffers;
    return CSourceText(GameSet(), {.encoding = rle ? TableEncoding::Rle : TableEncoding::Plain, .startLine = start, .endLine = end}, buffers);
}

std::string CTextWith(const CExportOptions& options) {
    RleBuffers buffers;
    return CSourceText(GameSet(), options, buffers);
}

// Each test starts with in.dat, the saved GameSet(), as the sole file in its folder. The listing()
// checks rely on that: one more file here would break them all.
class ExportCli : public CliFolderTest {
protected:
    void SetUp() override {
        // The base class goes first, because in.dat is written into the folder it sets up.
        CliFolderTest::SetUp();
        Spit(file("in.dat"), DatFileBytes(GameSet()));
    }
};

// Catches an option read into the wrong field (--rle ignored, a range off by
// one, a range that shortens the plain screen), an earlier, longer output
// that is not replaced whole, "-" written to a file of that name, and
// --lines without --rle ignored in silence.
TEST_F(ExportCli, WritesWhatTheEditorWrites) {
    // This is a warning and not an error: the run must still exit 0 and write the full screen, as
    // if --lines had not been given.
    const std::string linesIgnored =
        "tavik-cli: warning: --lines limits the encoded screen only; without --rle or --zx0 the whole screen is written\n";
    // options starts with the command name, without file names, which the loop adds. err is the
    // whole of standard error, so "" demands silence. --lines stands both before and after --rle,
    // since the order must not matter.
    const struct {
        std::vector<std::string> options;
        std::string expected;
        std::string err;
    } cases[] = {
        {{"export-c"}, CText(false), ""},
        {{"export-c", "--rle"}, CText(true), ""},
        {{"export-c", "--lines", "3-5", "--rle"}, CText(true, 3, 5), ""},
        {{"export-c", "--rle", "--lines", "0-0"}, CText(true, 0, 0), ""},
        {{"export-c", "--rle", "--lines", "23-23"}, CText(true, 23, 23), ""},
        {{"export-c", "--lines", "5-7"}, CText(false), linesIgnored},
        {{"export-asm"}, AsmSourceText(GameSet()), ""},
        {{"export-c", "--zx0"}, CTextWith({.encoding = TableEncoding::Zx0}), ""},
        {{"export-c", "--zx0", "--lines", "3-5", "--const", "--prefix", "TITLE_"},
         CTextWith({.encoding = TableEncoding::Zx0, .startLine = 3, .endLine = 5, .constant = true, .prefix = "TITLE_"}),
         ""},
        {{"export-c", "--prefix", "_p1", "--rle"}, CTextWith({.encoding = TableEncoding::Rle, .prefix = "_p1"}), ""},
        {{"export-asm", "--rle", "--syntax", "sdas", "--prefix", "P_"},
         AsmSourceText(GameSet(), {.syntax = AsmSyntax::Sdas, .encoding = TableEncoding::Rle, .prefix = "P_"}), ""},
        {{"export-asm", "--syntax", "pasmo", "--zx0"},
         AsmSourceText(GameSet(), {.syntax = AsmSyntax::Pasmo, .encoding = TableEncoding::Zx0}), ""},
        {{"export-asm", "--syntax", "z80asm"}, AsmSourceText(GameSet(), {.syntax = AsmSyntax::Z80asm}), ""},
        {{"export-asm", "--zx0"}, AsmSourceText(GameSet(), {.encoding = TableEncoding::Zx0}), ""},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const auto& option : c.options) trace += option + " ";
        SCOPED_TRACE(trace);
        std::vector<std::string> toFile = c.options, toStdout = c.options;
        // The two file names go in right behind the command: export-c --rle becomes export-c
        // in.dat game.out --rle. Every case therefore needs at least its command name.
        toFile.insert(toFile.begin() + 1, {file("in.dat"), file("game.out")});
        // The bare name in.dat is found only if the command runs inside the test's folder.
        toStdout.insert(toStdout.begin() + 1, {"in.dat", "-"});
        // An earlier output of the same command, replaced whole.
        std::ofstream(file("game.out"), std::ios::binary) << c.expected + std::string(90000, 'x');
        // The stream above is a temporary, closed at the end of its statement, so the old text is
        // fully on disk before the command starts. A write that did not truncate would leave the
        // x's at the end.
        const Result written = run(toFile);
        EXPECT_EQ(written.code, 0) << written.err;
        EXPECT_EQ(written.err, c.err);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both long texts.
        EXPECT_TRUE(Slurp(file("game.out")) == c.expected);
        const Result shown = run(toStdout);
        EXPECT_EQ(shown.code, 0) << shown.err;
        EXPECT_EQ(shown.err, c.err);
        EXPECT_TRUE(shown.out == c.expected);
    }
    // A file named "-" or a leftover temporary file would show up here.
    EXPECT_EQ(listing(), (std::vector<std::string>{"game.out", "in.dat"}));
}

// Exit code 2 is for a wrong command line, 1 for a job that failed. The range cases mark the
// limits: 0-24 is refused, while 23-23 is accepted in the test above, so 23 is the last line.
TEST_F(ExportCli, BadUsageExitsTwoAndWritesNothing) {
    const std::string in = file("in.dat"), out = file("out.c");
    // Each case is passed on as it stands. No folder named sub exists, so sub/../out.c has to be
    // recognised as out.c without it.
    const std::vector<std::vector<std::string>> cases = {
        {"export-c"},
        {"export-c", in},
        {"export-c", in, out, "extra"},
        {"export-c", in, out, "--bogus"},
        {"export-c", in, out, "--lines"},
        {"export-c", in, out, "--rle", "--lines", "7-5"},
        {"export-c", in, out, "--rle", "--lines", "0-24"},
        {"export-c", in, out, "--rle", "--lines", "-1-5"},
        {"export-c", in, out, "--rle", "--lines", "5"},
        {"export-c", in, out, "--rle", "--lines", "5-"},
        {"export-c", in, out, "--rle", "--lines", "a-b"},
        {"export-c", in, out, "--rle", "--lines", "1-2-3"},
        {"export-c", in, out, "--lines", "9-3"},  // checked without --rle too
        {"export-asm"},
        {"export-asm", in},
        {"export-asm", in, out, "extra"},
        {"export-asm", in, out, "--lines", "0-5"},
        {"export-c", in, out, "--rle", "--zx0"},
        {"export-asm", in, out, "--zx0", "--rle"},
        {"export-c", in, out, "--prefix", "1A"},
        {"export-c", in, out, "--prefix", ""},
        {"export-asm", in, out, "--prefix", "A-B"},
        {"export-c", in, out, "--prefix"},
        {"export-c", in, out, "--header", "-"},
        {"export-c", in, out, "--header", out},
        // Another spelling of the C file, before either exists.
        {"export-c", in, out, "--header", file("./out.c")},
        {"export-c", in, out, "--header", file("sub/../out.c")},
        {"export-c", in, out, "--header"},
        {"export-asm", in, out, "--header", file("out.h")},
        {"export-asm", in, out, "--syntax", "ca65"},
        {"export-asm", in, out, "--syntax"},
        {"export-asm", in, out, "--const"},
    };
    for (const auto& args : cases) {
        std::string trace;
        for (const auto& arg : args) trace += arg + " ";
        SCOPED_TRACE(trace);
        const Result result = run(args);
        EXPECT_EQ(result.code, 2);
        // rfind with position 0 can match at the very start only, which makes this a test for a
        // prefix.
        EXPECT_EQ(result.err.rfind("tavik-cli: " + args[0] + ": ", 0), 0u) << result.err;
        EXPECT_TRUE(tavik::test_support::IsUsageError(result.err, args[0]));
        EXPECT_EQ(result.out, "");
        // Checked within the loop, so that the trace names the case that left a file behind.
        EXPECT_EQ(listing(), std::vector<std::string>{"in.dat"});
    }
}

// Catches a failure reported as success, a message without its reason, and
// source written over the graphics file it came from.
TEST_F(ExportCli, FailureExitsOneAndLeavesTheFiles) {
    const std::string in = file("in.dat");
    const std::string original = Slurp(in);
    // message is what stands between "tavik-cli: " and the line end. Unlike a usage error, it does
    // not name the command, and it shows paths as they were given.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"export-c", file("missing.dat"), file("out.c")}, "Cannot read " + file("missing.dat") + ": No such file or directory"},
        {{"export-asm", file("missing.dat"), "-"}, "Cannot read " + file("missing.dat") + ": No such file or directory"},
        {{"export-c", in, file("none/out.c")}, "Cannot write " + file("none/out.c") + ": No such file or directory"},
        {{"export-asm", in, dir_.string()}, "Cannot write " + dir_.string() + ": Is a directory"},
        {{"export-c", in, in, "--rle"}, "refusing to replace the input file " + in + " with C source"},
        {{"export-asm", in, in}, "refusing to replace the input file " + in + " with assembler source"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Result result = run(c.args);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "tavik-cli: " + c.message + "\n");
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(Slurp(in) == original);
        // The folder none must not be created on the way to none/out.c either.
        EXPECT_EQ(listing(), std::vector<std::string>{"in.dat"});
    }
}

// Catches a header not written, one written for other options than the C
// file's, a guard not taken from the header's own name, and a header that
// may not be replaced found only after the C file was written.
TEST_F(ExportCli, HeaderGoesWithTheCFile) {
    const std::string in = file("in.dat"), out = file("game.c"), header = file("game-title.h");
    // These must match the options in args below; both expected texts are built from them.
    const CExportOptions options{.encoding = TableEncoding::Zx0, .constant = true, .prefix = "T_"};
    RleBuffers buffers;
    const std::string expectedHeader = CHeaderText(GameSet(), options, "game-title.h", buffers);
    // The expected header comes from the writer itself, so this literal is what pins the guard:
    // game-title.h gives GAME_TITLE_H, with - and . turned into _.
    ASSERT_NE(expectedHeader.find("#ifndef GAME_TITLE_H\r\n"), std::string::npos);
    const std::vector<std::string> args{"export-c", in, out, "--zx0", "--const", "--prefix", "T_", "--header", header};

    Spit(header, "FONT COLECOVISION\r\nfont\r\n");
    Result result = run(args);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "tavik-cli: " + header + ": holds a font file, not an earlier export-c output; give --force to replace it\n");
    // game.c is absent although its own path was free: the header is checked before anything is
    // written.
    EXPECT_EQ(listing(), (std::vector<std::string>{"game-title.h", "in.dat"}));

    std::vector<std::string> forced = args;
    forced.push_back("--force");
    result = run(forced);
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(Slurp(out) == CTextWith(options));
    EXPECT_TRUE(Slurp(header) == expectedHeader);

    // Both are now exports: replaced without --force, the header to standard
    // output's C file too.
    Spit(header, "");
    // The header was just emptied, so finding the expected text in it afterwards proves that this
    // run wrote it. An empty file is replaced without --force, and standard output carries the C
    // text alone.
    result = run({"export-c", in, "-", "--zx0", "--const", "--prefix", "T_", "--header", header});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(result.out == CTextWith(options));
    EXPECT_TRUE(Slurp(header) == expectedHeader);

    // The input is protected as a header target too, with the same message as for the C file.
    result = run({"export-c", in, out, "--header", in});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "tavik-cli: refusing to replace the input file " + in + " with C source\n");
    // This time game.c exists, and the spelling through "." must still be seen as the same file.
    result = run({"export-c", in, out, "--header", (dir_ / "." / "game.c").string()});
    EXPECT_EQ(result.code, 2) << result.err;
    EXPECT_EQ(listing(), (std::vector<std::string>{"game-title.h", "game.c", "in.dat"}));
}

// Catches a header that is the C file under another name taken for a file of
// its own: a hard link of the C file, or a second name of the FIFO the C file
// goes to (whose reader would get both texts). Nothing is written to either.
TEST_F(ExportCli, HeaderUnderAnotherNameOfTheCFileExitsTwo) {
    const std::string in = file("in.dat"), out = file("out.c");
    Spit(out, CText(false));
    fs::create_hard_link(out, file("linked.h"));
    ASSERT_EQ(mkfifo(file("pipe").c_str(), 0600), 0);
    fs::create_hard_link(file("pipe"), file("pipe.h"));
    fs::create_symlink("pipe", file("pipe-link.h"));
    const auto before = listing();
    const struct { std::string out, header; bool fifo; } cases[] = {
        {out, file("linked.h"), false},
        {file("linked.h"), out, false},
        {file("pipe"), file("pipe.h"), true},
        {file("pipe.h"), file("pipe-link.h"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out + " --header " + c.header);
        // A reader on the FIFO, so that a command writing to it cannot hang
        // the test; it must receive nothing.
        std::optional<tavik::test_support::FifoReader> reader;
        if (c.fifo) reader.emplace(c.out);
        const Result result = run({"export-c", in, c.out, "--header", c.header});
        if (reader) {
            EXPECT_EQ(reader->finish(), "");
        }
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err.rfind("tavik-cli: export-c: the header and the C file must be two files\n", 0), 0u)
            << result.err;
        EXPECT_TRUE(tavik::test_support::IsUsageError(result.err, "export-c"));
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(Slurp(out) == CText(false));
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(fs::hard_link_count(out), 2u);
    }
}

// Catches a compression option given twice refused, or read as another:
// "--rle --rle" is "--rle". (--rle with --zx0 is bad usage, above.)
TEST_F(ExportCli, CompressionGivenTwiceCountsOnce) {
    const struct { std::vector<std::string> args; std::string expected; } cases[] = {
        {{"export-c", "--rle", "--rle"}, CText(true)},
        {{"export-c", "--zx0", "--const", "--zx0"}, CTextWith({.encoding = TableEncoding::Zx0, .constant = true})},
        {{"export-asm", "--rle", "--rle"}, AsmSourceText(GameSet(), {.encoding = TableEncoding::Rle})},
        {{"export-asm", "--zx0", "--zx0"}, AsmSourceText(GameSet(), {.encoding = TableEncoding::Zx0})},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{c.args[0], file("in.dat"), "-"};
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        SCOPED_TRACE(args[0] + " " + args[3] + " " + args.back());
        const Result result = run(args);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.out == c.expected);
    }
}

}  // namespace
