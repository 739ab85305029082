// The File menu's document commands and the end-of-program prompt.
//
// Where a save question is answered Yes for a document without a path, the
// Save As chooser is shown; when it is closed without a choice or the write
// fails, the command stops and the document stays as it is, so that no
// command drops unsaved work the user asked to keep.
#include <QCloseEvent>
#include <QTimer>

#include "editor/MainWindow.h"
#include "files/DatDialogs.h"
#include "files/DatFile.h"
#include "files/PathRules.h"
#include "view/MessageBoxes.h"

namespace tavik {

namespace {

const QString kPlainTitle = QStringLiteral("TAVIK");
const QString kSaveBeforeClosing = QStringLiteral("Do you want to save the modification before closing?");

QString TitleFor(const QString& path) { return QStringLiteral("TAVIK - ") + path; }

}  // namespace

bool MainWindow::writeDocument(const QString& path) {
    std::string error;
    if (WriteDatFile(path.toStdString(), session_.set, &error)) return true;
    ShowWarning(this, QString::fromStdString(error));
    return false;
}

bool MainWindow::readDocument(const QString& path, QString* error) {
    std::string reason;
    if (!ReadDatFile(path.toStdString(), session_.set, &reason)) {
        *error = QString::fromStdString(reason);
        return false;
    }
    session_.state.Modified = false;
    session_.RefreshAll();
    syncViews();
    return true;
}

bool MainWindow::saveChanges(bool explainUnchosen) {
    if (documentPath_.isEmpty()) return saveAs(explainUnchosen);
    if (!session_.state.Modified) return true;
    if (!writeDocument(documentPath_)) return false;
    session_.state.Modified = false;
    return true;
}

bool MainWindow::saveAs(bool explainUnchosen) {
    const bool chosen = SaveAsDATFile(this, sharedPaths_);
    const QString path = QString::fromStdString(sharedPaths_.DatPath);
    if (!chosen || path == documentPath_) {
        if (explainUnchosen) ShowWarning(this, QStringLiteral("To save your work just select Save item in File menu"));
        return false;
    }
    if (!writeDocument(path)) {
        sharedPaths_.DatPath = documentPath_.toStdString();
        return false;
    }
    documentPath_ = path;
    session_.state.Modified = false;
    setWindowTitle(TitleFor(path));
    return true;
}

bool MainWindow::closeAfterAsking() {
    if (session_.state.Modified && AskYesNo(this, kSaveBeforeClosing) && !saveChanges(false)) return false;
    documentPath_.clear();
    sharedPaths_.DatPath.clear();
    setWindowTitle(kPlainTitle);
    ResetGraphicsSet(session_.set, session_.state);
    session_.RefreshAll();
    // The character and pattern-table copy buffers count as empty again; the
    // sprite's keeps its state.
    session_.pasteCharacterEnabled = false;
    session_.pastePatternEnabled = false;
    syncViews();
    return true;
}

void MainWindow::newDocument() { closeAfterAsking(); }

void MainWindow::closeDocument() { closeAfterAsking(); }

void MainWindow::saveDocument() { saveChanges(true); }

void MainWindow::saveDocumentAs() { saveAs(true); }

void MainWindow::openDocument() {
    holdMouseInputOff([this] {
        if (session_.state.Modified && AskYesNo(this, kSaveBeforeClosing) && !saveChanges(false)) return;
        if (!OpenDATFile(this, sharedPaths_)) return;  // closed without a choice: nothing changes
        const QString path = QString::fromStdString(sharedPaths_.DatPath);
        if (!ContainsIgnoringCase(path.toStdString(), ".dat")) {
            documentPath_ = path;
            return;
        }
        QString error;
        if (!readDocument(path, &error)) {
            sharedPaths_.DatPath = documentPath_.toStdString();
            ShowWarning(this, error);
            return;
        }
        documentPath_ = path;
        setWindowTitle(TitleFor(path));
    });
}

void MainWindow::quitProgram() {
    if (closeAfterAsking()) close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (session_.state.Modified &&
        AskYesNo(this, QStringLiteral("Do you want to save you works?"), QStringLiteral("Warning! Unsaved modification!")) &&
        !saveChanges(false)) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::loadCommandLineDocument(const QString& path) {
    QString error;
    if (readDocument(path, &error)) {
        documentPath_ = path;
        sharedPaths_.DatPath = path.toStdString();
        return;
    }
    // Reported once the first activation is over, so that the message box's
    // closing, which activates the window again, finds it done.
    QTimer::singleShot(0, this, [this, error] { ShowWarning(this, error); });
}

}  // namespace tavik
