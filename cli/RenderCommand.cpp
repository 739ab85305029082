// render IN.dat OUT.png [--view VIEW] [--scale K] [--force]: a view of a
// graphics file or of a project as an image, in the format OUT's extension
// names. A project also has the views screen NAME and map NAME.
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
#include "project/ProjectOps.h"
#include "view/RasterImage.h"
#include "view/ViewImage.h"

namespace tavik::cli {
namespace {

constexpr int kMaxScale = 16;

struct RenderJob {
    std::vector<std::string> files;
    ViewKind kind = ViewKind::Screen;
    int index = 0;
    bool map = false;
    // The screen or map of a project.
    std::optional<std::string> name;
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
    // The word right after "--view screen", which names a screen when it is
    // a third argument besides IN and OUT.
    std::optional<std::size_t> screenName;
    bool afterScreen = false;
    while (const auto arg = reader.next()) {
        const bool screenNext = afterScreen;
        afterScreen = false;
        if (!arg->option) {
            if (screenNext) screenName = job.files.size();
            job.files.push_back(arg->text);
        } else if (arg->text == "--view") {
            const auto view = reader.value();
            if (!view) return UsageError("render", "--view needs a view");
            job.map = false;
            job.name.reset();
            screenName.reset();
            if (*view == "screen") {
                job.kind = ViewKind::Screen;
                afterScreen = true;
            } else if (*view == "map") {
                const auto name = reader.value();
                if (!name) return UsageError("render", "--view map needs a map name");
                if (const std::string reason = NameUsage("map", *name); !reason.empty()) return UsageError("render", reason);
                job.kind = ViewKind::Screen;
                job.map = true;
                job.name = *name;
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
    if (screenName && job.files.size() == 3) {
        job.name = job.files[*screenName];
        job.files.erase(job.files.begin() + std::ptrdiff_t(*screenName));
        if (const std::string reason = NameUsage("screen", *job.name); !reason.empty())
            return UsageError("render", reason);
    }
    if (const std::string reason = InputOutputUsage(job.files); !reason.empty()) return UsageError("render", reason);
    const std::optional<FileKind> format = OutputFormat(job.files[1]);
    if (!format)
        return UsageError("render", "cannot write the image format of '" + job.files[1] +
                          "'; its extension must be png, bmp, ppm, jpg or jpeg (none gives png)");
    job.format = *format;
    return 0;
}

// The view of a graphics file into raster; the exit code of a failure, or 0.
int DrawGraphicsView(const std::string& in, const RenderJob& job, Raster& raster) {
    if (job.name)
        return Failure(in + ": a graphics file has one screen and no maps; --view " + (job.map ? "map" : "screen") +
                       " NAME needs a project file");
    GraphicsSet set;
    if (!LoadInput(in, set)) return 1;
    raster = ScaleRaster(DrawViewImage(set, Palette(), job.kind, job.index), job.scale);
    return 0;
}

// The view of a project into raster: a whole map, or a view of its set with
// the screen named (the first one by default) as the set's screen.
int DrawProjectView(const std::string& in, const RenderJob& job, Raster& raster) {
    Project project;
    if (!LoadProjectInput(in, project)) return 1;
    if (job.map) {
        const TileMap* map = FindNamed(project.maps, *job.name);
        if (!map) return Failure(in + ": no map is named \"" + *job.name + "\"");
        if (!FitsMapImage(project.metatiles, *map, job.scale))
            return Failure(in + ": map \"" + map->name + "\" would be " +
                           std::to_string(MapImageWidth(project.metatiles, *map, job.scale)) + " x " +
                           std::to_string(MapImageHeight(project.metatiles, *map, job.scale)) + " pixels" +
                           (job.scale > 1 ? " at scale " + std::to_string(job.scale) : std::string()) +
                           "; an image of a map is at most " + std::to_string(kMaxMapImageSide) +
                           " pixels a side");
        raster = DrawMapImage(project, *map, Palette(), job.scale);
        return 0;
    }
    const ProjectScreen* screen = &project.screens.front();
    if (job.name) {
        screen = FindNamed(project.screens, *job.name);
        if (!screen) return Failure(in + ": no screen is named \"" + *job.name + "\"");
    }
    GraphicsSet set = project.set;
    SetNameTable(set, screen->cells);
    raster = ScaleRaster(DrawViewImage(set, Palette(), job.kind, job.index), job.scale);
    return 0;
}

}  // namespace

int RunRender(const std::vector<std::string>& args) {
    RenderJob job;
    if (const int usage = ParseRender(args, job)) return usage;
    const std::string& in = job.files[0];
    const std::string& out = job.files[1];
    const bool project = IsProjectInput(in);
    if (const std::string refusal = OutputOverInputRefusal(out, job.format, in, project ? FileKind::Project : FileKind::Dat);
        !refusal.empty())
        return Failure(refusal);

    Raster raster(1, 1, 0);
    if (const int code = project ? DrawProjectView(in, job, raster) : DrawGraphicsView(in, job, raster)) return code;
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
