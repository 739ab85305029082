#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CliTestSupport.h"
#include "FifoReader.h"
#include "files/DatFile.h"
#include "files/FileKind.h"
#include "files/OutputMark.h"
#include "model/GraphicsSet.h"
#include "view/Render.h"

using namespace tavik;
namespace fs = std::filesystem;

using tavik::test_support::FifoReader;
using tavik::test_support::CliFolderTest;
using tavik::test_support::Quote;
using tavik::test_support::Slurp;
using tavik::test_support::Spit;
using Result = tavik::test_support::CliResult;

namespace {

// The set drawn by the render tests: character 9 (row 0 pattern 0x81, dark
// blue on grey) in screen cell (1, 0); sprite 3 with its top-left pixel set.
GraphicsSet SampleSet() {
    GraphicsSet set = NewGraphicsSet();
    set.NameTable[1][0] = 9;
    set.PatternTable[9][0] = 0x81;
    set.ColorTable[9][0] = 0x4E;
    set.SpritePatternTable[3][0] = 0x80;
    set.SpriteColorTable[3] = 6;
    return set;
}

class CliTest : public CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        input_ = file("in.dat");
        Spit(input_, DatFileBytes(SampleSet()));
    }

    // Runs tavik-cli with stdoutFd as its standard output (a pipe end, a
    // device), without a shell in between.
    Result runWithStdout(const std::vector<std::string>& args, int stdoutFd) const {
        const std::string errPath = file("stderr");
        const pid_t pid = fork();
        if (pid == 0) {
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int in = ::open("/dev/null", O_RDONLY);
            if (err < 0 || in < 0 || dup2(stdoutFd, 1) < 0 || dup2(err, 2) < 0 || dup2(in, 0) < 0 || chdir(dir_.c_str()) != 0)
                _exit(127);
            std::vector<char*> argv = {const_cast<char*>(TAVIK_CLI)};
            for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            execv(TAVIK_CLI, argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        Result result;
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = Slurp(errPath);
        fs::remove(errPath);
        return result;
    }

    std::string input_;
};


QImage DecodePng(const std::string& bytes) {
    return QImage::fromData(QByteArray(bytes.data(), qsizetype(bytes.size())), "PNG");
}

Rgb32 Color(int number) { return DisplayColor(Palette(), number); }

}  // namespace

TEST_F(CliTest, PrintsVersionAndHelp) {
    const Result version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "3.0.0\n");

    const Result help = run({"help", "render"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("render IN.dat OUT.png"), std::string::npos);
}

// Catches new replacing a file without being told to, and --force not
// replacing it whole.
TEST_F(CliTest, NewReplacesAFileOnlyWithForce) {
    const GraphicsSet fresh = NewGraphicsSet();
    const std::string expected = DatFileBytes(fresh);

    const std::string out = file("new.dat");
    const Result created = run({"new", out});
    EXPECT_EQ(created.code, 0) << created.err;
    EXPECT_TRUE(Slurp(out) == expected);

    Spit(out, std::string(50000, 'x'));
    const Result refused = run({"new", out});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "tavik-cli: " + out + " already exists; give --force to replace it\n");
    EXPECT_EQ(Slurp(out), std::string(50000, 'x'));

    for (const auto& args : std::vector<std::vector<std::string>>{{"new", "--force", out}, {"new", out, "--force"}}) {
        Spit(out, std::string(50000, 'x'));
        const Result forced = run(args);
        EXPECT_EQ(forced.code, 0) << forced.err;
        EXPECT_TRUE(Slurp(out) == expected);  // replaced whole
    }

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
    const QImage image = DecodePng(result.out);
    ASSERT_EQ(image.size(), QSize(128, 128));
    EXPECT_EQ(image.pixel(0, 0), Color(6));
    EXPECT_FALSE(fs::exists(file("-")));
}

// The extension names the format, in any case; no extension (whatever the
// folder's name), a FIFO and standard output get PNG, and every format but
// BMP carries render's mark. Catches a format written under another's name,
// a case-sensitive comparison, a lossy writer for a lossless format, a FIFO
// judged by its name, and a mark missing or one that spoils the image.
TEST_F(CliTest, RendersTheFormatItsExtensionNames) {
    const std::string png = run({"render", input_, "-"}).out;
    const QImage expected = DecodePng(png);
    ASSERT_FALSE(expected.isNull());
    fs::create_directory(file("pics.v2"));
    const struct { std::string name; FileKind kind; } cases[] = {
        {"out.png", FileKind::RenderedPng},   {"OUT.PNG", FileKind::RenderedPng},   {"out.bmp", FileKind::Bmp},
        {"out.Bmp", FileKind::Bmp},           {"out.ppm", FileKind::RenderedPpm},   {"out.PPM", FileKind::RenderedPpm},
        {"out.jpg", FileKind::RenderedJpeg},  {"out.JPG", FileKind::RenderedJpeg},  {"out.jpeg", FileKind::RenderedJpeg},
        {"out.JPEG", FileKind::RenderedJpeg}, {"out", FileKind::RenderedPng},       {"pics.v2/out", FileKind::RenderedPng},
        {".hidden", FileKind::RenderedPng}, {"out.png.jpg", FileKind::RenderedJpeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = run({"render", input_, file(c.name)});
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string bytes = Slurp(file(c.name));
        EXPECT_EQ(KindOfBytes(bytes), c.kind);
        const QImage image = QImage::fromData(QByteArray(bytes.data(), qsizetype(bytes.size())));
        ASSERT_EQ(image.size(), QSize(256, 192));
        if (c.kind != FileKind::RenderedJpeg) {
            EXPECT_TRUE(image.convertToFormat(QImage::Format_RGB32) == expected.convertToFormat(QImage::Format_RGB32));
        }
        if (c.kind == FileKind::RenderedPng) {
            EXPECT_TRUE(bytes == png);
        }
        // Qt reads the PNG text and the JPEG comment back as the text they mark.
        if (c.kind == FileKind::RenderedPng || c.kind == FileKind::RenderedJpeg) {
            EXPECT_EQ(image.text("Software").toStdString(), kOutputMark);
        }
    }

    // The FIFO's name says .gif, yet nothing is refused: it gets PNG.
    const std::string fifo = file("fifo.gif");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    FifoReader reader(fifo);
    const Result toFifo = run({"render", input_, fifo});
    EXPECT_TRUE(reader.finish() == png);
    EXPECT_EQ(toFifo.code, 0) << toFifo.err;
}

// Another reader sees render's images whole and finds each mark where its
// format keeps one: catches a chunk with a wrong CRC or length, a comment
// segment or line that breaks the header. Skipped without ImageMagick.
TEST_F(CliTest, ImageMagickReadsTheMarkedImages) {
    if (std::system("command -v identify >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    const std::string mark(kOutputMark);
    const struct { const char* name; const char* format; std::string expected; } cases[] = {
        {"out.png", "%m %w %h %[Software]", "PNG 256 192 " + mark},
        {"out.jpg", "%m %w %h %c", "JPEG 256 192 Software: " + mark},
        {"out.ppm", "%m %w %h %c", "PPM 256 192  " + mark + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run({"render", input_, file(c.name)}).code, 0);
        const Result identified =
            tavik::test_support::RunCli(dir_, {"-format", c.format, file(c.name)}, "", "identify");
        EXPECT_EQ(identified.code, 0);
        EXPECT_EQ(identified.out, c.expected);
        EXPECT_EQ(identified.err, "");
    }
}

// Another reader finds print's Creator: catches a mark our own reader would
// take that a PDF reader does not. Skipped without pdfinfo.
TEST_F(CliTest, PdfinfoReadsThePrintedCreator) {
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo is not installed";
    ASSERT_EQ(run({"print", input_, file("sheet.pdf")}).code, 0);
    const Result info = tavik::test_support::RunCli(dir_, {file("sheet.pdf")}, "", "pdfinfo");
    EXPECT_EQ(info.code, 0) << info.err;
    std::istringstream lines(info.out);
    std::string creator;
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("Creator:")) creator = line.substr(line.find_first_not_of(' ', 8));
    EXPECT_EQ(creator, kOutputMark);
}

// Catches an unknown extension written as PNG (or as anything), and the
// refusal not naming what can be written.
TEST_F(CliTest, RenderRefusesAnExtensionItCannotWrite) {
    const std::vector<std::string> before = listing();
    for (const std::string name : {"out.gif", "out.GIF", "out.tiff", "out.svg", "out."}) {
        SCOPED_TRACE(name);
        const Result result = run({"render", input_, file(name)});
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err.rfind("tavik-cli: render: ", 0), 0u) << result.err;
        const std::string reason = result.err.substr(0, result.err.find('\n'));
        for (const char* format : {"png", "bmp", "ppm", "jpg"}) EXPECT_NE(reason.find(format), std::string::npos) << reason;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(listing(), before);
    }
}

// An existing image is replaced only by one of its own format: catches a
// .jpg output allowed over a PNG because render "writes pictures".
TEST_F(CliTest, RenderReplacesOnlyAnImageOfTheSameFormat) {
    const std::string png = run({"render", input_, "-"}).out;
    Spit(file("old.jpg"), png);
    const Result refused = run({"render", input_, file("old.jpg")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err,
              "tavik-cli: " + file("old.jpg") + ": holds a rendered PNG image, not a JPEG image; give --force to replace it\n");
    EXPECT_TRUE(Slurp(file("old.jpg")) == png);

    ASSERT_EQ(run({"render", input_, file("old.jpg"), "--force"}).code, 0);
    const std::string jpeg = Slurp(file("old.jpg"));
    EXPECT_EQ(KindOfBytes(jpeg), FileKind::RenderedJpeg);
    const Result again = run({"render", input_, file("old.jpg"), "--view", "patterns"});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(QImage(QString::fromStdString(file("old.jpg"))).size(), QSize(512, 128));
}

// A job that fails reports one line and leaves the output as it was.
TEST_F(CliTest, FailureExitsOneAndLeavesTheOutput) {
    Spit(file("lower.dat"), "name    DB      $20");
    Spit(file("huge.dat"), DatFileBytes(SampleSet()) + std::string(kMaxDatFileSize, ' '));
    const std::string out = file("out.png");
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"missing input", {"render", file("missing.dat"), out},
         "tavik-cli: Cannot read " + file("missing.dat") + ": No such file or directory\n"},
        {"not a DAT file", {"render", file("lower.dat"), out},
         "tavik-cli: " + file("lower.dat") + " does not begin with \"NAME\"\n"},
        {"over 1 MiB", {"render", file("huge.dat"), out},
         "tavik-cli: " + file("huge.dat") + " is larger than 1 MiB, too large for a DAT file\n"},
        {"output folder missing", {"render", input_, file("none/out.png")},
         "tavik-cli: Cannot write " + file("none/out.png") + ": No such file or directory\n"},
        {"new into a folder", {"new", "--force", dir_.string()}, "tavik-cli: Cannot write " + dir_.string() + ": Is a directory\n"},
    };
    Spit(out, "previous");
    const std::vector<std::string> before = listing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = run(c.args);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Slurp(out), "previous");
        EXPECT_EQ(listing(), before);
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
        const bool outside = args.empty() || args[0] == "frobnicate" || args[0] == "--version";
        EXPECT_TRUE(tavik::test_support::IsUsageError(result.err, outside ? "" : args[0]));
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(out));
    }
}

// The last character, the last sprite and the last screen cell at the largest
// scale: catches an index or a scaled coordinate off by one cell, and a
// bound check that refuses the top of the range.
TEST_F(CliTest, RendersTheLastIndicesAtTheLargestScale) {
    GraphicsSet set = SampleSet();
    set.PatternTable[255][0] = 0x80;  // top-left pixel
    set.PatternTable[255][7] = 0x01;  // bottom-right pixel
    set.ColorTable[255].fill(0xF4);   // white on dark blue
    set.NameTable[31][23] = 255;
    set.SpritePatternTable[63][0] = 0x80;   // pixel (0, 0)
    set.SpritePatternTable[63][31] = 0x01;  // pixel (15, 15)
    set.SpriteColorTable[63] = 10;
    Spit(input_, DatFileBytes(set));
    const Rgb32 white = Color(15), blue = Color(4);

    struct Probe { int x, y; Rgb32 color; };
    const struct {
        std::vector<std::string> options;
        int width, height;
        std::vector<Probe> probes;
    } cases[] = {
        {{"--view", "character", "255", "--scale", "16"}, 1280, 1280,
         {{0, 0, white}, {159, 159, white}, {160, 0, blue}, {0, 160, blue},
          {1120, 1120, white}, {1279, 1279, white}, {1119, 1279, blue}, {1279, 1119, blue}}},
        {{"--view", "sprite", "63", "--scale", "16"}, 2048, 2048,
         {{0, 0, Color(10)}, {127, 127, Color(10)}, {128, 0, Color(0)},
          {1920, 1920, Color(10)}, {2047, 2047, Color(10)}, {1919, 2047, Color(0)}}},
        {{"--scale", "16"}, 4096, 3072,
         {{3968, 2944, white}, {3983, 2959, white}, {3984, 2944, blue}, {3967, 2944, Color(1)},
          {4080, 3056, white}, {4095, 3071, white}, {4079, 3071, blue}}},
        {{"--view", "patterns"}, 512, 128, {{496, 112, white}, {497, 113, white}, {498, 112, blue}, {511, 127, white}, {509, 127, blue}}},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const auto& option : c.options) trace += option + " ";
        SCOPED_TRACE(trace);
        std::vector<std::string> args = {"render", input_, "-"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Result result = run(args);
        ASSERT_EQ(result.code, 0) << result.err;
        const QImage image = DecodePng(result.out);
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        for (const auto& p : c.probes)
            EXPECT_EQ(image.pixel(p.x, p.y), p.color) << "pixel (" << p.x << ", " << p.y << ")";
    }
}

// A file whose line ends lost their carriage returns is read by the same
// positions: catches a reader that drifts by a byte a line, which shows
// first in the last tables (the sprites).
TEST_F(CliTest, FileWithBareLineFeedsRendersLikeItsOriginal) {
    std::string bare = DatFileBytes(SampleSet());
    bare.erase(std::remove(bare.begin(), bare.end(), '\r'), bare.end());
    Spit(file("bare.dat"), bare);
    for (const auto& view : std::vector<std::vector<std::string>>{{"screen"}, {"sprite", "3"}}) {
        SCOPED_TRACE(view.front());
        std::vector<std::string> original = {"render", input_, "-", "--view"}, converted = {"render", file("bare.dat"), "-", "--view"};
        original.insert(original.end(), view.begin(), view.end());
        converted.insert(converted.end(), view.begin(), view.end());
        const Result expected = run(original), result = run(converted);
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(result.out == expected.out);
    }
}

// A file cut short still renders (the tables it does not reach keep a new
// document's values), with one warning line naming the line where it ends
// and the incomplete table. From a FIFO, which cannot be read twice, the
// warning names no line (and the job does not wait for a second writer).
TEST_F(CliTest, TruncatedFileRendersWithAWarning) {
    const std::string whole = DatFileBytes(SampleSet());
    const std::string tail = " is complete; the values it does not reach were not read.\n";
    const struct { std::string bytes; std::string where; bool fifo; } cases[] = {
        {"NAME", " ends at line 1, before its name table", false},
        {whole.substr(0, 60 * kDatLineLength + 40), " ends at line 61, before its pattern table", false},
        {whole.substr(0, 200 * kDatLineLength), " ends at line 200, before its colour table", false},
        {whole.substr(0, whole.size() - 10), " ends at line 436, before its sprite colour table", false},
        {whole.substr(0, 60 * kDatLineLength + 40), " ends before its pattern table", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string in = file(c.fifo ? "cut.fifo" : "cut.dat");
        std::thread writer;
        if (c.fifo) {
            ASSERT_EQ(mkfifo(in.c_str(), 0600), 0);
            writer = std::thread([&] { Spit(in, c.bytes); });
        } else {
            Spit(in, c.bytes);
        }
        const Result result = run({"render", in, file("cut.png")});
        if (writer.joinable()) writer.join();
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.err, "tavik-cli: warning: " + in + c.where + tail);
        QImage image;
        EXPECT_TRUE(image.load(QString::fromStdString(file("cut.png")), "PNG"));
        EXPECT_EQ(image.size(), QSize(256, 192));
    }
}

// An image written over the file being read would destroy the artwork, however
// the output is spelled, and --force does not change that. The graphics file
// bears an image's name, so that the output's extension is one render writes.
TEST_F(CliTest, OutputThatIsTheInputIsRefused) {
    const std::string art = file("art.png");
    fs::rename(input_, art);
    const std::string original = Slurp(art);
    fs::create_hard_link(art, file("hard.png"));
    fs::create_symlink("art.png", file("soft.jpg"));
    const struct { std::string out; const char* kind; } cases[] = {
        {art, "a PNG image"}, {(dir_ / "." / "art.png").string(), "a PNG image"},
        {file("hard.png"), "a PNG image"}, {file("soft.jpg"), "a JPEG image"},
    };
    for (const auto& c : cases)
        for (const bool force : {false, true}) {
            SCOPED_TRACE(c.out + (force ? " --force" : ""));
            std::vector<std::string> args = {"render", art, c.out};
            if (force) args.push_back("--force");
            const Result result = run(args);
            EXPECT_EQ(result.code, 1);
            EXPECT_EQ(result.err.rfind("tavik-cli: refusing to replace the input file " + art + " with " + c.kind, 0), 0u)
                << result.err;
            EXPECT_TRUE(Slurp(art) == original);
            EXPECT_TRUE(fs::is_symlink(file("soft.jpg")));
        }
    // Spelled relative to the working folder.
    const Result relative = run({"render", "art.png", "./art.png", "--force"});
    EXPECT_EQ(relative.code, 1);
    EXPECT_TRUE(Slurp(art) == original);
    EXPECT_EQ(listing(), (std::vector<std::string>{"art.png", "hard.png", "soft.jpg"}));
}

// A reader that went away makes the write fail (exit 1 with a message), not
// kill the job unseen; a FIFO is written in place, not replaced by a file.
TEST_F(CliTest, PipesGetCheckedWritesInPlace) {
    {
        SCOPED_TRACE("closed pipe");
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ::close(ends[0]);  // nobody will ever read
        const Result result = runWithStdout({"render", input_, "-"}, ends[1]);
        ::close(ends[1]);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, "tavik-cli: Cannot write standard output: Broken pipe\n");
    }
    {
        SCOPED_TRACE("FIFO");
        const std::string fifo = file("fifo");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        const Result expected = run({"render", input_, "-"});
        FifoReader reader(fifo);
        const Result result = run({"render", input_, fifo});
        EXPECT_TRUE(reader.finish() == expected.out);
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
}

// A node of the full device (1:7) in the test's own folder, where every write
// fails with ENOSPC: catches a failed write reported as success, to a file
// or to standard output, and a device replaced by a plain file.
TEST_F(CliTest, FullDeviceFailsTheWriteAndStaysADevice) {
    if (geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
    const std::string full = file("full");
    if (mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) GTEST_SKIP() << "mknod: " << std::strerror(errno);
    const int device = ::open(full.c_str(), O_WRONLY);
    if (device < 0) GTEST_SKIP() << "device nodes cannot be opened here: " << std::strerror(errno);
    const struct { const char* name; Result result; std::string message; } cases[] = {
        {"render to the device", run({"render", input_, full}), "Cannot write " + full + ": No space left on device"},
        {"new --force to the device", run({"new", "--force", full}), "Cannot write " + full + ": No space left on device"},
        {"render to standard output", runWithStdout({"render", input_, "-"}, device), "Cannot write standard output: No space left on device"},
        {"help to standard output", runWithStdout({"--help"}, device), "Cannot write standard output: No space left on device"},
    };
    ::close(device);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result.code, 1);
        EXPECT_EQ(c.result.err, "tavik-cli: " + c.message + "\n");
    }
    EXPECT_TRUE(fs::is_character_file(full));
}
