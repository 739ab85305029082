// tavik-cli: batch jobs on graphics files for game builds.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "files/DatFile.h"
#include "files/FileIo.h"
#include "model/GraphicsSet.h"
#include "view/ViewImage.h"

namespace {

using namespace tavik;

const char kUsage[] =
    "Usage: tavik-cli COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  new OUT.dat                  write the graphics file of a new document\n"
    "  render IN.dat OUT.png [--view VIEW] [--scale K]\n"
    "                               draw a view of a graphics file as a PNG image\n"
    "  --help                       show this help\n"
    "  --version                    show the version\n"
    "\n"
    "Views (default screen):\n"
    "  screen          the 32 x 24 screen, 256 x 192 pixels\n"
    "  patterns        the pattern table, 512 x 128 pixels\n"
    "  character N     character N (0-255) at zoom 10, 80 x 80 pixels\n"
    "  sprite N        sprite N (0-63) at zoom 8, 128 x 128 pixels\n"
    "\n"
    "--scale K enlarges the image K times (1-16) without smoothing.\n"
    "OUT may be \"-\" for standard output.\n";

constexpr int kMaxScale = 16;

// Bad usage: the reason, then the usage text; exit code 2.
int UsageError(const std::string& reason) {
    std::fprintf(stderr, "tavik-cli: %s\n", reason.c_str());
    std::fputs(kUsage, stderr);
    return 2;
}

// A failure of the job itself; exit code 1.
int Failure(const std::string& message) {
    std::fprintf(stderr, "tavik-cli: %s\n", message.c_str());
    return 1;
}

// A whole decimal number within [low, high], nothing else.
std::optional<int> ParseNumber(const std::string& text, int low, int high) {
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Writes the whole output, or nothing of it: a file is replaced only once
// every byte is on disk.
bool WriteOutput(const std::string& path, const std::string& bytes, std::string* error) {
    if (path != "-") return WriteFileAtomically(path, bytes, error);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        *error = std::string("Cannot write standard output: ") + std::strerror(errno);
        return false;
    }
    return true;
}

int RunNew(const std::vector<std::string>& args) {
    if (args.size() != 1) return UsageError(args.empty() ? "new: missing output file" : "new: too many arguments");
    if (args[0].size() > 1 && args[0][0] == '-') return UsageError("new: unknown option '" + args[0] + "'");
    GraphicsSet set;
    EditState state;
    ResetGraphicsSet(set, state);
    std::string error;
    if (!WriteOutput(args[0], DatFileBytes(set), &error)) return Failure(error);
    return 0;
}

int RunRender(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    ViewKind kind = ViewKind::Screen;
    int index = 0;
    int scale = 1;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--view") {
            if (++i == args.size()) return UsageError("render: --view needs a view");
            const std::string& view = args[i];
            if (view == "screen") {
                kind = ViewKind::Screen;
            } else if (view == "patterns") {
                kind = ViewKind::Patterns;
            } else if (view == "character" || view == "sprite") {
                const bool character = view == "character";
                if (++i == args.size()) return UsageError("render: --view " + view + " needs a number");
                const auto n = ParseNumber(args[i], 0, character ? kCharacters - 1 : kSprites - 1);
                if (!n) {
                    return UsageError("render: bad " + view + " number '" + args[i] + "' (0-" +
                                      std::to_string(character ? kCharacters - 1 : kSprites - 1) + ")");
                }
                kind = character ? ViewKind::Character : ViewKind::Sprite;
                index = *n;
            } else {
                return UsageError("render: unknown view '" + view + "'");
            }
        } else if (arg == "--scale") {
            if (++i == args.size()) return UsageError("render: --scale needs a factor");
            const auto k = ParseNumber(args[i], 1, kMaxScale);
            if (!k) return UsageError("render: bad scale '" + args[i] + "' (1-" + std::to_string(kMaxScale) + ")");
            scale = *k;
        } else {
            return UsageError("render: unknown option '" + arg + "'");
        }
    }
    if (files.size() < 2) return UsageError("render: missing " + std::string(files.empty() ? "input and output files" : "output file"));
    if (files.size() > 2) return UsageError("render: too many arguments");
    const std::string& in = files[0];
    const std::string& out = files[1];

    std::string bytes, error;
    if (!ReadWholeFile(in, bytes, &error)) return Failure(error);
    if (!IsDatBytes(bytes)) return Failure(in + " is not a DAT file (it does not begin with \"NAME\")");
    GraphicsSet set;
    EditState state;
    ResetGraphicsSet(set, state);
    ReadDatBytes(bytes, set);

    const Raster raster = ScaleRaster(DrawViewImage(set, Palette(), kind, index), scale);
    const QImage image(reinterpret_cast<const uchar*>(raster.data()), raster.width(), raster.height(),
                       qsizetype(raster.width()) * 4, QImage::Format_RGB32);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return Failure("Cannot encode the PNG image");
    if (!WriteOutput(out, png.toStdString(), &error)) return Failure(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return UsageError("missing command");
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "--help" || command == "-h") {
        if (!args.empty()) return UsageError("too many arguments");
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        if (!args.empty()) return UsageError("too many arguments");
        std::puts(TAVIK_VERSION);
        return 0;
    }
    if (command == "new") return RunNew(args);
    if (command == "render") return RunRender(args);
    return UsageError("unknown command '" + command + "'");
}
