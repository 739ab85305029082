// render IN.dat OUT.png [--view VIEW] [--scale K] [--force]: a view of a
// graphics file as an image, in the format OUT's extension names.
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageWriter>

#include "CliSupport.h"
#include "Commands.h"
#include "files/DatFile.h"
#include "files/OutputMark.h"
#include "files/PathRules.h"
#include "model/GraphicsSet.h"
#include "view/RasterImage.h"
#include "view/ViewImage.h"

namespace tavik::cli {
namespace {

constexpr int kMaxScale = 16;

struct RenderJob {
    std::vector<std::string> files;
    ViewKind kind = ViewKind::Screen;
    int index = 0;
    int scale = 1;
    bool force = false;
    FileKind format = FileKind::RenderedPng;
};

// The formats render writes, by extension (compared without regard to case),
// as the kinds they are with render's mark; a BMP image has none.
struct ImageFormat {
    std::string_view extension;
    FileKind kind;
    const char* qtFormat;
};
constexpr ImageFormat kImageFormats[] = {
    {"png", FileKind::RenderedPng, "PNG"}, {"bmp", FileKind::Bmp, "BMP"}, {"ppm", FileKind::RenderedPpm, "PPM"},
    {"jpg", FileKind::RenderedJpeg, "JPG"}, {"jpeg", FileKind::RenderedJpeg, "JPG"},
};

// The extension of the file name: what follows its last ".", unless that
// dot begins the name; nothing without one.
std::optional<std::string> Extension(const std::string& path) {
    const std::string name = path.substr(path.rfind(kFolderSeparator) + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return std::nullopt;
    return name.substr(dot + 1);
}

// The image format of out; nothing for an extension no writer has.
std::optional<FileKind> OutputFormat(const std::string& out) {
    const std::optional<std::string> extension = Extension(out);
    if (!extension || IsWrittenInPlace(out)) return FileKind::RenderedPng;
    for (const ImageFormat& format : kImageFormats)
        if (extension->size() == format.extension.size() && EndsWithIgnoringCase(*extension, format.extension))
            return format.kind;
    return std::nullopt;
}

const char* QtFormat(FileKind kind) {
    for (const ImageFormat& format : kImageFormats)
        if (format.kind == kind) return format.qtFormat;
    return "PNG";
}

// Reads the arguments into job; returns 0, or the exit code of bad usage.
int ParseRender(const std::vector<std::string>& args, RenderJob& job) {
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) {
            job.files.push_back(arg->text);
        } else if (arg->text == "--view") {
            const auto view = reader.value();
            if (!view) return UsageError("render", "--view needs a view");
            if (*view == "screen") {
                job.kind = ViewKind::Screen;
            } else if (*view == "patterns") {
                job.kind = ViewKind::Patterns;
            } else if (*view == "character" || *view == "sprite") {
                const bool character = *view == "character";
                const int last = character ? kCharacters - 1 : kSprites - 1;
                const auto number = reader.value();
                if (!number) return UsageError("render", "--view " + *view + " needs a number");
                const auto n = ParseNumber(*number, 0, last);
                if (!n) return UsageError("render", "bad " + *view + " number '" + *number + "' (0-" + std::to_string(last) + ")");
                job.kind = character ? ViewKind::Character : ViewKind::Sprite;
                job.index = *n;
            } else {
                return UsageError("render", "unknown view '" + *view + "'");
            }
        } else if (arg->text == "--scale") {
            const auto factor = reader.value();
            if (!factor) return UsageError("render", "--scale needs a factor");
            const auto k = ParseNumber(*factor, 1, kMaxScale);
            if (!k) return UsageError("render", "bad scale '" + *factor + "' (1-" + std::to_string(kMaxScale) + ")");
            job.scale = *k;
        } else if (arg->text == "--force") {
            job.force = true;
        } else {
            return UsageError("render", "unknown option '" + arg->text + "'");
        }
    }
    if (const std::string reason = InputOutputUsage(job.files); !reason.empty()) return UsageError("render", reason);
    const std::optional<FileKind> format = OutputFormat(job.files[1]);
    if (!format)
        return UsageError("render", "cannot write the image format of '" + job.files[1] +
                          "'; its extension must be png, bmp, ppm, jpg or jpeg (none gives png)");
    job.format = *format;
    return 0;
}

}  // namespace

int RunRender(const std::vector<std::string>& args) {
    RenderJob job;
    if (const int usage = ParseRender(args, job)) return usage;
    const std::string& in = job.files[0];
    const std::string& out = job.files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, job.format, in, FileKind::Dat); !refusal.empty())
        return Failure(refusal);

    GraphicsSet set;
    if (!LoadInput(in, set)) return 1;

    const Raster raster = ScaleRaster(DrawViewImage(set, Palette(), job.kind, job.index), job.scale);
    QByteArray image;
    QBuffer buffer(&image);
    buffer.open(QIODevice::WriteOnly);
    const bool jpeg = job.format == FileKind::RenderedJpeg;
    // PNG, BMP and PPM are built into Qt Gui: with no plugin folders, Qt does
    // not first read the metadata of every image plugin installed.
    if (!jpeg) QCoreApplication::setLibraryPaths({});
    QImageWriter writer(&buffer, QtFormat(job.format));
    // JPEG at its best quality: pixel art suffers most from its losses.
    if (jpeg) writer.setQuality(100);
    // The mark: Qt writes a PNG's text as a tEXt chunk before the image
    // data, a JPEG's as a comment "Software: ..."; a PPM's is added below.
    writer.setText(QString::fromUtf8(kMarkKeyword.data(), qsizetype(kMarkKeyword.size())),
                   QString::fromUtf8(kOutputMark.data(), qsizetype(kOutputMark.size())));
    if (!writer.write(WrapRaster(raster)))
        return Failure(std::string("Cannot encode the ") + QtFormat(job.format) + " image");
    std::string bytes(image.constData(), std::size_t(image.size()));
    if (job.format == FileKind::RenderedPpm) bytes = PpmWithMark(bytes);
    return WriteCommandOutput(out, job.format, job.force, bytes);
}

}  // namespace tavik::cli
