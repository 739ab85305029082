// tavik-cli print: the four pages of the print sheet as a PDF, checked by
// rendering the pages with pdftoppm (poppler-utils) and reading the pixels
// of the pictures. Every file lives in a temporary folder.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "files/DatFile.h"
#include "model/GraphicsSet.h"

using namespace tavik;
namespace fs = std::filesystem;

using tavik::test_support::CliFolderTest;
using tavik::test_support::Quote;
using tavik::test_support::Slurp;
using tavik::test_support::Spit;
using Result = tavik::test_support::CliResult;
using tavik::test_support::RunCli;

namespace {

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HavePdftoppm() { return Shell("command -v pdftoppm >/dev/null 2>&1") == 0; }

// Characters whose pictures the tests read: 0x41 alternating white and black
// columns, 0x42 two colours side by side, 0x43 colour 0 (dark grey), and the
// last cell of page 1, 0x7F, in green.
GraphicsSet KnownSet() {
    GraphicsSet set = NewGraphicsSet();
    set.PatternTable[0x41].fill(0xAA);
    set.ColorTable[0x41].fill(0xF1);
    set.PatternTable[0x42].fill(0xF0);
    set.ColorTable[0x42].fill(0x6C);
    set.ColorTable[0x43].fill(0x10);
    set.PatternTable[0x7F].fill(0xFF);
    set.ColorTable[0x7F].fill(0x2F);
    return set;
}

class PrintCli : public CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        Spit(file("in.dat"), DatFileBytes(KnownSet()));
    }

    // Runs inside the folder, with no runtime folder set, as a batch job may.
    Result run(std::vector<std::string> args) const {
        args.insert(args.begin(), "print");
        return RunCli(dir_, args, "env -u XDG_RUNTIME_DIR");
    }

    // The pages of the PDF rendered at dpi, up to page last (1-based; 0: all).
    std::vector<QImage> pages(const std::string& pdf, int dpi, int last = 0) const {
        const std::string prefix = file("page");
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().rfind("page-", 0) == 0) fs::remove(entry.path());
        const std::string range = last > 0 ? " -l " + std::to_string(last) : "";
        EXPECT_EQ(Shell("pdftoppm -png -r " + std::to_string(dpi) + range + " " + Quote(pdf) + " " + Quote(prefix)), 0);
        std::vector<QImage> images;
        for (int n = 1; fs::exists(prefix + "-" + std::to_string(n) + ".png"); ++n)
            images.push_back(QImage(QString::fromStdString(prefix + "-" + std::to_string(n) + ".png")).convertToFormat(QImage::Format_RGB32));
        return images;
    }
};

// The colour at (x, y) inches of a page rendered at dpi.
QColor At(const QImage& page, int dpi, double x, double y) { return page.pixelColor(int(std::lround(x * dpi)), int(std::lround(y * dpi))); }

}  // namespace

// Catches a paper mapped to the wrong page size (B5 as ISO B5), pages
// missing or extra, and an option that is ignored.
TEST_F(PrintCli, WritesFourPagesOfTheChosenPaper) {
    if (!HavePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const struct { std::vector<std::string> options; int width, height; } papers[] = {
        {{}, 612, 792},                       // Letter, 8.5 x 11 in, at 72 dpi
        {{"--paper", "letter"}, 612, 792},
        {{"--paper", "A4"}, 595, 842},        // 210 x 297 mm
        {{"--paper", "b5"}, 516, 729},        // 182 x 257 mm
    };
    for (const auto& p : papers) {
        std::vector<std::string> args = {"in.dat", "sheet.pdf"};
        args.insert(args.end(), p.options.begin(), p.options.end());
        SCOPED_TRACE(args.size() > 2 ? args[3] : "default");
        const Result result = run(args);
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::vector<QImage> rendered = pages(file("sheet.pdf"), 72);
        ASSERT_EQ(rendered.size(), 4u);
        for (const QImage& page : rendered) EXPECT_EQ(page.size(), QSize(p.width, p.height));
    }
}

// Catches foreground and background swapped, the bits read from the wrong
// end, pictures blurred or stored lossy, colour 0 not printed dark grey, a
// cell on the wrong page or row, and a picture that is not 0.225 in square.
TEST_F(PrintCli, PicturesCarryTheCharactersColours) {
    if (!HavePdftoppm()) GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const Result result = run({file("in.dat"), file("sheet.pdf")});
    ASSERT_EQ(result.code, 0) << result.err;
    constexpr int dpi = 400;
    const std::vector<QImage> rendered = pages(file("sheet.pdf"), dpi, 2);
    ASSERT_EQ(rendered.size(), 2u);
    const QImage& page1 = rendered[1];  // characters 0x40..0x7F
    const double block = 0.225 / 8;     // one pixel column of a picture, in inches
    const QColor white(255, 255, 255), black(0, 0, 0);

    // 0x41: column 0, row 1, picture at (1.5 in, 2.25 in).
    for (int j = 0; j < 8; ++j)
        for (int row : {0, 7})
            EXPECT_EQ(At(page1, dpi, 1.5 + (j + 0.5) * block, 2.25 + (row + 0.5) * block), j % 2 == 0 ? white : black)
                << "column " << j << " row " << row;
    // 0x42: four columns of colour 6, four of colour 12.
    EXPECT_EQ(At(page1, dpi, 1.5 + 0.5 * block, 2.5 + 4 * block), QColor(212, 82, 77));
    EXPECT_EQ(At(page1, dpi, 1.5 + 7.5 * block, 2.5 + 4 * block), QColor(33, 176, 59));
    // 0x43: colour 0 prints in the palette's dark grey.
    EXPECT_EQ(At(page1, dpi, 1.5 + 4 * block, 2.75 + 4 * block), QColor(64, 64, 64));
    // 0x40 (a fresh character) is black, and the paper around it white.
    EXPECT_EQ(At(page1, dpi, 1.5 + 4 * block, 2 + 4 * block), black);
    EXPECT_EQ(At(page1, dpi, 1.5 - 0.02, 2 + 4 * block), white);
    EXPECT_EQ(At(page1, dpi, 1.5 + 0.225 + 0.02, 2 + 4 * block), white);
    // 0x7F: column 1, row 31, picture at (4.75 in, 9.75 in).
    EXPECT_EQ(At(page1, dpi, 4.75 + 4 * block, 9.75 + 4 * block), QColor(33, 200, 66));
    EXPECT_EQ(At(rendered[0], dpi, 4.75 + 4 * block, 9.75 + 4 * block), black);  // 0x3F
}

// Catches a failure reported as success, bad usage written as a failure,
// and a PDF left behind or written over the input.
TEST_F(PrintCli, RefusesBadUsageAndFailsCleanly) {
    const std::string in = file("in.dat"), out = file("out.pdf");
    const std::string inBytes = Slurp(in);
    const struct { std::vector<std::string> args; int code; std::string err; } cases[] = {
        {{}, 2, "tavik-cli: print: missing input and output files\n"},
        {{in}, 2, "tavik-cli: print: missing output file\n"},
        {{in, out, "extra"}, 2, "tavik-cli: print: too many arguments\n"},
        {{in, out, "--paper"}, 2, "tavik-cli: print: --paper needs letter, a4 or b5\n"},
        {{in, out, "--paper", "b4"}, 2, "tavik-cli: print: unknown paper 'b4' (letter, a4 or b5)\n"},
        {{in, out, "--colour"}, 2, "tavik-cli: print: unknown option '--colour'\n"},
        {{file("missing.dat"), out}, 1, "tavik-cli: "},
        {{in, in}, 1, "tavik-cli: "},
        {{in, file("no-folder/out.pdf")}, 1, "tavik-cli: Cannot write " + file("no-folder/out.pdf")},
    };
    for (const auto& c : cases) {
        const Result result = run(c.args);
        std::string trace;
        for (const auto& arg : c.args) trace += arg + " ";
        SCOPED_TRACE(trace);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.err.substr(0, c.err.size()), c.err);
        EXPECT_FALSE(fs::exists(out));
        EXPECT_EQ(Slurp(in), inBytes);
    }

    const Result toStdout = run({"in.dat", "-"});
    EXPECT_EQ(toStdout.code, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out.substr(0, 5), "%PDF-");
    EXPECT_FALSE(fs::exists(file("-")));
}
