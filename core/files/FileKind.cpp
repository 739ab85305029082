/*
 * Tells what a path holds from its node type and its leading bytes. KindOfPath looks at the node
 * first and reads up to kFileKindHeadSize bytes of a regular file; KindOfBytes then tests that
 * head against signatures, the exporters' banners and the opening of a project, and the first
 * match wins. Where a format can carry a mark, the checks of OutputMark split it into a marked and
 * an unmarked kind, which FormatOf folds together again. The expected banners are built once, on
 * first use, and shared by later calls.
 */
#include "files/FileKind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "export/AsmSource.h"
#include "export/CSource.h"
#include "files/DatFile.h"
#include "files/OutputMark.h"
#include "files/ProjectFile.h"
#include "files/TextLine.h"
#include "fonts/FcvFile.h"

namespace tavik {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kJpegSignature = "\xFF\xD8\xFF"sv;

// The first count lines of text, their line ends dropped.
std::vector<std::string> FirstLines(std::string_view text, int count) {
    // Holds fewer than count lines when the text ends early, so a short text compares unequal to a
    // full banner.
    std::vector<std::string> lines;
    TextLineReader reader(text);
    for (int i = 0; i < count && !reader.atEnd(); ++i) lines.push_back(reader.ReadTextLine());
    return lines;
}

// The banner lines that tell an export: taken from what the exporters write,
// so that they can never differ from it.
const std::vector<std::string>& CBanner() {
    // Initialised on the first call only; the export is generated from an empty set, and nothing
    // but its first three lines is kept. The comparison therefore relies on those lines not
    // varying with the set or the options.
    static const std::vector<std::string> banner = [] {
        RleBuffers buffers;
        return FirstLines(CSourceText(GraphicsSet{}, CExportOptions{}, buffers), 3);
    }();
    return banner;
}

const std::vector<std::string>& AsmBanner() {
    static const std::vector<std::string> banner = FirstLines(AsmSourceText(GraphicsSet{}), 6);
    return banner;
}

bool BeginsWithLines(std::string_view head, const std::vector<std::string>& lines) {
    // A line counts only when its line end is there too.
    std::size_t end = 0;
    // Moves end just past the line feed of the last banner line. With three lines, a head holding
    // two line feeds is rejected even if its unfinished third line matches so far.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        end = head.find('\n', end);
        if (end == std::string_view::npos) return false;
        ++end;
    }
    // Both sides have gone through the same line reader, so the kind of line end plays no part in
    // the comparison.
    return FirstLines(head.substr(0, end), int(lines.size())) == lines;
}

// A JSON object whose first member is "format": "tavik-project", with any
// JSON whitespace between the tokens.
bool BeginsAsProject(std::string_view head) {
    std::size_t at = 0;
    const auto skipSpace = [&] {
        while (at < head.size() && (head[at] == ' ' || head[at] == '\t' || head[at] == '\n' || head[at] == '\r')) ++at;
    };
    // Consumes the token after optional whitespace. The cursor advances only over bytes that were
    // matched, so it never passes head.size() and substr cannot throw.
    const auto take = [&](std::string_view token) {
        skipSpace();
        if (head.substr(at, token.size()) != token) return false;
        at += token.size();
        return true;
    };
    const std::string format = "\"" + std::string(kProjectFormatName) + "\"";
    // The closing quotes are part of the tokens, so a longer key or a longer format name does not
    // match.
    return take("{") && take("\"format\"") && take(":") && take(format);
}

FileNode NodeOf(mode_t mode) {
    if (S_ISREG(mode)) return FileNode::Regular;
    if (S_ISFIFO(mode)) return FileNode::Fifo;
    if (S_ISCHR(mode)) return FileNode::CharacterDevice;
    if (S_ISDIR(mode)) return FileNode::Folder;
    if (S_ISBLK(mode)) return FileNode::BlockDevice;
    if (S_ISSOCK(mode)) return FileNode::Socket;
    return FileNode::Unknown;
}

}  // namespace

// The order matters: the mark checks rely on the signature tested just before them, as PngHasMark
// starts behind the eight signature bytes without looking at them.
FileKind KindOfBytes(std::string_view head, std::uint64_t size) {
    if (size == 0 && head.empty()) return FileKind::Empty;
    if (head.starts_with(kDatSignature)) return FileKind::Dat;
    if (head.starts_with(kFcvSignature)) return FileKind::Fcv;
    if (head.starts_with(kPngSignature)) return PngHasMark(head) ? FileKind::RenderedPng : FileKind::Png;
    if (head.starts_with("BM")) return FileKind::Bmp;
    if (head.starts_with("P6")) return PpmHasMark(head) ? FileKind::RenderedPpm : FileKind::Ppm;
    if (head.starts_with(kJpegSignature)) return JpegHasMark(head) ? FileKind::RenderedJpeg : FileKind::Jpeg;
    if (head.starts_with("%PDF-")) return PdfHasMark(head) ? FileKind::PrintedPdf : FileKind::Pdf;
    if (BeginsWithLines(head, CBanner())) return FileKind::CExport;
    if (BeginsWithLines(head, AsmBanner())) return FileKind::AsmExport;
    if (BeginsAsProject(head)) return FileKind::Project;
    // Two bytes are weak evidence, so this test comes last and is bound to the size: a file of
    // 40000 bytes beginning with "AB" becomes Other. Within the limit the head can hold the whole
    // image, so the mark is found wherever it lies.
    if (size <= kMaxCartridgeSize && (head.starts_with("\x55\xAA"sv) || head.starts_with("\xAA\x55"sv) || head.starts_with("AB")))
        return CartridgeHasMark(head) ? FileKind::PreviewCartridge : FileKind::Cartridge;
    return FileKind::Other;
}

// There is no default label, so a compiler can warn when a new kind has no name here; Other leaves
// the switch and gets the final text.
const char* FileKindName(FileKind kind) {
    switch (kind) {
    case FileKind::Empty: return "an empty file";
    case FileKind::Dat: return "a graphics file";
    case FileKind::Fcv: return "a font file";
    case FileKind::Png: return "a PNG image";
    case FileKind::Bmp: return "a BMP image";
    case FileKind::Ppm: return "a PPM image";
    case FileKind::Jpeg: return "a JPEG image";
    case FileKind::Pdf: return "a PDF document";
    case FileKind::CExport: return "a C export";
    case FileKind::AsmExport: return "an assembler export";
    case FileKind::Cartridge: return "a cartridge image";
    case FileKind::Project: return "a project file";
    case FileKind::RenderedPng: return "a rendered PNG image";
    case FileKind::RenderedJpeg: return "a rendered JPEG image";
    case FileKind::RenderedPpm: return "a rendered PPM image";
    case FileKind::PrintedPdf: return "a printed PDF sheet";
    case FileKind::PreviewCartridge: return "a preview cartridge";
    case FileKind::Other: break;
    }
    return "content of another kind";
}

FileKind FormatOf(FileKind kind) {
    switch (kind) {
    case FileKind::RenderedPng: return FileKind::Png;
    case FileKind::RenderedJpeg: return FileKind::Jpeg;
    case FileKind::RenderedPpm: return FileKind::Ppm;
    case FileKind::PrintedPdf: return FileKind::Pdf;
    case FileKind::PreviewCartridge: return FileKind::Cartridge;
    default: return kind;
    }
}

// Starts from the defaults Missing, Other and no error, and changes only what it finds out. When a
// regular file cannot be opened or read, node stays Regular and error tells why, so a caller must
// look at error before trusting kind.
PathKind KindOfPath(const std::string& path) {
    PathKind result;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        // ENOENT keeps the default Missing without an error; another failure, such as a folder
        // that may not be searched, must not pass for a free name.
        if (errno != ENOENT) {
            result.node = FileNode::Unknown;
            result.error = std::strerror(errno);
        }
        return result;
    }
    result.node = NodeOf(st.st_mode);
    if (result.node != FileNode::Regular) return result;

    // O_NONBLOCK: should a FIFO have taken the file's place since, the open
    // does not wait for a writer; it is then looked at again, not read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = std::strerror(errno);
        return result;
    }
    // Asks the descriptor, not the path again: this describes the very file that was opened,
    // whatever the name stands for by now.
    if (fstat(fd, &st) != 0) {
        result.error = std::strerror(errno);
        close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.node = NodeOf(st.st_mode);
        close(fd);
        return result;
    }
    std::string head(kFileKindHeadSize, '\0');
    std::size_t got = 0;
    // A read may deliver less than asked for, so it is repeated until the head is full or the file
    // ends.
    while (got < head.size()) {
        const ssize_t n = read(fd, head.data() + got, head.size() - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // The reason is taken before close, which may change errno.
            result.error = std::strerror(errno);
            close(fd);
            return result;
        }
        got += std::size_t(n);
    }
    close(fd);
    head.resize(got);
    // The size is never less than what was read: a file that reports 0 bytes but delivers 120
    // counts as 120. For a large file st_size wins, so 100000 bytes with a head of 32768 stay
    // above the cartridge limit.
    result.kind = KindOfBytes(head, std::max<std::uint64_t>(std::uint64_t(st.st_size), got));
    return result;
}

}  // namespace tavik
