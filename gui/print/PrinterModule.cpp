// The module tavik_print: the printers through Qt's print support, opened
// on demand by OpenPrinterAccess.
#include <QPrinter>
#include <QPrinterInfo>

#include "print/PrinterAccess.h"

namespace {

QString DefaultPrinter() { return QPrinterInfo::defaultPrinter().printerName(); }

QPagedPaintDevice* OpenPrinter(const QString& name, const QString& documentName) {
    auto* printer = new QPrinter(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    printer->setDocName(documentName);
    printer->setColorMode(QPrinter::Color);
    return printer;
}

constexpr tavik::PrinterAccess kAccess{DefaultPrinter, OpenPrinter};

}  // namespace

extern "C" Q_DECL_EXPORT const tavik::PrinterAccess* tavik_printer_access_1() { return &kAccess; }
