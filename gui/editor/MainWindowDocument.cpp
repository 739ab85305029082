// The File menu's document commands and the end-of-program prompt.
//
// Where a save question is answered Yes for a document without a path, the
// Save As chooser is shown; when it is closed without a choice or the write
// fails, the command stops and the document stays as it is, so that no
// command drops unsaved work the user asked to keep. Cancel abandons the
// command. A file is loaded only through ReadDatFile, which replaces the
// tables only once the file has been read and accepted.
#include <QCloseEvent>
#include <QFileInfo>
#include <QTimer>
#include <filesystem>

#include "editor/MainWindow.h"
#include "files/DatDialogs.h"
#include "files/DatFile.h"
#include "files/PathRules.h"
#include "files/RecentFiles.h"
#include "view/MessageBoxes.h"

namespace tavik {

namespace {

const QString kPlainTitle = QStringLiteral("TAVIK");
const QString kSaveBeforeClosing = QStringLiteral("Do you want to save the modification before closing?");

QString TitleFor(const QString& path) { return QStringLiteral("TAVIK - ") + path; }

QString IllegalDatFile(const std::string& refusal) { return QStringLiteral("Illegal DAT file\n") + QString::fromStdString(refusal); }

// No file at path (nor at a link's target); a folder that cannot be searched
// is another matter, told by the read's own reason.
bool IsMissing(const QString& path) {
    std::error_code error;
    return std::filesystem::status(path.toStdString(), error).type() == std::filesystem::file_type::not_found;
}

}  // namespace

bool MainWindow::writeDocument(const QString& path) {
    std::string error;
    if (WriteDatFile(path.toStdString(), session_.set, &error)) return true;
    ShowWarning(this, QString::fromStdString(error));
    return false;
}

bool MainWindow::readDocument(const QString& path, QString* message) {
    const DatLoad load = ReadDatFile(path.toStdString(), session_.set);
    if (!load.loaded) {
        *message = IllegalDatFile(load.refusal);
        return false;
    }
    session_.state.Modified = false;
    session_.StartFreshHistory();
    session_.RefreshAll();
    syncViews();
    *message = QString::fromStdString(load.warning);
    return true;
}

bool MainWindow::saveChanges(bool explainUnchosen) {
    if (documentPath_.isEmpty()) return saveAs(explainUnchosen);
    if (!session_.state.Modified) return true;
    if (!writeDocument(documentPath_)) return false;
    rememberRecent(documentPath_);
    session_.state.Modified = false;
    session_.MarkSaved();
    syncViews();
    return true;
}

bool MainWindow::saveAs(bool explainUnchosen) {
    if (!SaveAsDATFile(this, sharedPaths_)) {
        if (explainUnchosen) ShowWarning(this, QStringLiteral("To save your work just select Save item in File menu"));
        return false;
    }
    const QString path = QString::fromStdString(sharedPaths_.DatPath);
    if (!writeDocument(path)) {
        sharedPaths_.DatPath = documentPath_.toStdString();
        return false;
    }
    documentPath_ = path;
    rememberRecent(path);
    session_.state.Modified = false;
    session_.MarkSaved();
    setWindowTitle(TitleFor(path));
    syncViews();
    return true;
}

bool MainWindow::askToSave(const QString& question, const QString& title) {
    if (!session_.state.Modified) return true;
    switch (AskYesNoCancel(this, question, title)) {
    case Answer::Yes: return saveChanges(false);
    case Answer::No: return true;
    case Answer::Cancel: return false;
    }
    return false;
}

bool MainWindow::closeAfterAsking() {
    if (!askToSave(kSaveBeforeClosing)) return false;
    documentPath_.clear();
    sharedPaths_.DatPath.clear();
    setWindowTitle(kPlainTitle);
    ResetGraphicsSet(session_.set, session_.state);
    session_.StartFreshHistory();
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
        if (!askToSave(kSaveBeforeClosing)) return;
        if (!OpenDATFile(this, sharedPaths_)) return;  // closed without a choice: nothing changes
        const QString path = QString::fromStdString(sharedPaths_.DatPath);
        if (!ContainsIgnoringCase(path.toStdString(), ".dat")) {
            documentPath_ = path;
            return;
        }
        openChosenDocument(path);
    });
}

void MainWindow::openRecent(const QString& path) {
    holdMouseInputOff([this, path] {
        if (!QFileInfo::exists(path)) {
            ForgetRecentFile(path);
            updateRecentMenu();
            ShowWarning(this, QStringLiteral("%1 was not found").arg(path));
            return;
        }
        if (!askToSave(kSaveBeforeClosing)) return;
        sharedPaths_.DatPath = path.toStdString();  // as the chooser hands it back
        openChosenDocument(path);
    });
}

void MainWindow::openChosenDocument(const QString& path) {
    QString message;
    if (!readDocument(path, &message)) {
        sharedPaths_.DatPath = documentPath_.toStdString();
        ShowWarning(this, message);
        return;
    }
    documentPath_ = path;
    setWindowTitle(TitleFor(path));
    rememberRecent(path);
    if (!message.isEmpty()) ShowWarning(this, message);
}

void MainWindow::quitProgram() {
    if (closeAfterAsking()) close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!askToSave(QStringLiteral("Do you want to save you works?"), QStringLiteral("Warning! Unsaved modification!"))) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::loadCommandLineDocument(const QString& path) {
    // A file that fails leaves a new, untitled document, so no Save can
    // overwrite it.
    QString message;
    if (readDocument(path, &message)) {
        documentPath_ = path;
        sharedPaths_.DatPath = path.toStdString();
        setWindowTitle(TitleFor(QFileInfo(path).absoluteFilePath()));  // the full path, as after Open
        rememberRecent(path);
    } else if (IsMissing(path)) {
        message = QStringLiteral("File not found\n") + QFileInfo(path).absoluteFilePath();
    }
    // Reported once the first activation is over, so that the message box's
    // closing, which activates the window again, finds it done.
    if (!message.isEmpty()) QTimer::singleShot(0, this, [this, message] { ShowWarning(this, message); });
}

}  // namespace tavik
