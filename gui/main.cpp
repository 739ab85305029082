#include <QApplication>
#include <QThreadPool>
#include <malloc.h>
#include <cstdio>
#include <cstring>

#include "editor/MainWindow.h"
#include "view/Fonts.h"

namespace {

const char kUsage[] =
    "Usage: tavik [FILE.dat]\n"
    "\n"
    "The graphics editor for ColecoVision games. A command line that ends in\n"
    "\".dat\" (any case) names a graphics file to open at start.\n"
    "\n"
    "  --help      show this help\n"
    "  --version   show the version\n"
    "\n"
    "For batch jobs see tavik-cli --help.\n";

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

    // One malloc arena for every thread: Qt's helper threads allocate little,
    // and an arena of their own each keeps some 20 KB resident.
    mallopt(M_ARENA_MAX, 1);
    QApplication app(argc, argv);
    // Qt's raster engine spreads the strokes of tall controls (the scroll
    // buttons) over the global thread pool, up to a thread for each core, each
    // with its own stack; in a window this small one helper thread will do.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    tavik::UseWindowFontEverywhere();
    QApplication::setApplicationName(QStringLiteral("TAVIK"));
    QApplication::setApplicationVersion(QStringLiteral(TAVIK_VERSION));
    tavik::MainWindow window(tavik::MainWindow::CommandLineText(QApplication::arguments()));
    window.show();
    return QApplication::exec();
}
