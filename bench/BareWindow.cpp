// The yardstick of bench/memory.sh: a bare Qt main window of the editor's
// size (a 526 x 412 client area under a menu bar with the editor's four top
// items), so that tavik's memory can be compared with what Qt alone takes.
#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("BareWindow"));
    auto* client = new QWidget(&window);
    client->setFixedSize(526, 412);
    window.setCentralWidget(client);
    QMenuBar* bar = window.menuBar();
    bar->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Quit"), &app, &QApplication::quit);
    bar->addMenu(QStringLiteral("&Edit"));
    bar->addMenu(QStringLiteral("Fonts &Set"));
    bar->addAction(QStringLiteral("&?"));
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.show();
    return QApplication::exec();
}
