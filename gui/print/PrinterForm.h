#pragma once
// The print window PrinterForm: the paper size, the "character pattern
// table" box and "Print". It prints the sheet to the default printer; where
// there is none it offers to save the same pages as a PDF file, named
// through the PDF chooser (SharedPaths::PdfPath).

#include <QDialog>
#include <QPrinterInfo>
#include <functional>

#include "files/ChooserDialog.h"
#include "files/SharedPaths.h"
#include "print/PrintSheet.h"

class QCheckBox;
class QComboBox;

namespace tavik {

ChooserOptions SaveAsPdfFileOptions();
// On a choice stores the full path in paths.PdfPath and returns true.
bool SaveAsPDFFile(QWidget* parent, SharedPaths& paths);

// Where the print window finds the printer it prints to; the system's
// default printer unless replaced (a null QPrinterInfo: no printer).
using PrinterLookup = std::function<QPrinterInfo()>;
void SetDefaultPrinterLookup(PrinterLookup lookup);

class PrinterForm : public QDialog {
    Q_OBJECT
public:
    PrinterForm(SheetQueries queries, SharedPaths& paths, QWidget* parent = nullptr);

private:
    void print();
    // Prints on the printer or saves the PDF; false when the window must stay open.
    bool printOnPrinter(const QPrinterInfo& printer, SheetPaper paper);
    bool saveAsPdf(SheetPaper paper);

    SheetQueries queries_;
    SharedPaths& paths_;
    QComboBox* paperSize_ = nullptr;
    QCheckBox* pattern_ = nullptr;
};

}  // namespace tavik
