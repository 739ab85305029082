#pragma once
// What a file holds, told by its first bytes: a command replaces an existing
// file only when it holds what the command writes. An image, a PDF document
// or a cartridge image counts as one of render's, print's or rom's only by
// the mark they leave (files/OutputMark.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavik {

enum class FileKind {
    Empty,      // no bytes at all
    Dat,        // begins with "NAME"
    Fcv,        // begins with "FONT COLECOVISION"
    Png,        // the 8-byte PNG signature
    Bmp,        // "BM"
    Ppm,        // "P6"
    Jpeg,       // FF D8 FF
    Pdf,        // "%PDF-"
    CExport,    // lines 1-3 of the banner the C export writes
    AsmExport,  // lines 1-6 of the banner the assembler export writes
    Cartridge,  // 55 AA, AA 55 or "AB", and at most kMaxCartridgeSize bytes
    Project,    // a JSON object whose first member is "format": "tavik-project"
    // Those kinds with the mark of what wrote them.
    RenderedPng,
    RenderedJpeg,
    RenderedPpm,
    PrintedPdf,
    PreviewCartridge,
    Other,
};

constexpr std::uint64_t kMaxCartridgeSize = 32 * 1024;

// The eight bytes every PNG file begins with.
inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1A\n", 8};

// How many first bytes of a file KindOfBytes needs to see: the whole of any
// cartridge image, whose mark may lie anywhere in it.
constexpr std::size_t kFileKindHeadSize = kMaxCartridgeSize;

// The kind of a file of size bytes whose content begins with head (its first
// kFileKindHeadSize bytes, or all of it). A banner's lines may end in CR LF
// or LF.
FileKind KindOfBytes(std::string_view head, std::uint64_t size);
inline FileKind KindOfBytes(std::string_view bytes) { return KindOfBytes(bytes, bytes.size()); }

// "an empty file", "a graphics file", "a font file", "a PNG image", "a BMP
// image", "a PPM image", "a JPEG image", "a PDF document", "a C export", "an
// assembler export", "a cartridge image", "a project file", "a rendered PNG
// image", "a rendered JPEG image", "a rendered PPM image", "a printed PDF
// sheet", "a preview cartridge", "content of another kind".
const char* FileKindName(FileKind kind);

// The format of a marked kind (Png for RenderedPng, ...); any other kind
// as it is.
FileKind FormatOf(FileKind kind);

// What stands under a path, symbolic links followed.
enum class FileNode { Missing, Regular, Fifo, CharacterDevice, Folder, BlockDevice, Socket, Unknown };

struct PathKind {
    FileNode node = FileNode::Missing;
    // Of a regular file only, when it could be read.
    FileKind kind = FileKind::Other;
    // The system's reason when the path could not be looked at (anything but
    // a missing file) or a regular file could not be read; empty otherwise.
    std::string error;
};

// Looks at path: its node, and for a regular file only, the kind of its first
// bytes. Nothing else is ever opened (opening a FIFO to read would block,
// reading a device could consume its data).
PathKind KindOfPath(const std::string& path);

}  // namespace tavik
