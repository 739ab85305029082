#pragma once
// The printers, reached through the module tavik_print (libtavik_print.so),
// the only part of the program that links Qt's print support. The editor
// opens it when the print window is asked for, so that print support is not
// loaded at start; the PDF branch needs no module.
//
// The module is looked for in the executable's folder (a build tree, or a
// program installed into one folder), then in the installed module folder
// by its path relative to bin/ (bin/tavik and lib/tavik/libtavik_print.so),
// so that an installed tree works wherever it is.

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace tavik {

// What the module hands over: plain functions, no state.
struct PrinterAccess {
    // The system's default printer by name; empty when none is installed.
    QString (*defaultPrinter)();
    // A new device (the caller owns it) printing on the named printer in
    // colour at high resolution, the job named documentName; the caller sets
    // up its page.
    QPagedPaintDevice* (*openPrinter)(const QString& printer, const QString& documentName);
};

// The module's one exported function, returning its PrinterAccess; the
// number changes whenever PrinterAccess does, so that a stale module is
// refused rather than called.
#define TAVIK_PRINTER_ACCESS_ENTRY "tavik_printer_access_1"

// Opens the module once (it then stays loaded) and returns its functions; on
// failure null, with the message for the user in *error.
const PrinterAccess* OpenPrinterAccess(QString* error);

// Replaces the folders searched (tests point them at the build's module);
// the next OpenPrinterAccess looks again.
void SetPrinterModuleFolders(const QStringList& folders);
// The folders searched for an editor in executableFolder: that folder, then
// the installed module folder reached from it.
QStringList PrinterModuleFolders(const QString& executableFolder);
// PrinterModuleFolders of this executable's folder.
QStringList DefaultPrinterModuleFolders();

}  // namespace tavik
