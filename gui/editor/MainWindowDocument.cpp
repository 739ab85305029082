// The File menu's document commands and the end-of-program prompt.
//
// Where a save question is answered Yes for a document without a path, the
// Save As chooser is shown; when it is closed without a choice or the write
// fails, the command stops and the document stays as it is, so that no
// command drops unsaved work the user asked to keep. Cancel abandons the
// command. A file is loaded only through ReadDatFile or ReadProjectFile,
// which replace the document only once the file has been read and accepted.
//
// A document that became a project (ScreenCommands) is saved as a project
// file: its first Save asks for one. Save As writes either kind; a DAT file
// of a project holds only the current screen, after a warning that names
// what it leaves out, and the document counts as modified until it is saved
// whole.
#include <QCloseEvent>
#include <QFileInfo>
#include <QTimer>
#include <filesystem>

#include "editor/MainWindow.h"
#include "files/DatDialogs.h"
#include "files/DatFile.h"
#include "files/PathRules.h"
#include "files/ProjectFile.h"
#include "files/RecentFiles.h"
#include "view/MessageBoxes.h"

namespace tavik {

namespace {

const QString kSaveBeforeClosing = QStringLiteral("Do you want to save the modification before closing?");

// No file at path (nor at a link's target); a folder that cannot be searched
// is another matter, told by the read's own reason.
bool IsMissing(const QString& path) {
    std::error_code error;
    return std::filesystem::status(path.toStdString(), error).type() == std::filesystem::file_type::not_found;
}

}  // namespace

void MainWindow::updateTitle() {
    QString title = QStringLiteral("TAVIK");
    if (!titlePath_.isEmpty()) title += QStringLiteral(" - ") + titlePath_;
    if (session_.IsProject()) title += QStringLiteral(" - ") + QString::fromStdString(session_.ScreenName());
    setWindowTitle(title);
}

bool MainWindow::writeDocument(const QString& path) {
    std::string error;
    const bool project = IsProjectPath(path);
    if (project ? WriteProjectFile(path.toStdString(), session_.WholeProject(), &error)
                : WriteDatFile(path.toStdString(), session_.set, &error)) {
        session_.SetProjectFile(project);
        return true;
    }
    ShowWarning(this, QString::fromStdString(error));
    return false;
}

bool MainWindow::readDocument(const QString& path, QString* message) {
    std::string warning;
    if (IsProjectPath(path)) {
        Project project;
        const ProjectLoad load = ReadProjectFile(path.toStdString(), project);
        if (!load.loaded) {
            *message = IllegalDocumentText(path, load.refusal);
            return false;
        }
        session_.StartProject(project);
    } else {
        const DatLoad load = ReadDatFile(path.toStdString(), session_.set);
        if (!load.loaded) {
            *message = IllegalDocumentText(path, load.refusal);
            return false;
        }
        session_.StartSingleScreen();
        warning = load.warning;
    }
    session_.state.Modified = false;
    session_.StartFreshHistory();
    session_.RefreshAll();
    syncViews();
    *message = QString::fromStdString(warning);
    return true;
}

bool MainWindow::saveChanges(bool explainUnchosen) {
    if (documentPath_.isEmpty() || (session_.IsProject() && !IsProjectPath(documentPath_))) return saveAs(explainUnchosen);
    if (!session_.state.Modified) return true;
    if (!writeDocument(documentPath_)) return false;
    rememberRecent(documentPath_);
    session_.state.Modified = false;
    session_.MarkSaved();
    syncViews();
    return true;
}

bool MainWindow::saveAs(bool explainUnchosen) {
    if (!(session_.IsProject() ? SaveAsProjectFile(this, sharedPaths_) : SaveAsDATFile(this, sharedPaths_))) {
        if (explainUnchosen) ShowWarning(this, QStringLiteral("To save your work just select Save item in File menu"));
        return false;
    }
    const QString path = QString::fromStdString(sharedPaths_.DatPath);
    // A DAT file of a project keeps the current screen alone.
    const QString leftOut = IsProjectPath(path) ? QString() : QString::fromStdString(session_.DatLeavesOut());
    if (!leftOut.isEmpty() &&
        !AskYesNo(this, QStringLiteral("A DAT file holds the characters, the sprites and the current screen \"%1\" only: "
                                       "%2 will not be in it.\nSave the DAT file?")
                            .arg(QString::fromStdString(session_.ScreenName()), leftOut))) {
        sharedPaths_.DatPath = documentPath_.toStdString();
        return false;
    }
    if (!writeDocument(path)) {
        sharedPaths_.DatPath = documentPath_.toStdString();
        return false;
    }
    documentPath_ = path;
    rememberRecent(path);
    if (leftOut.isEmpty()) {
        session_.state.Modified = false;
        session_.MarkSaved();
    } else {
        // The document's file does not hold all of it: no state is saved.
        session_.state.Modified = true;
        session_.ForgetSavedState();
    }
    titlePath_ = path;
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
    titlePath_.clear();
    ResetGraphicsSet(session_.set, session_.state);
    session_.StartSingleScreen();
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
        if (!IsProjectPath(path) && !ContainsIgnoringCase(path.toStdString(), ".dat")) {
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
    titlePath_ = path;
    updateTitle();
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
        titlePath_ = QFileInfo(path).absoluteFilePath();  // the full path, as after Open
        updateTitle();
        rememberRecent(path);
    } else if (IsMissing(path)) {
        message = QStringLiteral("File not found\n") + QFileInfo(path).absoluteFilePath();
    }
    // Reported once the first activation is over, so that the message box's
    // closing, which activates the window again, finds it done.
    if (!message.isEmpty()) QTimer::singleShot(0, this, [this, message] { ShowWarning(this, message); });
}

}  // namespace tavik
