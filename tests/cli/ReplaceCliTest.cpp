// Which existing file each writing command of tavik-cli may replace: only one
// of the kind it writes (told by content, and for render, print and rom by
// their mark) or an empty one, any regular file with --force; what is no
// regular file is written in place or refused.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "FifoReader.h"
#include "export/AsmSource.h"
#include "export/CSource.h"
#include "files/DatFile.h"
#include "files/FileKind.h"
#include "files/ProjectFile.h"
#include "fonts/FcvFile.h"
#include "model/GraphicsSet.h"

using namespace tavik;
using namespace std::string_literals;
namespace fs = std::filesystem;

using tavik::test_support::CliFolderTest;
using tavik::test_support::FifoReader;
using tavik::test_support::Slurp;
using tavik::test_support::Spit;
using Result = tavik::test_support::CliResult;

namespace {

// A writing command: its arguments with "OUT" for the output, the kind it
// writes, what the refusal says it wants, and for a command that marks its
// output (or render's BMP, which cannot be marked), the refusal of a file of
// the same format without the mark.
struct Writer {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    FileKind writes;
    const char* wanted;
    const char* unmarked = nullptr;
};

void PrintTo(const Writer& writer, std::ostream* os) { *os << writer.name; }

const Writer kWriters[] = {
    {"new", {"new", "OUT"}, "out.dat", FileKind::Dat, ""},
    {"load_font", {"load-font", "in.dat", "builtin:1", "OUT"}, "out.dat", FileKind::Dat, "a graphics file"},
    {"import", {"import", "in.png", "OUT"}, "out.dat", FileKind::Dat, "a graphics file"},
    {"save_font", {"save-font", "in.dat", "OUT"}, "out.fcv", FileKind::Fcv, "a font file"},
    {"render", {"render", "in.dat", "OUT"}, "out.png", FileKind::RenderedPng, "a PNG image",
     "holds a PNG image not written by tavik-cli render"},
    {"render_jpeg", {"render", "in.dat", "OUT"}, "out.jpg", FileKind::RenderedJpeg, "a JPEG image",
     "holds a JPEG image not written by tavik-cli render"},
    {"render_ppm", {"render", "in.dat", "OUT"}, "out.ppm", FileKind::RenderedPpm, "a PPM image",
     "holds a PPM image not written by tavik-cli render"},
    {"render_bmp", {"render", "in.dat", "OUT"}, "out.bmp", FileKind::Bmp, "a BMP image",
     "holds a BMP image, which has no place for the mark of tavik-cli render"},
    {"print", {"print", "in.dat", "OUT"}, "out.pdf", FileKind::PrintedPdf, "a PDF document",
     "holds a PDF document not written by tavik-cli print"},
    {"export_c", {"export-c", "in.dat", "OUT"}, "out.c", FileKind::CExport, "an earlier export-c output"},
    {"export_asm", {"export-asm", "in.dat", "OUT"}, "out.asm", FileKind::AsmExport, "an earlier export-asm output"},
    {"rom", {"rom", "in.dat", "OUT", "--machine", "coleco"}, "out.rom", FileKind::PreviewCartridge,
     "a cartridge image", "holds a cartridge image not written by tavik-cli rom"},
    {"project_new", {"project", "new", "OUT", "--from", "in.dat"}, "out.tavik", FileKind::Project, "a project file"},
    {"project_extract", {"project", "extract", "in.tavik", "screen0", "OUT"}, "out.dat", FileKind::Dat,
     "a graphics file"},
};

// A picture of the user's own, as another program writes it: Qt's writer
// with a Software text of its own.
std::string UsersPicture(const char* format) {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(0x336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setText("Software", "Photo Studio 2.1");
    EXPECT_TRUE(writer.write(image)) << format;
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// An existing file of each kind (none of them what any command would write
// from in.dat), and files of the user's own.
struct Existing {
    const char* name;
    std::string bytes;
    FileKind kind;
};

std::vector<Existing> ExistingFiles() {
    RleBuffers buffers;
    // A game: its header, code, and padding to 8 KB.
    std::string game = "\x55\xAA"s + std::string(1000, '\x01');
    game.resize(8192, '\xFF');
    return {
        {"empty", "", FileKind::Empty},
        {"graphics file", DatFileBytes(GraphicsSet{}), FileKind::Dat},
        {"font file", FcvFileBytes(GraphicsSet{}, "OLD"), FileKind::Fcv},
        {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR old"s, FileKind::Png},
        {"user's PNG", UsersPicture("PNG"), FileKind::Png},
        {"BMP", "BM old"s, FileKind::Bmp},
        {"PPM", "P6\n1 1\n255\n\0\0\0"s, FileKind::Ppm},
        {"user's PPM", "P6\n# scanned\n1 1\n255\n\0\0\0"s, FileKind::Ppm},
        {"JPEG", "\xFF\xD8\xFF\xE0 old"s, FileKind::Jpeg},
        {"user's JPEG", UsersPicture("JPG"), FileKind::Jpeg},
        {"PDF", "%PDF-1.4\n% old\n", FileKind::Pdf},
        {"user's PDF", "%PDF-1.4\n1 0 obj\n<<\n/Creator (Letter Writer 5)\n>>\nendobj\n", FileKind::Pdf},
        {"C export", CSourceText(GraphicsSet{}, {}, buffers), FileKind::CExport},
        {"assembler export", AsmSourceText(GraphicsSet{}), FileKind::AsmExport},
        {"project file", ProjectFileBytes(ProjectOfSet(GraphicsSet{})), FileKind::Project},
        {"cartridge", "\x55\xAA"s + std::string(1000, '\x01'), FileKind::Cartridge},
        {"user's game", game, FileKind::Cartridge},
        {"user's C file", "/* my game */\n#include <coleco.h>\nint main(void) { return 0; }\n", FileKind::Other},
        {"note", "remember the milk\n", FileKind::Other},
    };
}

std::vector<std::string> WithOutput(const Writer& writer, const std::string& out) {
    std::vector<std::string> args = writer.args;
    for (auto& arg : args)
        if (arg == "OUT") arg = out;
    return args;
}

class ReplaceCli : public CliFolderTest, public ::testing::WithParamInterface<Writer> {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        GraphicsSet set = NewGraphicsSet();
        set.PatternTable[65].fill(0x3C);
        set.NameTable[2][3] = 65;
        Spit(file("in.dat"), DatFileBytes(set));
        Spit(file("in.tavik"), ProjectFileBytes(ProjectOfSet(set)));
        ASSERT_EQ(run({"render", "in.dat", "in.png"}).code, 0);
    }

    // What render, print and rom wrote earlier from another set: the files
    // they replace as their own.
    std::vector<Existing> earlierOutputs() {
        Spit(file("other.dat"), DatFileBytes(NewGraphicsSet()));
        const struct { const char* name; std::vector<std::string> args; FileKind kind; } outputs[] = {
            {"rendered PNG", {"render", "other.dat", "earlier.png"}, FileKind::RenderedPng},
            {"rendered JPEG", {"render", "other.dat", "earlier.jpg"}, FileKind::RenderedJpeg},
            {"rendered PPM", {"render", "other.dat", "earlier.ppm"}, FileKind::RenderedPpm},
            {"printed PDF", {"print", "other.dat", "earlier.pdf"}, FileKind::PrintedPdf},
            {"preview cartridge", {"rom", "other.dat", "earlier.rom", "--machine", "msx"}, FileKind::PreviewCartridge},
        };
        std::vector<Existing> files;
        for (const auto& output : outputs) {
            EXPECT_EQ(run(output.args).code, 0) << output.name;
            files.push_back({output.name, Slurp(file(output.args[2])), output.kind});
            fs::remove(file(output.args[2]));
        }
        fs::remove(file("other.dat"));
        return files;
    }
};

}  // namespace

// Catches a command that replaces a file of another kind (the user's C file,
// a font file, a picture), a user's picture, PDF or game of the format it
// writes (no mark, or a BMP), refuses one of its own kind or an empty one,
// ignores --force, leaves the file half-changed, or names the wrong kinds.
TEST_P(ReplaceCli, ReplacesOnlyItsOwnKindUnlessForced) {
    const Writer& writer = GetParam();
    const bool isNew = writer.writes == FileKind::Dat && writer.args.front() == "new";
    std::vector<Existing> existingFiles = ExistingFiles();
    for (Existing& earlier : earlierOutputs()) existingFiles.push_back(std::move(earlier));
    for (const Existing& existing : existingFiles)
        for (const bool force : {false, true}) {
            SCOPED_TRACE(std::string(existing.name) + (force ? ", --force" : ""));
            ASSERT_EQ(KindOfBytes(existing.bytes), existing.kind);
            const std::string out = file(writer.out);
            Spit(out, existing.bytes);
            std::vector<std::string> args = WithOutput(writer, out);
            if (force) args.push_back("--force");
            const std::vector<std::string> before = listing();
            const Result result = run(args);
            const bool ownKind = existing.kind == writer.writes && writer.writes != FileKind::Bmp;
            const bool replaced = force || (!isNew && (ownKind || existing.kind == FileKind::Empty));
            if (replaced) {
                EXPECT_EQ(result.code, 0) << result.err;
                EXPECT_EQ(result.err.find("tavik-cli: " + out), std::string::npos) << result.err;
                const std::string now = Slurp(out);
                EXPECT_EQ(KindOfBytes(now), writer.writes);
                EXPECT_FALSE(now == existing.bytes);
            } else {
                EXPECT_EQ(result.code, 1);
                // The last line (import reports its cells before).
                const bool sameFormat = writer.unmarked && existing.kind == FormatOf(writer.writes);
                const std::string refusal =
                    isNew        ? "tavik-cli: " + out + " already exists; give --force to replace it\n"
                    : sameFormat ? "tavik-cli: " + out + ": " + writer.unmarked + "; give --force to replace it\n"
                                 : "tavik-cli: " + out + ": holds " + FileKindName(existing.kind) + ", not " +
                                       writer.wanted + "; give --force to replace it\n";
                EXPECT_TRUE(result.err.ends_with(refusal)) << result.err;
                EXPECT_TRUE(Slurp(out) == existing.bytes);
            }
            EXPECT_EQ(listing(), before);  // no temporary file left
            fs::remove(out);
        }
}

// A symbolic link is judged by the file it names, and replacing through it
// keeps the link. Catches the link itself looked at (or replaced), and a
// dangling link refused although nothing is there to lose.
TEST_P(ReplaceCli, JudgesALinkByItsTarget) {
    const Writer& writer = GetParam();
    const std::string out = file(writer.out), target = file("target");
    fs::create_symlink("target", out);
    const std::string note = "remember the milk\n";
    Spit(target, note);
    const Result refused = run(WithOutput(writer, out));
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find(out), std::string::npos) << refused.err;
    EXPECT_EQ(Slurp(target), note);

    fs::remove(target);  // dangling: the command creates the file it names
    const Result created = run(WithOutput(writer, out));
    EXPECT_EQ(created.code, 0) << created.err;
    EXPECT_TRUE(fs::is_symlink(out));
    EXPECT_EQ(KindOfBytes(Slurp(target)), writer.writes);

    if (writer.args.front() == "new") return;  // refuses whatever is there
    const Result again = run(WithOutput(writer, out));  // its own output now
    EXPECT_EQ(again.code, writer.writes == FileKind::Bmp ? 1 : 0) << again.err;
    EXPECT_TRUE(fs::is_symlink(out));
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, ReplaceCli, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) { return std::string(info.param.name); });

namespace {

class ReplaceNodeCli : public CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        Spit(file("in.dat"), DatFileBytes(GraphicsSet{}));
    }
};

}  // namespace

// A FIFO is written in place and never opened to be read (which would wait
// for a writer for ever, or take the reader's place); with a reader at the
// other end the job ends and the FIFO stays one.
TEST_F(ReplaceNodeCli, FifoIsWrittenInPlaceUnchecked) {
    const std::string fifo = file("fifo.c");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const Result expected = run({"export-c", "in.dat", "-"});
    FifoReader reader(fifo);
    const Result result = run({"export-c", "in.dat", fifo});
    EXPECT_TRUE(reader.finish() == expected.out);
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A character device is written in place, never read to be checked: a node
// of the zero device (1:5) in the test's folder reads as zeros, which a
// check would take for a file of another kind, and swallows what is written.
TEST_F(ReplaceNodeCli, CharacterDeviceIsWrittenInPlaceUnchecked) {
    if (geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
    const std::string zero = file("zero.asm");
    if (mknod(zero.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0) GTEST_SKIP() << "mknod: " << std::strerror(errno);
    const Result result = run({"export-asm", "in.dat", zero});
    if (result.code != 0 && result.err.find("Permission denied") != std::string::npos)
        GTEST_SKIP() << "device nodes cannot be opened here";
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(fs::is_character_file(zero));
}

// Folders, sockets and block devices are refused even with --force, and stay
// what they were. The block device is a node of an unassigned number (the
// range kept for local use), so no real device is ever reached.
TEST_F(ReplaceNodeCli, FolderSocketAndBlockDeviceStayRefusedWithForce) {
    fs::create_directory(file("folder.c"));
    const std::string socketPath = file("socket.c");
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct Case { std::string path; const char* reason; };
    std::vector<Case> cases = {{file("folder.c"), "Is a directory"}, {socketPath, "Is a socket, not a file"}};
    const std::string block = file("block.c");
    if (geteuid() == 0 && mknod(block.c_str(), S_IFBLK | 0600, makedev(240, 250)) == 0)
        cases.push_back({block, "Is a block device, not a file"});
    for (const Case& c : cases)
        for (const bool force : {false, true}) {
            SCOPED_TRACE(c.path + (force ? " --force" : ""));
            std::vector<std::string> args = {"export-c", "in.dat", c.path};
            if (force) args.push_back("--force");
            const Result result = run(args);
            EXPECT_EQ(result.code, 1);
            EXPECT_EQ(result.err, "tavik-cli: Cannot write " + c.path + ": " + c.reason + "\n");
        }
    close(sock);
    EXPECT_TRUE(fs::is_directory(file("folder.c")));
    EXPECT_TRUE(fs::is_socket(socketPath));
    if (cases.size() == 3) {
        EXPECT_TRUE(fs::is_block_file(block));
    }
}
