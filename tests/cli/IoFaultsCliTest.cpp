// Faults of the file system under tavik-cli's inputs and outputs: one line
// naming the path and the reason, exit 1, nothing on standard output, and no
// file created or changed. The unreadable file and the read-only folder need
// an ordinary user: where the tests run as root, tavik-cli runs as nobody.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QBuffer>
#include <QImage>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <random>

#include "CliTestSupport.h"
#include "OrdinaryUser.h"
#include "files/DatFile.h"
#include "fonts/FcvFile.h"

using namespace tavik;
using namespace tavik::test_support;
namespace fs = std::filesystem;

namespace {

using Result = CliResult;

// A failure to open or encode is recorded against the running test but does not stop it, so the
// caller may get back empty or partial bytes.
std::string PngBytes(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    EXPECT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    return png.toStdString();
}

// Gives each test a folder owned by the ordinary user, holding a valid graphics file and a small
// picture. Tests call the inherited run for faults that hold for every user, and runAsOrdinaryUser
// for those that depend on permissions, which root would pass.
class IoFaultsCli : public CliFolderTest {
protected:
    void SetUp() override {
        CliFolderTest::SetUp();
        ASSERT_TRUE(GiveToOrdinaryUser(dir_.string()));
        GraphicsSet set = NewGraphicsSet();
        Spit(file("art.dat"), DatFileBytes(set));
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        Spit(file("picture.png"), PngBytes(picture));
        // These files were written after the folder was handed over, so each has to be handed over
        // on its own.
        for (const char* name : {"art.dat", "picture.png"}) ASSERT_TRUE(GiveToOrdinaryUser(file(name)));

        // The ordinary user may not reach the build folder (a checkout in a
        // private folder): it runs copies of both halves from a folder of
        // the test's own.
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "tavik-cli-bin-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        programs_ = pattern;
        ASSERT_TRUE(GiveToOrdinaryUser(programs_.string()));
        const fs::path built(TAVIK_CLI);
        // Both programs keep their names and stay side by side, as they are in the build folder.
        for (const fs::path& half : {built, built.parent_path() / "tavik-cli-qt"})
            fs::copy_file(half, programs_ / half.filename());
    }
    void TearDown() override {
        // This folder was made apart from the base class's own, so it is removed here.
        fs::remove_all(programs_);
        CliFolderTest::TearDown();
    }
    // tavik-cli run as an ordinary user; nullopt where the test cannot switch.
    std::optional<Result> runAsOrdinaryUser(const std::vector<std::string>& args) const {
        // The result comes back as one string, so the three parts are packed as exit code,
        // newline, standard error, NUL, standard output. Standard error may contain newlines,
        // since the first newline ends the number, but it must not contain a NUL. Standard output
        // comes last and may contain anything.
        const std::optional<std::string> packed = RunAsOrdinaryUser([&] {
            const Result r = RunCli(dir_, args, "", (programs_ / fs::path(TAVIK_CLI).filename()).string());
            return std::to_string(r.code) + '\n' + r.err + '\0' + r.out;
        });
        if (!packed) return std::nullopt;
        Result result;
        // For "1", newline, "ab", NUL, "cd" the newline is at 1 and the NUL at 4: the code is 1,
        // the error text is the 4 - 1 - 1 = 2 characters from position 2, and the output starts at
        // 5.
        const auto line = packed->find('\n'), nul = packed->find('\0');
        result.code = std::stoi(packed->substr(0, line));
        result.err = packed->substr(line + 1, nul - line - 1);
        result.out = packed->substr(nul + 1);
        return result;
    }

    // Holds the copies that runAsOrdinaryUser starts; made in SetUp and deleted in TearDown.
    fs::path programs_;
};

}  // namespace

// A missing file, a folder, an unreadable file, an empty file and one of many
// megabytes as the graphics file, the font file and the picture. A picture of
// many megabytes is a valid one far larger than the screen.
TEST_F(IoFaultsCli, InputFaultsNameTheFileAndWriteNothing) {
    // Random pixels hardly compress: 2400 x 1800 x 3 bytes is 12,960,000, so the PNG stays above
    // the 10 MiB asserted below. A plain picture of this size would shrink to a small file and not
    // test a large input.
    QImage large(2400, 1800, QImage::Format_RGB32);
    std::mt19937 random(3);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x) large.setPixel(x, y, QRgb(random()) | 0xFF000000u);
    const std::string largePng = PngBytes(large);
    ASSERT_GT(largePng.size(), std::size_t(10 << 20));

    // One row for each command and the input it reads. The signature does double duty: it is the
    // text a valid file begins with, and its absence selects the picture's messages and contents
    // in the switch below. tooLarge is used only together with a signature.
    const struct {
        const char* kind;
        const char* input;
        std::function<std::vector<std::string>(const std::string& in)> args;
        const char* signature;  // nullptr: a picture
        const char* tooLarge;
    } kinds[] = {
        {"graphics file", "in.dat", [&](const std::string& in) { return std::vector<std::string>{"export-c", in, file("out.c")}; },
         "NAME", "a DAT file"},
        {"graphics file", "in.dat",
         [&](const std::string& in) { return std::vector<std::string>{"rom", in, file("out.rom"), "--machine", "msx"}; }, "NAME",
         "a DAT file"},
        {"font file", "in.fcv",
         [&](const std::string& in) { return std::vector<std::string>{"load-font", file("art.dat"), in, file("out.dat")}; },
         "FONT COLECOVISION", "a font file"},
        {"picture", "in.png", [&](const std::string& in) { return std::vector<std::string>{"import", in, file("out.dat")}; }, nullptr,
         nullptr},
    };
    enum class Fault { Missing, Folder, Unreadable, Empty, Huge };
    const struct {
        const char* name;
        Fault fault;
    } faults[] = {{"missing", Fault::Missing}, {"folder", Fault::Folder}, {"unreadable", Fault::Unreadable},
                  {"empty", Fault::Empty},     {"many megabytes", Fault::Huge}};
    for (const auto& k : kinds)
        for (const auto& f : faults) {
            SCOPED_TRACE(std::string(k.kind) + ", " + f.name);
            const std::string in = file(k.input);
            // The fault before may have left a folder or an unreadable file under this name, and
            // both DAT rows use in.dat, so each round starts with nothing there.
            fs::remove_all(in);
            std::string message;
            switch (f.fault) {
            case Fault::Missing: message = "Cannot read " + in + ": No such file or directory"; break;
            case Fault::Folder:
                fs::create_directory(in);
                message = "Cannot read " + in + ": Is a directory";
                break;
            case Fault::Unreadable:
                // The contents begin as a valid file would, so that the permissions are what stops
                // the command. They have to be written before the permissions are taken away.
                Spit(in, k.signature ? std::string(k.signature) + "\r\n" : Slurp(file("picture.png")));
                fs::permissions(in, fs::perms::none);
                message = "Cannot read " + in + ": Permission denied";
                break;
            case Fault::Empty:
                Spit(in, "");
                // An empty file can be opened and read, so the refusal is about its contents
                // rather than a system error.
                message = k.signature ? in + " does not begin with \"" + k.signature + "\"" : in + " is not a picture in a format this program reads (PNG, JPEG, BMP, GIF, ...)";
                break;
            case Fault::Huge:
                if (k.signature) {
                    // The signature is right and 12 MiB of spaces follow, so the size is what must
                    // be refused, not the beginning of the file.
                    Spit(in, std::string(k.signature) + std::string(12 << 20, ' '));
                    message = in + " is larger than 1 MiB, too large for " + k.tooLarge;
                } else {
                    // A picture of many megabytes is refused for its dimensions, not for its
                    // length in bytes.
                    Spit(in, largePng);
                    message = "The picture is 2400 x 1800 pixels, larger than the screen's 256 x 192; --fit scales it down";
                }
                break;
            }
            // Taken once the faulty input is in place, so the comparison after the run shows just
            // what the command did.
            const std::vector<std::string> before = listing();
            std::optional<Result> result;
            // Root can read a file whatever its mode, so this fault needs the switch of user.
            if (f.fault == Fault::Unreadable) {
                result = runAsOrdinaryUser(k.args(in));
                if (!result) {
                    std::cout << "[ SKIPPED  ] " << k.kind << ", unreadable: cannot switch to an ordinary user here\n";
                    // Leaves out this one combination and goes on, where GTEST_SKIP would end the
                    // whole test.
                    continue;
                }
            } else {
                result = run(k.args(in));
            }
            EXPECT_EQ(result->code, 1);
            // Comparing the whole text also rules out extra lines, such as warnings from a
            // library.
            EXPECT_EQ(result->err, "tavik-cli: " + message + "\n");
            EXPECT_EQ(result->out, "");
            EXPECT_EQ(listing(), before);
        }
}

// Every writing command, its output in a missing folder, a folder of the
// output's name, a full device (a node of 1:7 in the test's folder) and a
// folder the user may not write to.
TEST_F(IoFaultsCli, OutputFaultsNameTheFileAndChangeNothing) {
    const std::string art = file("art.dat");
    // Each command is given valid input, so the output path is its one fault. The import reports
    // its count before it writes: the 16 x 16 blue picture gives four equal cells, and the rest of
    // the screen is the second distinct one.
    const struct {
        const char* command;
        std::function<std::vector<std::string>(const std::string& out)> args;
        const char* name;
        const char* before = "";  // what the command reports before it writes
    } commands[] = {
        {"new", [](const std::string& out) { return std::vector<std::string>{"new", "--force", out}; }, "x.dat"},
        {"render", [&](const std::string& out) { return std::vector<std::string>{"render", art, out}; }, "x.png"},
        {"print", [&](const std::string& out) { return std::vector<std::string>{"print", art, out}; }, "x.pdf"},
        {"export-c", [&](const std::string& out) { return std::vector<std::string>{"export-c", art, out}; }, "x.c"},
        {"export-asm", [&](const std::string& out) { return std::vector<std::string>{"export-asm", art, out}; }, "x.asm"},
        {"save-font", [&](const std::string& out) { return std::vector<std::string>{"save-font", art, out}; }, "x.fcv"},
        {"load-font", [&](const std::string& out) { return std::vector<std::string>{"load-font", art, "builtin:1", out}; }, "x.dat"},
        {"rom", [&](const std::string& out) { return std::vector<std::string>{"rom", art, out, "--machine", "coleco"}; }, "x.rom"},
        {"import", [&](const std::string& out) { return std::vector<std::string>{"import", file("picture.png"), out}; }, "x.dat",
         "tavik-cli: 2 distinct cells, 0 merged\n"},
    };
    const std::string full = file("full");
    // Making a device node takes root, and a file system mounted without device support lets the
    // node be made but not opened. The trial open finds that out, and the full-device case is left
    // out if any step fails.
    const bool haveFull = geteuid() == 0 && mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0 && [&] {
        const int fd = ::open(full.c_str(), O_WRONLY);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }();
    const std::string locked = file("locked");
    fs::create_directory(locked);
    // The folder is handed over while still writable and then loses write permission for everyone,
    // its owner included. Reading and entering stay allowed, so creating a file is what fails.
    ASSERT_TRUE(GiveToOrdinaryUser(locked));
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        // Taken before the folder target is made; that folder is removed again before the listings
        // are compared.
        const std::vector<std::string> before = listing();
        const std::string folderTarget = file(c.name);
        fs::create_directory(folderTarget);
        // The folder "gone" is not created by this test, so the first path has no parent. The last
        // case needs the ordinary user because root may write in spite of the mode.
        const struct {
            const char* fault;
            std::string out;
            const char* reason;
            bool asOrdinaryUser;
        } cases[] = {
            {"missing folder", file("gone/") + c.name, "No such file or directory", false},
            {"a folder", folderTarget, "Is a directory", false},
            {"full device", full, "No space left on device", false},
            {"read-only folder", locked + "/" + c.name, "Permission denied", true},
        };
        for (const auto& fault : cases) {
            SCOPED_TRACE(fault.fault);
            if (fault.out == full && !haveFull) continue;
            std::optional<Result> result = fault.asOrdinaryUser ? runAsOrdinaryUser(c.args(fault.out)) : run(c.args(fault.out));
            if (!result) {
                std::cout << "[ SKIPPED  ] " << c.command << ", " << fault.fault << ": cannot switch to an ordinary user here\n";
                continue;
            }
            EXPECT_EQ(result->code, 1);
            // The parentheses make the right side a std::string first; without them two character
            // pointers would be added, which does not compile.
            EXPECT_EQ(result->err, c.before + ("tavik-cli: Cannot write " + fault.out + ": " + fault.reason + "\n"));
            EXPECT_EQ(result->out, "");
        }
        // fs::remove deletes a folder only when it is empty and throws otherwise, so a file left
        // inside the target also fails the test.
        fs::remove(folderTarget);
        EXPECT_EQ(listing(), before);
        EXPECT_TRUE(fs::is_empty(locked));
        if (haveFull) {
            // A command that replaced its target with a new file would leave a regular file here
            // instead of the device.
            EXPECT_TRUE(fs::is_character_file(full));
        }
    }
    // Gives the owner write permission back so that the cleanup can delete whatever the folder may
    // hold.
    fs::permissions(locked, fs::perms::owner_all);
}

// A picture whose pixels would not fit in memory (its header says 20000 x
// 20000) is refused with its size, before any pixel is decoded.
TEST_F(IoFaultsCli, PictureTooLargeToDecodeIsRefusedWithItsSize) {
    // The CRC-32 that PNG puts at the end of each chunk, worked out bit by bit. 0u - (c & 1u) is
    // all ones when the low bit is set and zero otherwise, so the constant is applied just for set
    // bits: 2 becomes 1, while 1 becomes 0xEDB88320. The bytes are read as unsigned char, because
    // a negative char would disturb the upper bits.
    const auto crc = [](const std::string& bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (const unsigned char b : bytes) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    // PNG numbers are stored with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
    const auto u32 = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The length counts the data alone, while the checksum covers the type and the data.
    const auto chunk = [&](const std::string& type, const std::string& data) {
        return u32(std::uint32_t(data.size())) + type + data + u32(crc(type + data));
    };
    const std::string header = u32(20000) + u32(20000) + std::string{8, 2, 0, 0, 0};  // 8-bit RGB
    // The header chunk is well formed with a correct checksum, so its size can be believed. The 64
    // letters in IDAT are not compressed data, so a program that tried to decode them would fail
    // with some other message than the one expected.
    Spit(file("giant.png"), std::string("\x89PNG\r\n\x1A\n", 8) + chunk("IHDR", header) + chunk("IDAT", std::string(64, 'x')) +
                                chunk("IEND", ""));
    const std::vector<std::string> before = listing();
    // --fit rules out the refusal for being larger than the screen, which leaves the limit on
    // reading.
    const Result result = run({"import", file("giant.png"), file("out.dat"), "--fit"});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, "tavik-cli: " + file("giant.png") + " is 20000 x 20000 pixels, too large to read\n");
    EXPECT_EQ(listing(), before);
}
