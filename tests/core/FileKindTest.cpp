// What a file holds, told by its first bytes, and what stands under a path.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cartridge/Cartridge.h"
#include "export/AsmSource.h"
#include "export/CSource.h"
#include "files/DatFile.h"
#include "files/FileKind.h"
#include "files/OutputMark.h"
#include "files/ProjectFile.h"
#include "fonts/FcvFile.h"

using namespace tavik;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// The C export of a set with one sprite colour changed, its tables plain or encoded as asked. Both
// forms are expected to be told as CExport. Each call has its own set and buffers.
std::string CExport(bool rle) {
    RleBuffers buffers;
    GraphicsSet set;
    set.SpriteColorTable[0] = 5;
    return CSourceText(set, {.encoding = rle ? TableEncoding::Rle : TableEncoding::Plain, .startLine = 0, .endLine = 23}, buffers);
}

// Only the first bytes of a file of that many.
std::string Head(const std::string& bytes, std::size_t size = kFileKindHeadSize) { return bytes.substr(0, size); }

class TempDir {
public:
    TempDir() {
        // mkdtemp creates the folder and writes its unique name over the six X in place, so the
        // pattern must be a writable string that ends in them.
        std::string pattern = (fs::path(testing::TempDir()) / "tavik-kind-XXXXXX").string();
        // The returned pointer points into pattern, so path_ has to take its own copy before the
        // constructor ends.
        path_ = mkdtemp(pattern.data());
    }
    // Runs also when an ASSERT leaves the test early. Links are removed as links and not followed,
    // and the FIFO and socket nodes go with the folder.
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next call looks at it. Writing an empty string still creates the file, which the empty-file case
// needs.
void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

// Each kind by its signature, and near misses of each. Catches a signature
// compared too short, in the wrong case or anywhere but at the start, a
// banner line skipped or taken from the wrong writer, line ends that are not
// accepted, and the cartridge size limit off by one.
TEST(FileKind, TellsEachKindByItsFirstBytes) {
    const std::string asmText = AsmSourceText(GraphicsSet{});
    std::string lfAsm = Head(asmText);
    std::erase(lfAsm, '\r');
    const struct {
        const char* name;
        std::string bytes;
        std::uint64_t size;  // 0: the bytes' own
        FileKind kind;
    } cases[] = {
        {"no bytes", "", 0, FileKind::Empty},
        {"a graphics file", DatFileBytes(GraphicsSet{}), 0, FileKind::Dat},
        {"a graphics file's head", Head(DatFileBytes(GraphicsSet{})), kDatFileSize, FileKind::Dat},
        {"\"NAME\" alone", "NAME", 0, FileKind::Dat},
        {"\"NAM\"", "NAM", 0, FileKind::Other},
        {"lower-case name", "name    DB      $20", 0, FileKind::Other},
        {"a font file", FcvFileBytes(GraphicsSet{}, "X"), 0, FileKind::Fcv},
        {"a font file's first 16 bytes", "FONT COLECOVISIO", 0, FileKind::Other},
        {"a PNG image", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, 0, FileKind::Png},
        {"a PNG signature with LF for CR LF", "\x89PNG\n\x1A\n\0\0\0"s, 0, FileKind::Other},
        {"a BMP image", "BM\x36\x40\x02\0"s, 0, FileKind::Bmp},
        {"a PPM image", "P6\n256 192\n255\n", 0, FileKind::Ppm},
        {"a plain-text PPM image", "P3\n1 1\n255\n0 0 0\n", 0, FileKind::Other},
        {"a JPEG image", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, 0, FileKind::Jpeg},
        {"FF D8 alone", "\xFF\xD8\x00"s, 0, FileKind::Other},
        {"a PDF document", "%PDF-1.4\n%\xE2\xE3\n", 0, FileKind::Pdf},
        {"\"%PDF\" without its dash", "%PDF1.4\n", 0, FileKind::Other},
        {"a C export", CExport(false), 0, FileKind::CExport},
        {"an encoded C export", CExport(true), 0, FileKind::CExport},
        {"a C export's head", Head(CExport(false)), 50000, FileKind::CExport},
        {"a C export with LF line ends", "/********************************************/\n"
                                         "/*                                          */\n"
                                         "/*   GRAPHICS TABLES  -  WIN TAVIK v3.00    */\n",
         0, FileKind::CExport},
        {"the C banner's first two lines", CExport(false).substr(0, 96), 0, FileKind::Other},
        {"the C banner's third line unended", CExport(false).substr(0, 142), 0, FileKind::Other},
        {"a user's C file", "/* my game */\n#include <coleco.h>\n", 0, FileKind::Other},
        {"another banner title", "/********************************************/\r\n"
                                 "/*                                          */\r\n"
                                 "/*   GRAPHICS TABLES  -  MY OWN TOOL        */\r\n",
         0, FileKind::Other},
        {"an assembler export", asmText, 0, FileKind::AsmExport},
        {"an assembler export with LF line ends", lfAsm, 60000, FileKind::AsmExport},
        {"the assembler banner's first five lines", asmText.substr(0, 5 * 48), 0, FileKind::Other},
        {"a user's assembler file", "; my game\r\n\t.byte $00\r\n", 0, FileKind::Other},
        {"a cartridge (55 AA)", "\x55\xAA"s + std::string(100, '\0'), 0, FileKind::Cartridge},
        {"a cartridge (AA 55)", "\xAA\x55"s + std::string(100, '\0'), 0, FileKind::Cartridge},
        {"a cartridge (\"AB\")", "AB" + std::string(100, '\0'), 0, FileKind::Cartridge},
        {"a cartridge of 32 KB", "\x55\xAA"s, kMaxCartridgeSize, FileKind::Cartridge},
        {"55 AA in a file over 32 KB", "\x55\xAA"s, kMaxCartridgeSize + 1, FileKind::Other},
        {"55 alone", "\x55\x00"s, 0, FileKind::Other},
        {"a project file", ProjectFileBytes(ProjectOfSet(GraphicsSet{})), 0, FileKind::Project},
        {"a project file's head", Head(ProjectFileBytes(ProjectOfSet(GraphicsSet{}))), 200000, FileKind::Project},
        {"a project without spaces", "{\"format\":\"tavik-project\"", 0, FileKind::Project},
        {"a project spaced out", "\r\n{\t\"format\" \r\n:\n  \"tavik-project\" ,", 0, FileKind::Project},
        {"a project whose format is not first", "{\"version\": 1, \"format\": \"tavik-project\"", 0, FileKind::Other},
        {"another format", "{\"format\": \"tavik-projects\"", 0, FileKind::Other},
        {"the format with a space inside", "{\"format\": \" tavik-project\"", 0, FileKind::Other},
        {"the format's name cut short", "{\"format\": \"tavik-proj", 0, FileKind::Other},
        {"a key in another case", "{\"Format\": \"tavik-project\"", 0, FileKind::Other},
        {"the format inside an array", "[{\"format\": \"tavik-project\"", 0, FileKind::Other},
        {"a note", "remember the milk\n", 0, FileKind::Other},
        {"one space", " ", 0, FileKind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KindOfBytes(c.bytes, c.size ? c.size : c.bytes.size()), c.kind) << FileKindName(KindOfBytes(c.bytes, c.size ? c.size : c.bytes.size()));
    }
}

namespace {

const std::string kMark(kOutputMark);

// A PNG chunk (its CRC is not looked at) and an image of such chunks.
std::string PngChunk(const std::string& type, const std::string& data) {
    const std::size_t n = data.size();
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + type + data + "CRC!";
}
std::string Png(const std::vector<std::string>& chunks) {
    std::string png(kPngSignature);
    png += PngChunk("IHDR", std::string(13, '\1'));
    for (const std::string& chunk : chunks) png += chunk;
    return png + PngChunk("IEND", "");
}

// A JPEG segment with its length, and an image of such segments.
std::string JpegSegment(char marker, const std::string& data) {
    const std::size_t n = data.size() + 2;
    return std::string{'\xFF', marker, char(n >> 8), char(n)} + data;
}
std::string Jpeg(const std::vector<std::string>& segments) {
    std::string jpeg = "\xFF\xD8"s + JpegSegment('\xE0', "JFIF\0\1\1\0\0\1\0\1\0\0"s);
    for (const std::string& segment : segments) jpeg += segment;
    return jpeg + "\xFF\xD9";
}

std::string Pdf(const std::string& info) { return "%PDF-1.4\n%\xE2\xE3\n1 0 obj\n<<\n" + info + "\n>>\nendobj\n"; }

// A cartridge of size bytes (55 AA, then 0xFF) with text at offset at.
std::string CartridgeWith(const std::string& text, std::size_t at, std::size_t size = 8192) {
    std::string rom = "\x55\xAA"s + std::string(size - 2, '\xFF');
    rom.replace(at, text.size(), text);
    return rom;
}

}  // namespace

// A PNG, JPEG, PPM, PDF or cartridge counts as what render, print or rom
// wrote only with their mark in its format's place, of any version. Catches
// a mark looked for anywhere in the file (in the image data, in a text of
// another keyword, after the scan or in the pixels), a mark compared
// without its keyword, a chunk or segment walk that loses its step, and a
// PDF string read without its escapes or its UTF-16 encoding.
TEST(FileKind, TellsAMarkedOutputByItsMark) {
    const std::string text = "Software\0"s + kMark;
    const std::string comment = "Software: " + kMark;
    const std::string qtCreator = "/Creator (\xFE\xFF\0T\0A\0V\0I\0K\0 \0\x39\0.\0\x39)"s;
    const struct {
        const char* name;
        std::string bytes;
        FileKind kind;
    } cases[] = {
        {"a PNG with the mark",
         Png({PngChunk("pHYs", std::string(9, '\0')), PngChunk("tEXt", text), PngChunk("IDAT", "x")}),
         FileKind::RenderedPng},
        {"a PNG marked by another version", Png({PngChunk("tEXt", "Software\0TAVIK 1.2"s)}), FileKind::RenderedPng},
        {"a PNG with another Software", Png({PngChunk("tEXt", "Software\0Photo Studio 2.1"s)}), FileKind::Png},
        {"a PNG with the mark as a Comment", Png({PngChunk("tEXt", "Comment\0"s + kMark)}), FileKind::Png},
        {"a PNG with the mark after IDAT", Png({PngChunk("IDAT", "x"), PngChunk("tEXt", text)}), FileKind::Png},
        {"a PNG with the mark in its data", Png({PngChunk("IDAT", text)}), FileKind::Png},
        {"a PNG chunk longer than the file", Png({}).substr(0, 20) + text, FileKind::Png},
        {"a JPEG with the mark", Jpeg({JpegSegment('\xFE', comment), "\xFF\xDA"s}), FileKind::RenderedJpeg},
        {"a JPEG with the mark after another segment",
         Jpeg({JpegSegment('\xDB', std::string(65, '\0')), JpegSegment('\xFE', comment)}), FileKind::RenderedJpeg},
        {"a JPEG with another comment", Jpeg({JpegSegment('\xFE', "Software: Photo Studio 2.1")}), FileKind::Jpeg},
        {"a JPEG with the mark in an APP1", Jpeg({JpegSegment('\xE1', comment)}), FileKind::Jpeg},
        {"a JPEG with the mark after the scan",
         Jpeg({JpegSegment('\xDA', "\1\1\0\0\x3F\0"s), JpegSegment('\xFE', comment)}), FileKind::Jpeg},
        {"a PPM with the mark", "P6\n# " + kMark + "\n256 192\n255\n", FileKind::RenderedPpm},
        {"a PPM with the mark among its fields", "P6 256\n#" + kMark + "\r192 255\n", FileKind::RenderedPpm},
        {"a PPM with another comment", "P6\n# scanned, not by " + kMark + "\n256 192\n255\n", FileKind::Ppm},
        {"a PPM with the mark in its pixels", "P6\n1 1\n255\n# " + kMark + "\n", FileKind::Ppm},
        {"a PDF with the mark", Pdf("/Creator (" + kMark + ")"), FileKind::PrintedPdf},
        {"a PDF with the mark as Qt writes it", Pdf("/Title (x)\n" + qtCreator), FileKind::PrintedPdf},
        {"a PDF with the mark in hex", Pdf("/Creator<FEFF00540041005600490 04B0020>"), FileKind::PrintedPdf},
        {"a PDF with the mark escaped", Pdf("/Creator (\\124AV\\\nIK \\(1\\))"), FileKind::PrintedPdf},
        {"a PDF of another Creator", Pdf("/Creator (Letter Writer 5)\n/Producer (" + kMark + ")"), FileKind::Pdf},
        {"a PDF with the mark as CreatorTool", Pdf("/CreatorTool (" + kMark + ")"), FileKind::Pdf},
        {"a PDF with the mark in a stream", Pdf("/Length 20") + "stream\n(" + kMark + ")", FileKind::Pdf},
        {"a PDF Creator unended", Pdf("/Creator (TAVIK").substr(0, 40), FileKind::Pdf},
        {"a cartridge with the mark", CartridgeWith(std::string(kCartridgeMark), 900), FileKind::PreviewCartridge},
        {"a cartridge of 32 KB with the mark at its end",
         CartridgeWith("TAVIK preview cartridge 0.1", kMaxCartridgeSize - 27, kMaxCartridgeSize),
         FileKind::PreviewCartridge},
        {"a cartridge with the output mark", CartridgeWith(kMark, 900), FileKind::Cartridge},
        {"a cartridge over 32 KB with the mark", CartridgeWith(std::string(kCartridgeMark), 900, kMaxCartridgeSize + 1),
         FileKind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KindOfBytes(c.bytes), c.kind) << FileKindName(KindOfBytes(c.bytes));
        EXPECT_EQ(FormatOf(c.kind), FormatOf(KindOfBytes(c.bytes)));
    }
}

// The preview cartridge of each machine is marked, and so is a PPM: catches
// a mark left out or placed past what KindOfPath reads.
TEST(FileKind, MarksThePreviewCartridgeAndThePpmImage) {
    for (const auto machine : {CartridgeMachine::Coleco, CartridgeMachine::Msx}) {
        const CartridgeImage image = BuildCartridge(GraphicsSet{}, {machine, TableEncoding::Plain, true});
        const std::string bytes(image.bytes.begin(), image.bytes.end());
        EXPECT_EQ(KindOfBytes(Head(bytes), bytes.size()), FileKind::PreviewCartridge) << CartridgeMachineName(machine);
    }
    EXPECT_EQ(PpmWithMark("P6\n1 1\n255\n\n\n\n"), "P6\n# " + kMark + "\n1 1\n255\n\n\n\n");
    EXPECT_EQ(KindOfBytes(PpmWithMark("P6\n1 1\n255\n\n\n\n")), FileKind::RenderedPpm);
    for (const std::string other : {"P3\n1 1\n255\n0 0 0\n", "P6", ""}) EXPECT_EQ(PpmWithMark(other), other);
}

// The node under a path, and the content of a regular file only. Catches a
// FIFO opened to be read (the test would hang), a link judged by itself
// instead of its target, a missing file taken for one that cannot be looked
// at, and a file read beyond its head.
TEST(FileKind, LooksAtAPathThroughItsLinks) {
    TempDir dir;
    Spit(dir.file("font.fcv"), FcvFileBytes(GraphicsSet{}, "X"));
    Spit(dir.file("big.bin"), "\x55\xAA"s + std::string(kMaxCartridgeSize, '\0'));
    Spit(dir.file("empty"), "");
    Spit(dir.file("plain"), "text");
    // A relative target is resolved from the link's own folder, so this reaches the font file
    // whatever the working directory is.
    fs::create_symlink("font.fcv", dir.file("link"));
    fs::create_symlink("nowhere", dir.file("dangling"));
    fs::create_directory(dir.file("folder"));
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("socket");
    // Strictly less, so that one byte is left for the ending zero: copy writes none, and the
    // zeroed address supplies it.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    // bind is what creates the socket's node in the folder; nothing has to listen on it.
    ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const struct {
        const char* name;
        FileNode node;
        FileKind kind;
    } cases[] = {
        {"font.fcv", FileNode::Regular, FileKind::Fcv},
        {"big.bin", FileNode::Regular, FileKind::Other},  // its size, not its head's, counts
        {"empty", FileNode::Regular, FileKind::Empty},
        {"plain", FileNode::Regular, FileKind::Other},
        {"link", FileNode::Regular, FileKind::Fcv},
        {"dangling", FileNode::Missing, FileKind::Other},
        {"missing", FileNode::Missing, FileKind::Other},
        {"folder", FileNode::Folder, FileKind::Other},
        {"fifo", FileNode::Fifo, FileKind::Other},
        {"socket", FileNode::Socket, FileKind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PathKind there = KindOfPath(dir.file(c.name));
        EXPECT_EQ(there.node, c.node);
        EXPECT_EQ(there.kind, c.kind);
        // A missing path is an answer and not an error, so the text stays empty there too.
        EXPECT_EQ(there.error, "");
    }
    close(sock);

    // A path that goes on below a regular file fails with ENOTDIR, not ENOENT, so it is expected
    // as Unknown with the system's message and not as Missing.
    const PathKind below = KindOfPath(dir.file("plain") + "/x");
    EXPECT_EQ(below.node, FileNode::Unknown);
    EXPECT_EQ(below.error, "Not a directory");
    const PathKind device = KindOfPath("/dev/null");
    EXPECT_EQ(device.node, FileNode::CharacterDevice);
}
