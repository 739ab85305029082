// The File menu's export commands: the dialog's result tells whether it was
// confirmed (the same file may be chosen again, so the stored path cannot),
// and a dialog closed without confirmation writes nothing. The text comes
// from the core's writers, the same as tavik-cli's, and goes to disk through
// the crash-safe writer: a failed write is reported and leaves the file as
// it was. A write that took is told in the status bar. Export for Game of a
// project writes all of it (every screen, the metatiles, every map), as
// tavik-cli's export-c and export-asm of the project file do.
#include <QFileInfo>
#include <cstdio>
#include <QStatusBar>

#include "editor/MainWindow.h"
#include "export/AsmSource.h"
#include "export/CSource.h"
#include "export/ExportDialogs.h"
#include "export/GameExport.h"
#include "export/GameExportDialog.h"
#include "files/FileIo.h"
#include "view/MessageBoxes.h"

namespace tavik {

namespace {

bool WriteExport(QWidget* parent, const std::string& path, const std::string& text) {
    std::string error;
    if (WriteFileAtomically(path, text, &error)) return true;
    ShowWarning(parent, QString::fromStdString(error));
    return false;
}

// Writes the source, then the header; a header that cannot be written puts
// the source back as it was (or removes it when it was not there), so that
// the pair is written whole or not at all.
bool WriteSourceAndHeader(QWidget* parent, const std::string& sourcePath, const GameExportTexts& texts,
                          const std::string& headerPath) {
    std::string before, ignored;
    const bool existed = QFileInfo::exists(QString::fromStdString(sourcePath));
    if (existed && !ReadWholeFile(sourcePath, before, &ignored)) {
        ShowWarning(parent, QString::fromStdString(ignored));
        return false;
    }
    if (!WriteExport(parent, sourcePath, texts.source)) return false;
    std::string error;
    if (WriteFileAtomically(headerPath, texts.header, &error)) return true;
    if (existed)
        WriteFileAtomically(sourcePath, before, &ignored);
    else
        std::remove(sourcePath.c_str());
    ShowWarning(parent, QString::fromStdString(error));
    return false;
}

QString Path(const std::string& path) { return QString::fromStdString(path); }

}  // namespace

void MainWindow::showWritten(const QString& text) {
    QStatusBar* bar = statusBar();
    if (bar->objectName().isEmpty()) {
        bar->setObjectName(QStringLiteral("statusBar"));
        bar->setSizeGripEnabled(false);
        connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& message) {
            if (message.isEmpty()) bar->hide();
        });
    }
    bar->show();
    bar->showMessage(text, kWrittenMessageMs);
}

void MainWindow::exportToC() {
    if (!Export2C(this, sharedPaths_) || sharedPaths_.CPath.empty()) return;
    CExportOptions options;
    options.encoding = sharedPaths_.RleFlag ? TableEncoding::Rle : TableEncoding::Plain;
    options.startLine = sharedPaths_.StartLine;
    options.endLine = sharedPaths_.EndLine;
    if (WriteExport(this, sharedPaths_.CPath, CSourceText(session_.set, options, rleBuffers_)))
        showWritten(QStringLiteral("C file written: %1").arg(Path(sharedPaths_.CPath)));
}

void MainWindow::exportToAsm() {
    if (!Export2ASM(this, sharedPaths_) || sharedPaths_.AsmPath.empty()) return;
    if (WriteExport(this, sharedPaths_.AsmPath, AsmSourceText(session_.set)))
        showWritten(QStringLiteral("ASM file written: %1").arg(Path(sharedPaths_.AsmPath)));
}

void MainWindow::exportForGame() {
    const bool project = session_.IsProject();
    GameExportOptions options;
    if (!ChooseGameExport(this, gamePath_, options, project) || gamePath_.empty()) return;
    const std::string headerPath = options.header ? HeaderPathFor(gamePath_) : std::string();
    // A project's export may be refused (names whose symbols clash): told
    // before anything is asked or written.
    GameExportTexts texts;
    if (project) {
        ProjectExportText text = GameExportText(session_.WholeProject(), {}, options, headerPath, rleBuffers_);
        if (!text.refusal.empty()) {
            ShowWarning(this, QStringLiteral("Cannot export: %1").arg(QString::fromStdString(text.refusal)));
            return;
        }
        texts = {std::move(text.source), std::move(text.header)};
    } else {
        texts = GameExportText(session_.set, options, headerPath, rleBuffers_);
    }
    if (!options.header) {
        if (WriteExport(this, gamePath_, texts.source))
            showWritten(QStringLiteral("%1 file written: %2")
                            .arg(options.language == GameLanguage::C ? QStringLiteral("C") : QStringLiteral("ASM"),
                                 Path(gamePath_)));
        return;
    }
    if (IsSameOutput(headerPath, gamePath_)) {
        ShowWarning(this, QStringLiteral("Cannot export: the header %1 and the C file are one file.").arg(Path(headerPath)));
        return;
    }
    const QFileInfo header(Path(headerPath));
    if (header.isFile() && header.size() > 0 &&
        !AskYesNo(this, QStringLiteral("Do you want to replace the header file %1?").arg(Path(headerPath))))
        return;
    if (WriteSourceAndHeader(this, gamePath_, texts, headerPath))
        showWritten(QStringLiteral("C file and header written: %1, %2").arg(Path(gamePath_), Path(headerPath)));
}

}  // namespace tavik
