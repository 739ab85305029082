// The File menu's document commands and the end-of-program prompt.
#include <QCloseEvent>

#include "editor/MainWindow.h"

namespace tavik {

void MainWindow::newDocument() {}
void MainWindow::openDocument() { holdMouseInputOff(); }
void MainWindow::saveDocument() {}
void MainWindow::saveDocumentAs() {}
void MainWindow::closeDocument() {}
void MainWindow::quitProgram() { close(); }
void MainWindow::closeEvent(QCloseEvent* event) { event->accept(); }
void MainWindow::loadCommandLineDocument(const QString&) {}

}  // namespace tavik
