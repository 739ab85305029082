// print IN.dat OUT.pdf [--paper letter|a4|b5] [--force]: the editor's pattern-table
// sheet, four pages, as a PDF document. Drawn by the editor's own painter on
// the offscreen platform, so no display is needed.
#include <QGuiApplication>
#include <memory>

#include "CliSupport.h"
#include "Commands.h"
#include "files/DatFile.h"
#include "model/GraphicsSet.h"
#include "print/SheetPainter.h"

namespace tavik::cli {

namespace {

// The fonts need an application; one without a window system will do. Its
// start-up notes (a missing XDG_RUNTIME_DIR, say) concern no batch job and
// are not passed on.
std::unique_ptr<QGuiApplication> OffscreenApplication() {
    static int argc = 1;
    static char name[] = "tavik-cli";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(previous);
    // The platform plugin is loaded; the sheet needs no image plugin, so Qt
    // need not read the metadata of every one installed.
    QCoreApplication::setLibraryPaths({});
    return application;
}

}  // namespace

int RunPrint(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    SheetPaper paper = SheetPaper::Letter;
    bool force = false;
    ArgumentReader reader(args);
    while (const auto arg = reader.next()) {
        if (!arg->option) {
            files.push_back(arg->text);
        } else if (arg->text == "--paper") {
            const auto name = reader.value();
            if (!name) return UsageError("print", "--paper needs letter, a4 or b5");
            const auto chosen = PaperFromName(*name);
            if (!chosen) return UsageError("print", "unknown paper '" + *name + "' (letter, a4 or b5)");
            paper = *chosen;
        } else if (arg->text == "--force") {
            force = true;
        } else {
            return UsageError("print", "unknown option '" + arg->text + "'");
        }
    }
    if (const std::string reason = InputOutputUsage(files); !reason.empty()) return UsageError("print", reason);
    const std::string& in = files[0];
    const std::string& out = files[1];
    if (const std::string refusal = OutputOverInputRefusal(out, FileKind::PrintedPdf, in, FileKind::Dat);
        !refusal.empty())
        return Failure(refusal);

    GraphicsSet set;
    if (!LoadInput(in, set)) return 1;

    const auto application = OffscreenApplication();
    const Palette palette;
    const SheetQueries queries{[&set](int car, int y) { return lepattern(set, car, y); },
                               [&set](int car, int y) { return lecolor(set, car, y); },
                               [&palette](int c) { return lepalette(palette, c); }};
    const QByteArray pdf = PatternSheetPdf(paper, queries);
    if (pdf.isEmpty()) return Failure("Cannot draw the print sheet");
    return WriteCommandOutput(out, FileKind::PrintedPdf, force,
                              std::string(pdf.constData(), std::size_t(pdf.size())));
}

}  // namespace tavik::cli
