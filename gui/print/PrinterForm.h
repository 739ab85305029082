#pragma once
// The print window PrinterForm: the paper size, the "character pattern
// table" box and "Print". It prints the sheet to the default printer; where
// there is none it offers to save the same pages as a PDF file, named
// through the PDF chooser (SharedPaths::PdfPath). Without a paper size or
// the box ticked it says what is missing and stays open. The printers are
// reached through the print module (PrinterAccess.h), which the caller has
// opened.

#include <QDialog>
#include <functional>

#include "files/ChooserDialog.h"
#include "files/SharedPaths.h"
#include "print/PrintSheet.h"

class QCheckBox;
class QComboBox;

namespace tavik {

struct PrinterAccess;

ChooserOptions SaveAsPdfFileOptions();
// On a choice stores the full path in paths.PdfPath and returns true.
bool SaveAsPDFFile(QWidget* parent, SharedPaths& paths);

// Where the print window finds the printer it prints to, by name (empty: no
// printer); the system's default printer unless replaced (an empty lookup
// restores it).
using PrinterLookup = std::function<QString()>;
void SetDefaultPrinterLookup(PrinterLookup lookup);

class PrinterForm : public QDialog {
    Q_OBJECT
public:
    PrinterForm(SheetQueries queries, SharedPaths& paths, QWidget* parent = nullptr);

signals:
    // The sheet went to this PDF file.
    void pdfWritten(const QString& path);

private:
    void print();
    // Prints on the printer or saves the PDF; false when the window must stay open.
    bool printOnPrinter(const PrinterAccess& access, const QString& printer, SheetPaper paper);
    bool saveAsPdf(SheetPaper paper);

    SheetQueries queries_;
    SharedPaths& paths_;
    QComboBox* paperSize_ = nullptr;
    QCheckBox* pattern_ = nullptr;
};

}  // namespace tavik
