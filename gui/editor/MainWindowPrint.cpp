// The File menu's "&Print": the print window, which reads the tables only
// through the window's public queries.
#include "editor/MainWindow.h"
#include "print/PrinterForm.h"

namespace tavik {

void MainWindow::showPrintForm() {
    const SheetQueries queries{[this](int car, int y) { return lepattern(car, y); },
                               [this](int car, int y) { return lecolor(car, y); }, [this](int c) { return lepalette(c); }};
    PrinterForm form(queries, sharedPaths_, this);
    form.exec();
}

}  // namespace tavik
