/*
 * Runs the built command-line program on files in a test folder and judges `import` by what it
 * writes. Sets built in memory go to disk as DAT files, `render` turns them into pictures,
 * `import` turns those back into DAT files, and the results are compared as bytes or read back
 * into a GraphicsSet. File contents are written and read through file(), while the commands
 * receive bare names, so the program must run with the test folder as its working folder. Commands
 * within a test depend on their order, because later ones read what earlier ones wrote.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../common/PictureFixtures.h"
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

namespace {

// The picture in a format Qt writes, at its best quality.
std::string Encoded(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format, 100)) << format;
    return bytes.toStdString();
}

// Fills the first `used` characters with random patterns and colours, then spreads them over the
// screen. The generator starts from the seed, so the same arguments give the same set. `used` must
// be from 1 to 256: it is the divisor for the names and the count of table entries written.
GraphicsSet RandomSet(unsigned seed, int used) {
    std::mt19937 random(seed);
    GraphicsSet set = NewGraphicsSet();
    for (int n = 0; n < used; ++n)
        for (int y = 0; y < 8; ++y) {
            set.PatternTable[std::size_t(n)][std::size_t(y)] = Byte(random());
            set.ColorTable[std::size_t(n)][std::size_t(y)] = Byte(random());
        }
    // The remainder keeps each name on a character filled above: with `used` 17 the names are 0 to
    // 16.
    for (auto& column : set.NameTable)
        for (Byte& name : column) name = Byte(random() % unsigned(used));
    for (auto& sprite : set.SpritePatternTable) sprite.fill(Byte(random()));
    return set;
}

// A title-like screen: a frame of one character, a few letters in colour 0
// rows, the rest the new document's blank.
GraphicsSet TitleSet() {
    GraphicsSet set = NewGraphicsSet();
    set.PatternTable[1] = {0xFF, 0x81, 0xBD, 0xA5, 0xA5, 0xBD, 0x81, 0xFF};
    set.ColorTable[1].fill(0xF4);
    set.PatternTable[65] = {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x00, 0x00};
    set.ColorTable[65] = {0x80, 0x80, 0x90, 0x90, 0xA0, 0xA0, 0x00, 0x00};
    // The name table is indexed by column first, then row, so this sets the top row 0 and the
    // bottom row 23 across all 32 columns.
    for (int c = 0; c < 32; ++c) set.NameTable[std::size_t(c)][0] = set.NameTable[std::size_t(c)][23] = 1;
    for (int c = 10; c < 20; ++c) set.NameTable[std::size_t(c)][11] = 65;
    return set;
}

class ImportCli : public CliFolderTest {
protected:
    // Hides the base class's run and reduces its result to the exit code, which suits ASSERT_EQ.
    // Standard error is copied out if the caller asks for it, and is then replaced rather than
    // appended to.
    int run(const std::vector<std::string>& args, std::string* err = nullptr) const {
        const Result result = CliFolderTest::run(args);
        if (err) *err = result.err;
        return result.code;
    }
};

}  // namespace

// render, import, render: the two PNGs are the same bytes, for sets the
// characters can show exactly.
TEST_F(ImportCli, RenderImportRenderGivesTheSamePicture) {
    struct Case {
        const char* name;
        GraphicsSet set;
    };
    const Case cases[] = {
        {"new", NewGraphicsSet()},
        {"title", TitleSet()},
        {"random-256", RandomSet(11, 256)},
        {"random-17", RandomSet(12, 17)},
        {"random-200", RandomSet(13, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Spit(file("in.dat"), DatFileBytes(c.set));
        ASSERT_EQ(run({"render", "in.dat", "first.png"}), 0);
        std::string err;
        ASSERT_EQ(run({"import", "first.png", "imported.dat"}, &err), 0) << err;
        // With nothing merged, the importer claims an exact result, and the picture comparison
        // below then checks that claim. Pictures are compared, not DAT files, so the importer may
        // number the characters differently from in.dat.
        EXPECT_NE(err.find(" distinct cells, 0 merged"), std::string::npos) << err;
        ASSERT_EQ(run({"render", "imported.dat", "second.png"}), 0);
        EXPECT_EQ(Slurp(file("first.png")), Slurp(file("second.png")));
    }
}

// Catches an importer that reads PNG alone, one that goes by the extension
// rather than the content, and a format read with its colours changed: the
// same picture as BMP and GIF imports to the bytes its PNG does, and so do
// a JPEG and a JPEG named .png of a picture JPEG keeps.
TEST_F(ImportCli, ReadsEveryPictureFormatQtReads) {
    // A Qt build without one of these formats is reported here by the format's name, before it
    // shows up below as an import that fails.
    for (const char* format : {"png", "jpeg", "bmp", "gif"})
        EXPECT_TRUE(QImageReader::supportedImageFormats().contains(format)) << format;
    // BMP and GIF get all fifteen colours, while the JPEG files get black, grey and white, which
    // survive its lossy coding well enough to be matched to the same colours.
    const struct {
        const char* label;
        std::vector<int> colours;
        std::vector<std::pair<const char*, std::function<std::string(const QImage&)>>> files;
    } cases[] = {
        {"colours 1..15",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
         {{"pic.bmp", [](const QImage& p) { return Encoded(p, "BMP"); }}, {"pic.gif", test_support::GifBytes}}},
        {"black, grey and white",
         {1, 14, 15},
         {{"pic.jpg", [](const QImage& p) { return Encoded(p, "JPEG"); }},
          {"jpeg-named.png", [](const QImage& p) { return Encoded(p, "JPEG"); }}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Spit(file("in.dat"), DatFileBytes(test_support::BlocksSet(3, c.colours)));
        // The second case writes over pic.png, png.dat and out.dat from the first, hence --force
        // here and on the imports.
        ASSERT_EQ(run({"render", "in.dat", "pic.png", "--force"}), 0);
        // The other formats are encoded from the rendered PNG as loaded here, so that all files of
        // a case start from the same pixels.
        const QImage picture(QString::fromStdString(file("pic.png")));
        ASSERT_FALSE(picture.isNull());
        std::string err;
        ASSERT_EQ(run({"import", "pic.png", "png.dat", "--force"}, &err), 0) << err;
        for (const auto& [name, encode] : c.files) {
            SCOPED_TRACE(name);
            Spit(file(name), encode(picture));
            ASSERT_EQ(run({"import", name, "out.dat", "--force"}, &err), 0) << err;
            // EXPECT_TRUE on the comparison keeps a failure from printing two binary files.
            EXPECT_TRUE(Slurp(file("out.dat")) == Slurp(file("png.dat")));
        }
    }
}

// A failed import writes nothing and says why, exit 1; bad options exit 2.
TEST_F(ImportCli, RefusalsWriteNothing) {
    Spit(file("text.png"), "not a picture\n");
    // The complete eight-byte PNG signature gets this file recognised as a PNG, so it fails later
    // than text.png and with a different message.
    Spit(file("broken.png"), std::string("\x89PNG\r\n\x1A\n", 8) + "truncated");
    QImage large(300, 100, QImage::Format_RGB32);
    large.fill(Qt::white);
    ASSERT_TRUE(large.save(QString::fromStdString(file("large.png"))));
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // Both option cases expect 2 even though large.png alone would give 1, so bad options must be
    // reported ahead of the picture's size. The last case names the picture as its own output.
    const Case cases[] = {
        {{"import", "text.png", "out.dat"}, 1, "text.png is not a picture in a format this program reads (PNG, JPEG, BMP, GIF, ...)"},
        {{"import", "broken.png", "out.dat"}, 1, "Cannot read the PNG picture"},
        {{"import", "missing.png", "out.dat"}, 1, "Cannot read missing.png"},
        {{"import", "large.png", "out.dat"}, 1, "The picture is 300 x 100 pixels"},
        {{"import", "large.png", "out.dat", "--chars", "9-3"}, 2, "bad character range '9-3'"},
        {{"import", "large.png", "out.dat", "--dither", "fs"}, 2, "unknown dither 'fs'"},
        {{"import", "large.png", "out.dat", "--base", "missing.dat"}, 1, "missing.dat"},
        {{"import", "large.png", "large.png"}, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.message);
        std::string err;
        EXPECT_EQ(run(c.args, &err), c.code);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(file("out.dat")));
    }
    // The picture must have survived the case that named it as the output.
    EXPECT_EQ(QImage(QString::fromStdString(file("large.png"))).width(), 300);

    std::string err;
    ASSERT_EQ(run({"import", "large.png", "out.dat", "--fit"}, &err), 0) << err;
    GraphicsSet set = NewGraphicsSet();
    ASSERT_TRUE(ReadDatFile(file("out.dat"), set).loaded);
    // 300 x 100 fits as 256 x 85: rows 0..84 white, 85.. black.
    const int white = set.NameTable[0][0], edge = set.NameTable[0][10], black = set.NameTable[0][11];
    EXPECT_EQ(set.ColorTable[std::size_t(white)][0], 0xFF);
    EXPECT_EQ(set.ColorTable[std::size_t(edge)][4], 0xFF);
    EXPECT_EQ(set.ColorTable[std::size_t(edge)][5], 0x11);
    EXPECT_EQ(set.ColorTable[std::size_t(black)][0], 0x11);
}

// --chars 128-255 over a base file: the output is the base, byte for byte,
// but for the name table and the characters of the range.
TEST_F(ImportCli, RangeOverBaseKeepsTheRest) {
    // All 256 characters of the base hold random data, so a change to one outside the range shows
    // up.
    const GraphicsSet base = RandomSet(21, 256);
    Spit(file("base.dat"), DatFileBytes(base));
    // At most 100 distinct characters are on this screen, which fit into the 128 places from 128
    // to 255.
    Spit(file("picture.dat"), DatFileBytes(RandomSet(22, 100)));
    ASSERT_EQ(run({"render", "picture.dat", "picture.png"}), 0);
    std::string err;
    ASSERT_EQ(run({"import", "picture.png", "out.dat", "--chars", "128-255", "--base", "base.dat"}, &err), 0) << err;
    GraphicsSet imported = NewGraphicsSet();
    ASSERT_TRUE(ReadDatFile(file("out.dat"), imported).loaded);
    // Only the parts the import may change are taken from its output. Everything else in the
    // expected file comes from the base.
    GraphicsSet expected = base;
    expected.NameTable = imported.NameTable;
    for (int n = 128; n < 256; ++n) {
        expected.PatternTable[std::size_t(n)] = imported.PatternTable[std::size_t(n)];
        expected.ColorTable[std::size_t(n)] = imported.ColorTable[std::size_t(n)];
    }
    EXPECT_EQ(Slurp(file("out.dat")), DatFileBytes(expected));
    // The name table above was copied from the output itself, so names outside the range would
    // pass that comparison and have to be caught here.
    for (const auto& column : imported.NameTable)
        for (const Byte name : column) EXPECT_GE(name, 128);
}
