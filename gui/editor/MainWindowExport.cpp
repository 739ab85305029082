// The File menu's export commands: the dialog's result tells whether it was
// confirmed (the same file may be chosen again, so the stored path cannot),
// and a dialog closed without confirmation writes nothing. The text comes
// from the core's writers, the same as tavik-cli's, and goes to disk through
// the crash-safe writer: a failed write is reported and leaves the file as
// it was.
#include "editor/MainWindow.h"
#include "export/AsmSource.h"
#include "export/CSource.h"
#include "export/ExportDialogs.h"
#include "files/FileIo.h"
#include "view/MessageBoxes.h"

namespace tavik {

namespace {

void WriteExport(QWidget* parent, const std::string& path, const std::string& text) {
    std::string error;
    if (!WriteFileAtomically(path, text, &error)) ShowWarning(parent, QString::fromStdString(error));
}

}  // namespace

void MainWindow::exportToC() {
    if (!Export2C(this, sharedPaths_) || sharedPaths_.CPath.empty()) return;
    CExportOptions options;
    options.encoding = sharedPaths_.RleFlag ? TableEncoding::Rle : TableEncoding::Plain;
    options.startLine = sharedPaths_.StartLine;
    options.endLine = sharedPaths_.EndLine;
    WriteExport(this, sharedPaths_.CPath, CSourceText(session_.set, options, rleBuffers_));
}

void MainWindow::exportToAsm() {
    if (!Export2ASM(this, sharedPaths_) || sharedPaths_.AsmPath.empty()) return;
    WriteExport(this, sharedPaths_.AsmPath, AsmSourceText(session_.set));
}

}  // namespace tavik
