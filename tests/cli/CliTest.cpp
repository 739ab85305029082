#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/DatFile.h"
#include "model/GraphicsSet.h"
#include "view/Render.h"

using namespace tavik;
namespace fs = std::filesystem;

namespace {

struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (const char ch : arg) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// The set drawn by the render tests: character 9 (row 0 pattern 0x81, dark
// blue on grey) in screen cell (1, 0); sprite 3 with its top-left pixel set.
GraphicsSet SampleSet() {
    GraphicsSet set;
    EditState state;
    ResetGraphicsSet(set, state);
    set.NameTable[1][0] = 9;
    set.PatternTable[9][0] = 0x81;
    set.ColorTable[9][0] = 0x4E;
    set.SpritePatternTable[3][0] = 0x80;
    set.SpriteColorTable[3] = 6;
    return set;
}

class CliTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "tavik-cli-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        input_ = file("in.dat");
        Spit(input_, DatFileBytes(SampleSet()));
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    Result run(const std::vector<std::string>& args) const {
        // Run inside the folder, so that a stray file named "-" would land there.
        std::string command = "cd " + Quote(dir_.string()) + " && " + Quote(TAVIK_CLI);
        for (const auto& arg : args) command += " " + Quote(arg);
        command += " >" + Quote(file("stdout")) + " 2>" + Quote(file("stderr")) + " </dev/null";
        const int status = std::system(command.c_str());
        Result result;
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = Slurp(file("stdout"));
        result.err = Slurp(file("stderr"));
        return result;
    }

    fs::path dir_;
    std::string input_;
};

Rgb32 Color(int number) { return DisplayColor(Palette(), number); }

}  // namespace

TEST_F(CliTest, PrintsVersionAndHelp) {
    const Result version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "3.0.0\n");

    const Result help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("render IN.dat OUT.png"), std::string::npos);
}

TEST_F(CliTest, NewWritesTheFileOfAFreshSet) {
    GraphicsSet fresh;
    EditState state;
    ResetGraphicsSet(fresh, state);
    const std::string expected = DatFileBytes(fresh);

    const std::string out = file("new.dat");
    Spit(out, std::string(50000, 'x'));  // replaced whole
    const Result toFile = run({"new", out});
    EXPECT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_TRUE(Slurp(out) == expected);

    const Result toStdout = run({"new", "-"});
    EXPECT_EQ(toStdout.code, 0) << toStdout.err;
    EXPECT_TRUE(toStdout.out == expected);
}

TEST_F(CliTest, RendersEachViewAtItsSize) {
    struct Probe { int x, y; Rgb32 color; };
    const struct {
        std::vector<std::string> options;
        int width, height;
        std::vector<Probe> probes;
    } cases[] = {
        {{}, 256, 192, {{0, 0, Color(1)}, {8, 0, Color(4)}, {9, 0, Color(14)}, {15, 0, Color(4)}, {8, 1, Color(1)}}},
        {{"--view", "screen", "--scale", "3"}, 768, 576,
         {{24, 0, Color(4)}, {26, 2, Color(4)}, {27, 0, Color(14)}, {23, 0, Color(1)}, {24, 3, Color(1)}}},
        {{"--view", "patterns"}, 512, 128,
         {{16, 16, Color(4)}, {17, 17, Color(4)}, {18, 16, Color(14)}, {31, 17, Color(4)}, {16, 18, Color(1)}, {15, 16, Color(1)}}},
        {{"--view", "character", "9"}, 80, 80, {{0, 0, Color(4)}, {9, 9, Color(4)}, {10, 0, Color(14)}, {79, 9, Color(4)}, {0, 10, Color(1)}}},
        {{"--scale", "2", "--view", "character", "9"}, 160, 160, {{19, 19, Color(4)}, {20, 0, Color(14)}, {0, 20, Color(1)}}},
        {{"--view", "sprite", "3"}, 128, 128, {{0, 0, Color(6)}, {7, 7, Color(6)}, {8, 0, Color(0)}, {0, 8, Color(0)}}},
        {{"--view", "sprite", "0"}, 128, 128, {{0, 0, Color(0)}}},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const auto& option : c.options) trace += option + " ";
        SCOPED_TRACE(trace);
        const std::string out = file("out.png");
        fs::remove(out);
        std::vector<std::string> args = {"render", input_, out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Result result = run(args);
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");

        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(out), "PNG"));
        ASSERT_EQ(image.width(), c.width);
        ASSERT_EQ(image.height(), c.height);
        for (const auto& p : c.probes)
            EXPECT_EQ(image.pixel(p.x, p.y), p.color) << "pixel (" << p.x << ", " << p.y << ")";
    }
}

TEST_F(CliTest, RendersToStandardOutput) {
    const Result result = run({"render", input_, "-", "--view", "sprite", "3"});
    ASSERT_EQ(result.code, 0) << result.err;
    const QImage image = QImage::fromData(QByteArray(result.out.data(), qsizetype(result.out.size())), "PNG");
    ASSERT_EQ(image.size(), QSize(128, 128));
    EXPECT_EQ(image.pixel(0, 0), Color(6));
    EXPECT_FALSE(fs::exists(file("-")));
}

// A job that fails reports one line and leaves the output as it was.
TEST_F(CliTest, FailureExitsOneAndLeavesTheOutput) {
    Spit(file("lower.dat"), "name    DB      $20");
    const std::string out = file("out.png");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"missing input", {"render", file("missing.dat"), out},
         "tavik-cli: Cannot read " + file("missing.dat") + ": No such file or directory\n"},
        {"not a DAT file", {"render", file("lower.dat"), out},
         "tavik-cli: " + file("lower.dat") + " is not a DAT file (it does not begin with \"NAME\")\n"},
        {"output folder missing", {"render", input_, file("none/out.png")},
         "tavik-cli: Cannot write " + file("none/out.png") + ": No such file or directory\n"},
        {"new into a folder", {"new", dir_.string()}, "tavik-cli: Cannot write " + dir_.string() + ": Is a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Spit(out, "previous");
        const Result result = run(c.args);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Slurp(out), "previous");
    }
}

TEST_F(CliTest, BadUsageExitsTwoWithUsage) {
    const std::string out = file("out.png");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"--version", "extra"},
        {"new"},
        {"new", out, "extra"},
        {"new", "--force"},
        {"render"},
        {"render", input_},
        {"render", input_, out, "extra"},
        {"render", input_, out, "--view"},
        {"render", input_, out, "--view", "cube"},
        {"render", input_, out, "--view", "character"},
        {"render", input_, out, "--view", "character", "256"},
        {"render", input_, out, "--view", "character", "x1"},
        {"render", input_, out, "--view", "sprite", "64"},
        {"render", input_, out, "--view", "sprite", "-1"},
        {"render", input_, out, "--scale"},
        {"render", input_, out, "--scale", "0"},
        {"render", input_, out, "--scale", "17"},
        {"render", input_, out, "--scale", "2x"},
        {"render", input_, out, "--bogus"},
    };
    for (const auto& args : cases) {
        std::string trace;
        for (const auto& arg : args) trace += arg + " ";
        SCOPED_TRACE(trace);
        const Result result = run(args);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err.rfind("tavik-cli: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("Usage: tavik-cli"), std::string::npos);
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(out));
    }
}
