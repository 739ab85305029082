#include <QApplication>
#include <QThreadPool>
#include <malloc.h>
#include <cstdio>
#include <cstring>

#include "editor/MainWindow.h"
#include "editor/ZoomOption.h"
#include "icon/AppIcon.h"
#include "view/Fonts.h"
#include "view/ZoomStyle.h"

namespace {

// The same words as the OPTIONS of docs/man/tavik.1 (tests/cli/HelpManPageTest.cpp).
const char kUsage[] =
    "Usage: tavik [FILE.dat | FILE.tavik]\n"
    "\n"
    "The graphics editor for ColecoVision games. A command line that ends in\n"
    "\".dat\" or \".tavik\" (any case) names a graphics or project file to\n"
    "open at start.\n"
    "\n"
    "Options:\n"
    "  --zoom K    show the whole window K times larger (K = 1..4), whether\n"
    "              it fits the screen or not; may stand anywhere. The View\n"
    "              menu zooms too and remembers the zoom chosen there; --zoom\n"
    "              is not remembered.\n"
    "  -h, --help  show this help\n"
    "  --version   show the version\n"
    "\n"
    "For batch jobs see tavik-cli --help.\n";

int BadUsage(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before any window system is opened, so they work without a display.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("tavik " TAVIK_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    // A bad --zoom or an option of two dashes the editor does not know stops
    // the program before any window system is opened.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const tavik::ZoomOption zoom = tavik::TakeZoomOption(arguments);
    const QString error = zoom.error.isEmpty() ? tavik::UnknownOptionError(zoom.rest, false) : zoom.error;
    if (!error.isEmpty()) return BadUsage(error);

    // One malloc arena for every thread: Qt's helper threads allocate little,
    // and an arena of their own each keeps some 20 KB resident.
    mallopt(M_ARENA_MAX, 1);
    QApplication app(argc, argv);
    // Qt's raster engine spreads the strokes of tall controls (the scroll
    // buttons) over the global thread pool, up to a thread for each core, each
    // with its own stack; in a window this small one helper thread will do.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    tavik::UseWindowFontEverywhere();
    tavik::UseZoomStyle();
    QApplication::setApplicationName(QStringLiteral("TAVIK"));
    QApplication::setApplicationVersion(QStringLiteral(TAVIK_VERSION));
    QApplication::setWindowIcon(tavik::AppIcon());  // for every window, the dialogs too
    // Qt has taken its own options out of these; --zoom goes too. An option
    // left over is none of Qt's either.
    const QStringList all = QApplication::arguments();
    const QStringList rest = tavik::TakeZoomOption(all.mid(1)).rest;
    if (const QString unknown = tavik::UnknownOptionError(rest, true); !unknown.isEmpty()) return BadUsage(unknown);
    tavik::MainWindow window(tavik::MainWindow::CommandLineText(all.first(1) + rest));
    if (zoom.zoom != 0) window.setZoom(zoom.zoom);  // forced, and not remembered
    window.show();
    return QApplication::exec();
}
