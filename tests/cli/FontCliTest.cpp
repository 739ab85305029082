// tavik-cli's font commands: save-font and load-font, run as a user would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "files/DatFile.h"
#include "fonts/BuiltInFonts.h"
#include "fonts/FcvFile.h"
#include "model/GraphicsSet.h"

using namespace tavik;
namespace fs = std::filesystem;

using tavik::test_support::CliFolderTest;
using tavik::test_support::Quote;
using tavik::test_support::Slurp;
using tavik::test_support::Spit;
using Result = tavik::test_support::CliResult;

namespace {

const std::string kFixture = TAVIK_FIXTURES "/fcv/small.fcv";

// A graphics file whose every pattern row differs from a new document's.
GraphicsSet SampleSet() {
    GraphicsSet set = NewGraphicsSet();
    for (int n = 0; n < kCharacters; ++n)
        for (int r = 0; r < kCharacterRows; ++r) set.PatternTable[n][r] = Byte(n * 8 + r) | 0x81;
    set.ColorTable[65].fill(0x1F);
    set.NameTable[3][4] = 65;
    set.SpriteColorTable[2] = 7;
    return set;
}

class FontCliTest : public CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        input_ = file("in.dat");
        Spit(input_, DatFileBytes(SampleSet()));
    }

    std::string input_;
};

}  // namespace

// Catches a header name not ruled like the editor's, a name changed in
// silence, a pattern table not the input's, and output to "-" going to a
// file.
TEST_F(FontCliTest, SaveFontWritesThePatternTableUnderItsName) {
    const struct {
        std::vector<std::string> options;
        std::string name;
        std::string err;
    } cases[] = {
        {{}, "NONAME", ""},
        {{"--name", "TITLE"}, "TITLE", ""},
        {{"--name", "  "}, "NONAME", ""},
        {{"--name", " Caf\xC3\xA9 "}, " Caf? ",
         "tavik-cli: warning: the font name ' Caf\xC3\xA9 ' is written as ' Caf? ' (a font file holds ASCII only)\n"},
        {{"--name", "\xFF?"}, "??",
         "tavik-cli: warning: the font name '\xFF?' is written as '?" "?' (a font file holds ASCII only)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"save-font", input_, file("out.fcv")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Result result = run(args);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(Slurp(file("out.fcv")), FcvFileBytes(SampleSet(), c.name));
    }

    const Result toStdout = run({"save-font", "--name", "TITLE", input_, "-"});
    EXPECT_EQ(toStdout.code, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, FcvFileBytes(SampleSet(), "TITLE"));
    EXPECT_FALSE(fs::exists(file("-")));
}

// Catches a font applied to the wrong characters or from the wrong font, a
// loader that touches the colours, screen or sprites, and a refused write
// over the input graphics file (which is allowed: it was read whole before).
TEST_F(FontCliTest, LoadFontAppliesAFontFileOrABuiltInFont) {
    FillFonts();
    const struct {
        std::string font;
        int builtIn;  // 0: the font file
    } cases[] = {
        {kFixture, 0}, {"builtin:1", 1}, {"builtin:2", 2}, {"builtin:3", 3}, {"builtin:4", 4}, {"builtin:5", 5}, {"builtin:6", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        GraphicsSet expected = SampleSet();
        if (c.builtIn)
            LoadBuiltInFont(expected, c.builtIn - 1);
        else
            ASSERT_TRUE(ReadFcvFile(c.font, expected).loaded);
        ASSERT_FALSE(expected == SampleSet());

        const Result result = run({"load-font", input_, c.font, file("out.dat")});
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(Slurp(file("out.dat")), DatFileBytes(expected));

        // Over the input file itself.
        Spit(input_, DatFileBytes(SampleSet()));
        const Result inPlace = run({"load-font", input_, c.font, input_});
        EXPECT_EQ(inPlace.code, 0) << inPlace.err;
        EXPECT_EQ(Slurp(input_), DatFileBytes(expected));
        Spit(input_, DatFileBytes(SampleSet()));
    }
    const Result toStdout = run({"load-font", input_, "builtin:1", "-"});
    EXPECT_EQ(toStdout.code, 0) << toStdout.err;
    GraphicsSet expected = SampleSet();
    LoadBuiltInFont(expected, 0);
    EXPECT_EQ(toStdout.out, DatFileBytes(expected));
}

// The data loss this rule stops: load-font named a font file as its output
// and replaced it by a graphics file. It must refuse and leave every byte.
TEST_F(FontCliTest, LoadFontRefusesToReplaceAFontFile) {
    Spit(file("lf.dat"), DatFileBytes(SampleSet()));
    Spit(file("f.fcv"), Slurp(kFixture));
    const Result result = run({"load-font", "lf.dat", "builtin:1", "f.fcv"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "tavik-cli: f.fcv: holds a font file, not a graphics file; give --force to replace it\n");
    EXPECT_EQ(Slurp(file("f.fcv")), Slurp(kFixture));
}

// A font file whose lines end in CR alone loads nothing: load-font says so
// on standard error, naming the file as given, and still succeeds (the
// output is the input's tables). A header alone, or LF lines, stay silent.
// Catches the warning missing, given where nothing was lost, or CR-only
// lines reinterpreted.
TEST_F(FontCliTest, LoadFontWarnsOfAFontFileThatLoadsNothing) {
    const struct {
        const char* name;
        std::string bytes;
        bool warned;
        bool loads;
    } cases[] = {
        {"cr.fcv", "FONT COLECOVISION : OLD\r41 : FF FF FF FF FF FF FF FF\r", true, false},
        {"header.fcv", "FONT COLECOVISION : EMPTY\r\n", false, false},
        {"lf.fcv", "FONT COLECOVISION : UNIX\n41 : FF FF FF FF FF FF FF FF\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Spit(file(c.name), c.bytes);
        fs::remove(file("out.dat"));
        const Result result = run({"load-font", "in.dat", c.name, "out.dat"});
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, c.warned ? "tavik-cli: warning: " + std::string(c.name) +
                                             ": no character line could be read (lines must end in LF or CR LF)\n"
                                       : "");
        GraphicsSet expected = SampleSet();
        if (c.loads) expected.PatternTable[0x41].fill(0xFF);
        EXPECT_EQ(Slurp(file("out.dat")), DatFileBytes(expected));
    }
}

// A job that fails reports one line and leaves every file as it was.
TEST_F(FontCliTest, FailuresExitOneAndLeaveTheFiles) {
    Spit(file("lower.fcv"), "font colecovision : x\r\n41 : FF\r\n");
    Spit(file("font.fcv"), Slurp(kFixture));
    Spit(file("out.fcv"), "previous");
    Spit(file("out.dat"), "previous");
    fs::create_directory(file("folder.fcv"));
    const std::string original = Slurp(input_);
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"save-font, missing input", {"save-font", file("missing.dat"), file("out.fcv")},
         "Cannot read " + file("missing.dat") + ": No such file or directory"},
        {"save-font, input no graphics file", {"save-font", file("font.fcv"), file("out.fcv")},
         file("font.fcv") + " does not begin with \"NAME\""},
        {"save-font over its input", {"save-font", input_, input_},
         "refusing to replace the input file " + input_ + " with a font file"},
        {"save-font into a folder", {"save-font", input_, file("folder.fcv")}, "Cannot write " + file("folder.fcv") + ": Is a directory"},
        {"load-font, illegal font file", {"load-font", input_, file("lower.fcv"), file("out.dat")},
         file("lower.fcv") + " does not begin with \"FONT COLECOVISION\""},
        {"load-font, missing font file", {"load-font", input_, file("none.fcv"), file("out.dat")},
         "Cannot read " + file("none.fcv") + ": No such file or directory"},
        {"load-font, missing input", {"load-font", file("missing.dat"), "builtin:1", file("out.dat")},
         "Cannot read " + file("missing.dat") + ": No such file or directory"},
        {"load-font over its font file", {"load-font", input_, file("font.fcv"), file("font.fcv")},
         "refusing to replace the input file " + file("font.fcv") + " with a graphics file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = run(c.args);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "tavik-cli: " + c.message + "\n");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Slurp(input_), original);
        EXPECT_EQ(Slurp(file("font.fcv")), Slurp(kFixture));
        EXPECT_EQ(Slurp(file("out.fcv")), "previous");
        EXPECT_EQ(Slurp(file("out.dat")), "previous");
    }
}

TEST_F(FontCliTest, BadUsageExitsTwoWithUsage) {
    const std::string fcv = file("out.fcv"), dat = file("out.dat");
    const std::vector<std::vector<std::string>> cases = {
        {"save-font"},
        {"save-font", input_},
        {"save-font", input_, fcv, "extra"},
        {"save-font", input_, fcv, "--name"},
        {"save-font", input_, fcv, "--name", "two\nlines"},
        {"save-font", input_, fcv, "--name", "tab\there"},
        {"save-font", input_, fcv, "--forced"},
        {"load-font"},
        {"load-font", input_},
        {"load-font", input_, "builtin:1"},
        {"load-font", input_, "builtin:1", dat, "extra"},
        {"load-font", input_, "builtin:0", dat},
        {"load-font", input_, "builtin:7", dat},
        {"load-font", input_, "builtin:", dat},
        {"load-font", input_, "builtin:1x", dat},
        {"load-font", input_, "builtin:1", dat, "--name"},
    };
    for (const auto& args : cases) {
        std::string trace;
        for (const auto& arg : args) trace += arg + " ";
        SCOPED_TRACE(trace);
        const Result result = run(args);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err.rfind("tavik-cli: " + args.front() + ": ", 0), 0u) << result.err;
        EXPECT_TRUE(tavik::test_support::IsUsageError(result.err, args.front()));
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(fcv));
        EXPECT_FALSE(fs::exists(dat));
    }
}
