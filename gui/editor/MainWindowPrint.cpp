// The File menu's "&Print": opens the print module (Qt's print support is
// loaded only now), then the print window, which reads the tables only
// through the window's public queries; a PDF it writes is told in the
// status bar.
#include "editor/MainWindow.h"
#include "print/PrinterAccess.h"
#include "print/PrinterForm.h"
#include "view/MessageBoxes.h"

namespace tavik {

void MainWindow::showPrintForm() {
    QString error;
    if (!OpenPrinterAccess(&error)) {
        ShowWarning(this, error);
        return;
    }
    const SheetQueries queries{[this](int car, int y) { return lepattern(car, y); },
                               [this](int car, int y) { return lecolor(car, y); }, [this](int c) { return lepalette(c); }};
    PrinterForm form(queries, sharedPaths_, this);
    connect(&form, &PrinterForm::pdfWritten, this,
            [this](const QString& path) { showWritten(QStringLiteral("PDF file written: %1").arg(path)); });
    form.exec();
}

}  // namespace tavik
