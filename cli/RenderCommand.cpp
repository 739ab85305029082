// render IN.dat OUT.png [--view VIEW] [--scale K]: a view of a graphics file
// as a PNG image.
#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include "CliSupport.h"
#include "Commands.h"
#include "files/DatFile.h"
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
};

// Reads the arguments into job; returns 0, or the exit code of bad usage.
int ParseRender(const std::vector<std::string>& args, RenderJob& job) {
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) {
            job.files.push_back(arg->text);
        } else if (arg->text == "--view") {
            const auto view = reader.value();
            if (!view) return UsageError("render: --view needs a view");
            if (*view == "screen") {
                job.kind = ViewKind::Screen;
            } else if (*view == "patterns") {
                job.kind = ViewKind::Patterns;
            } else if (*view == "character" || *view == "sprite") {
                const bool character = *view == "character";
                const int last = character ? kCharacters - 1 : kSprites - 1;
                const auto number = reader.value();
                if (!number) return UsageError("render: --view " + *view + " needs a number");
                const auto n = ParseNumber(*number, 0, last);
                if (!n) return UsageError("render: bad " + *view + " number '" + *number + "' (0-" + std::to_string(last) + ")");
                job.kind = character ? ViewKind::Character : ViewKind::Sprite;
                job.index = *n;
            } else {
                return UsageError("render: unknown view '" + *view + "'");
            }
        } else if (arg->text == "--scale") {
            const auto factor = reader.value();
            if (!factor) return UsageError("render: --scale needs a factor");
            const auto k = ParseNumber(*factor, 1, kMaxScale);
            if (!k) return UsageError("render: bad scale '" + *factor + "' (1-" + std::to_string(kMaxScale) + ")");
            job.scale = *k;
        } else {
            return UsageError("render: unknown option '" + arg->text + "'");
        }
    }
    if (const std::string reason = InputOutputUsage("render", job.files); !reason.empty()) return UsageError(reason);
    return 0;
}

}  // namespace

int RunRender(const std::vector<std::string>& args) {
    RenderJob job;
    if (const int usage = ParseRender(args, job)) return usage;
    const std::string& in = job.files[0];
    const std::string& out = job.files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::Png, in, FileKind::Dat); !refusal.empty())
        return Failure(refusal);

    GraphicsSet set;
    if (!LoadInput(in, set)) return 1;

    const Raster raster = ScaleRaster(DrawViewImage(set, Palette(), job.kind, job.index), job.scale);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!WrapRaster(raster).save(&buffer, "PNG")) return Failure("Cannot encode the PNG image");
    std::string error;
    if (!WriteOutput(out, std::string(png.constData(), std::size_t(png.size())), &error)) return Failure(error);
    return 0;
}

}  // namespace tavik::cli
