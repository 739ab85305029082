#include <QApplication>

#include "editor/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TAVIK"));
    QApplication::setApplicationVersion(QStringLiteral(TAVIK_VERSION));
    tavik::MainWindow window(tavik::MainWindow::CommandLineText(QApplication::arguments()));
    window.show();
    return QApplication::exec();
}
