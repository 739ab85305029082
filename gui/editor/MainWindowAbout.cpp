// The "&?" item: the About box, with mouse input held off while it is open.
#include "about/AboutBox.h"
#include "editor/MainWindow.h"

namespace tavik {

void MainWindow::showAbout() {
    holdMouseInputOff([this] {
        AboutBox box(this);
        box.exec();
    });
}

}  // namespace tavik
