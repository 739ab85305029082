// tavik-cli export-c and export-asm of a project file: the hand-checked
// files byte for byte, the screens and maps selected, the options that do
// not go with the input's kind, and refusals that write nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <thread>
#include <vector>

#include "CliTestSupport.h"
#include "ExportProject.h"
#include "export/AsmSource.h"
#include "export/CSource.h"
#include "files/DatFile.h"
#include "files/ProjectFile.h"
#include "model/GraphicsSet.h"

using namespace tavik;

using tavik::test_support::CliFolderTest;
using tavik::test_support::Slurp;
using tavik::test_support::Spit;
using Result = tavik::test_support::CliResult;

namespace {

std::string Fixture(const std::string& name) { return Slurp(std::string(TAVIK_FIXTURES) + "/export/" + name); }

std::string Joined(const std::vector<std::string>& args) {
    std::string joined;
    for (const auto& arg : args) joined += arg + " ";
    return joined;
}

class ProjectExportCli : public CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        Spit(file("game.tavik"), ProjectFileBytes(test_support::ExportProject()));
        Spit(file("in.dat"), DatFileBytes(NewGraphicsSet()));
    }
    // The files the fixture starts with.
    const std::vector<std::string> inputs_{"game.tavik", "in.dat"};
};

// Catches a project read as a graphics file (or refused), an option lost on
// the way to the export (the prefix, const, the encoding, the syntax), a
// header other than the C file's, and a project told by its name alone: a
// project under another name, after blank space, is one too, and so is one
// from a FIFO, which can be read only once.
TEST_F(ProjectExportCli, WritesTheHandCheckedFiles) {
    const struct {
        std::vector<std::string> options;
        const char* expected;
    } cases[] = {
        {{"export-c"}, "project.c"},
        {{"export-c", "--zx0", "--const", "--prefix", "G_"}, "project-zx0-const.c"},
        {{"export-asm"}, "project.asm"},
        {{"export-asm", "--syntax", "sdas"}, "project-sdas.asm"},
        {{"export-asm", "--syntax", "pasmo"}, "project-pasmo.asm"},
        {{"export-asm", "--syntax", "z80asm"}, "project-z80asm.asm"},
    };
    const std::string project = Slurp(file("game.tavik"));
    Spit(file("game.json"), " \r\n\t" + project);
    for (const auto& c : cases) {
        for (const char* in : {"game.tavik", "game.json"}) {
            SCOPED_TRACE(Joined(c.options) + in);
            std::vector<std::string> toFile = c.options, toStdout = c.options;
            toFile.insert(toFile.begin() + 1, {file(in), file("game.out")});
            toStdout.insert(toStdout.begin() + 1, {in, "-"});
            // An earlier output of the same command, replaced whole.
            Spit(file("game.out"), Fixture(c.expected) + std::string(90000, 'x'));
            const Result written = run(toFile);
            EXPECT_EQ(written.code, 0) << written.err;
            EXPECT_EQ(written.err, "");
            EXPECT_TRUE(Slurp(file("game.out")) == Fixture(c.expected));
            const Result shown = run(toStdout);
            EXPECT_EQ(shown.code, 0) << shown.err;
            EXPECT_TRUE(shown.out == Fixture(c.expected));
        }
    }

    const Result header = run({"export-c", "game.tavik", "game.c", "--zx0", "--const", "--prefix", "G_", "--header", "game.h"});
    EXPECT_EQ(header.code, 0) << header.err;
    EXPECT_TRUE(Slurp(file("game.c")) == Fixture("project-zx0-const.c"));
    EXPECT_TRUE(Slurp(file("game.h")) == Fixture("project-zx0-const.h"));

    // From a FIFO, a project and a graphics file alike.
    ASSERT_EQ(mkfifo(file("pipe").c_str(), 0600), 0);
    const struct {
        std::string bytes;
        const char* expected;
    } piped[] = {{project, "project.asm"}, {DatFileBytes(NewGraphicsSet()), "fresh.asm"}};
    for (const auto& p : piped) {
        SCOPED_TRACE(p.expected);
        std::thread writer([&] { Spit(file("pipe"), p.bytes); });
        const Result result = run({"export-asm", "pipe", "-"});
        writer.join();
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_TRUE(result.out == Fixture(p.expected));
    }
}

// Catches --screen or --map ignored, the selection's order lost, one
// selection limiting the other kind too, and a repeated option keeping only
// its last name; in both languages and with the options besides.
TEST_F(ProjectExportCli, ScreenAndMapSelectTheArrays) {
    const Project project = test_support::ExportProject();
    const auto c = [&](const ProjectExportSelection& selection, const CExportOptions& options = {}) {
        RleBuffers buffers;
        return CSourceText(project, options, selection, buffers).source;
    };
    const auto asmText = [&](const ProjectExportSelection& selection, const AsmExportOptions& options = {}) {
        return AsmSourceText(project, options, selection).source;
    };
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"export-c", "--screen", "Room2", "--screen", "title"}, c({{"Room2", "title"}, {}})},
        {{"export-c", "--screen", "Room2"}, c({{"Room2"}, {}})},
        {{"export-c", "--map", "world"}, c({{}, {"world"}})},
        {{"export-c", "--map", "world", "--rle", "--screen", "title", "--prefix", "L1_"},
         c({{"title"}, {"world"}}, {.encoding = TableEncoding::Rle, .prefix = "L1_"})},
        {{"export-asm", "--screen", "title", "--screen", "Room2"}, asmText({{"title", "Room2"}, {}})},
        {{"export-asm", "--syntax", "sdas", "--map", "world", "--screen", "Room2", "--zx0"},
         asmText({{"Room2"}, {"world"}}, {.syntax = AsmSyntax::Sdas, .encoding = TableEncoding::Zx0})},
    };
    ASSERT_FALSE(cases[0].expected == c({}));
    ASSERT_FALSE(cases[1].expected == cases[0].expected);
    for (const auto& k : cases) {
        SCOPED_TRACE(Joined(k.args));
        std::vector<std::string> args = k.args;
        args.insert(args.begin() + 1, {"game.tavik", "-"});
        const Result result = run(args);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.out == k.expected);
    }
}

// Catches an option of the other kind of input taken in silence: the line
// range of a graphics file's encoded screen with a project, a selection
// with a graphics file; and a selection option without its name.
TEST_F(ProjectExportCli, OptionsOfTheOtherKindAreBadUsage) {
    const std::string project = file("game.tavik"), dat = file("in.dat");
    const std::string lines = "--lines is for a graphics file; a project's screens are written whole";
    const struct {
        std::vector<std::string> args;
        std::string reason;
    } cases[] = {
        {{"export-c", project, file("out.c"), "--lines", "0-5"}, lines},
        {{"export-c", project, file("out.c"), "--rle", "--lines", "3-4"}, lines},
        {{"export-c", dat, file("out.c"), "--screen", "title"}, "--screen is for a project; a graphics file has one screen"},
        {{"export-asm", dat, file("out.asm"), "--map", "world"}, "--map is for a project; a graphics file has no maps"},
        {{"export-c", project, file("out.c"), "--screen"}, "--screen needs a name"},
        {{"export-asm", project, file("out.asm"), "--map"}, "--map needs a name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const Result result = run(c.args);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err.rfind("tavik-cli: " + c.args[0] + ": " + c.reason + "\n", 0), 0u) << result.err;
        EXPECT_TRUE(tavik::test_support::IsUsageError(result.err, c.args[0]));
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(listing(), inputs_);
    }
}

// Catches a refused selection, a symbol clash, a map too long for ZX0 or a
// refused project file reported as success or written half, a message
// without the reader's or the export's reason, and source written over the
// project it came from.
TEST_F(ProjectExportCli, RefusalsExitOneAndWriteNothing) {
    Project clash = test_support::ExportProject();
    clash.screens[1].name = "TITLE";
    Spit(file("clash.tavik"), ProjectFileBytes(clash));
    Project wide = test_support::ExportProject();
    wide.maps.push_back({"plain", 200, 100, std::vector<Byte>(200 * 100, 0)});
    Spit(file("wide.tavik"), ProjectFileBytes(wide));
    const std::string broken = ProjectFileBytes(test_support::ExportProject()).substr(0, 300);
    Spit(file("cut.tavik"), broken);
    Spit(file("cut.dat"), broken);
    Spit(file("dat.tavik"), DatFileBytes(NewGraphicsSet()));
    const auto readerRefusal = [&](const std::string& name) {
        Project project;
        return ReadProjectBytes(file(name), Slurp(file(name)), project).refusal;
    };
    const std::string game = file("game.tavik"), out = file("out.c");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"export-c", game, out, "--screen", "nosuch"}, game + ": the project has no screen named \"nosuch\""},
        {{"export-asm", game, out, "--map", "world", "--map", "world"}, game + ": the map \"world\" is selected twice"},
        {{"export-c", file("clash.tavik"), out, "--header", file("out.h")},
         file("clash.tavik") + ": screen \"title\" and screen \"TITLE\" would both make the symbol SCREEN_TITLE in an export"},
        {{"export-asm", file("wide.tavik"), out, "--zx0"},
         file("wide.tavik") + ": map \"plain\" is 20000 bytes; the ZX0 encoder takes at most 16384: export it plain or with RLE"},
        {{"export-c", file("cut.tavik"), out}, readerRefusal("cut.tavik")},
        {{"export-asm", file("cut.dat"), out}, readerRefusal("cut.dat")},
        {{"export-c", file("dat.tavik"), out}, readerRefusal("dat.tavik")},
        {{"export-c", game, game}, "refusing to replace the input file " + game + " with C source"},
        {{"export-c", game, out, "--header", game}, "refusing to replace the input file " + game + " with C source"},
        {{"export-asm", game, game, "--force"}, "refusing to replace the input file " + game + " with assembler source"},
    };
    EXPECT_EQ(readerRefusal("cut.tavik").rfind(file("cut.tavik") + " is not JSON text: ", 0), 0u) << readerRefusal("cut.tavik");
    const std::vector<std::string> before = listing();
    const std::string original = Slurp(game);
    for (const auto& c : cases) {
        SCOPED_TRACE(Joined(c.args));
        const Result result = run(c.args);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "tavik-cli: " + c.message + "\n");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(listing(), before);
        EXPECT_TRUE(Slurp(game) == original);
    }
}

}  // namespace
