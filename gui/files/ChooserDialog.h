#pragma once
// The one file chooser pattern behind every file dialog: a drive list, a
// folder list and a file list filtered by a pattern, and for the dialogs that
// name a file to be written, a name box with its confirm button. A dialog
// hands its choice back only by acceptance; its close control chooses nothing.

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace tavik {

struct ChooserOptions {
    QString objectName;
    QString title;
    QString pattern;  // e.g. "*.dat", or several between blanks; matched without regard to case
    QSize clientSize;
    bool fixedSize = false;
    QSize fileListSize{161, 253};
    // The left edge of the drive and file lists, which the folder list and
    // the name row follow, and the top of the name row.
    int left = 16;
    int nameRowTop = 296;

    // Open dialogs: a double click on a file chooses it when the check finds
    // no reason to refuse it (an empty refusal); otherwise illegalMessage is
    // shown with the refusal as its second line (the refusal alone when
    // illegalMessage is empty) and the dialog stays open.
    std::function<QString(const QString& path)> refuseFile;
    QString illegalMessage;

    // Save dialogs: "Name :", the name box and the confirm button.
    bool hasNameBox = false;
    QString extension;       // e.g. ".dat", appended when the name lacks it
    // Other kinds the dialog saves: a name ending in one of these keeps it
    // (its files are listed when the pattern holds them).
    QStringList otherExtensions;
    QString confirmCaption;  // e.g. "Save"
    QString replacePrompt;   // asked before a non-empty file is chosen
};

// An open dialog: fixed size, a double click chooses a file the check does
// not refuse.
ChooserOptions OpenChooserOptions(const QString& objectName, const QString& title, const QString& pattern,
                                  std::function<QString(const QString& path)> refuseFile, const QString& illegalMessage,
                                  QSize clientSize = {437, 311});
// A save dialog: the name box with its confirm button, files "*" + extension.
ChooserOptions SaveChooserOptions(const QString& objectName, const QString& title, const QString& extension,
                                  const QString& replacePrompt, const QString& confirmCaption = QStringLiteral("Save"),
                                  QSize clientSize = {436, 328});

class ChooserDialog : public QDialog {
    Q_OBJECT
public:
    // storedPath: the path the dialog last handed back; its folder part is
    // the start folder (the current folder when it has none).
    ChooserDialog(ChooserOptions options, const std::string& storedPath, QWidget* parent = nullptr);

    // The folder shown by the folder and file lists.
    const QString& folder() const { return folder_; }
    void setFolder(const QString& folder);

    // The full path chosen; set once the dialog has accepted.
    const QString& chosenPath() const { return chosenPath_; }

    QListWidget* fileList() const { return fileList_; }

signals:
    // A single click on a file of the file list, with its full path.
    void fileClicked(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString fullPath(const QString& name) const;
    void fillDrives();
    void showDriveOf(const QString& folder);
    void fillFolders();
    void fillFiles();
    void onFileClicked(QListWidgetItem* item);
    void onFileDoubleClicked(QListWidgetItem* item);
    void confirm();
    void choose(const QString& path);

    ChooserOptions options_;
    QString folder_;
    QString chosenPath_;
    QComboBox* drives_ = nullptr;
    QListWidget* folders_ = nullptr;
    QListWidget* fileList_ = nullptr;
    QLineEdit* nameBox_ = nullptr;
};

// The name with the dialog's extension appended, unless it ends in that
// extension or one of the others, in any case.
QString WithChosenExtension(const ChooserOptions& options, const QString& name);

// Whether every file dialog is the desktop's own (View > Use the System's
// File Dialogs); off unless set.
void SetSystemFileDialogs(bool on);
bool SystemFileDialogs();

// Builds a chooser with controls of its own, starting from storedPath.
using ChooserFactory = std::function<std::unique_ptr<ChooserDialog>(const std::string& storedPath)>;

// The one place that decides which file dialog is shown: the desktop's own
// (QFileDialog) when system file dialogs are on, else a chooser, the one
// makeChooser builds when given. Either is shown modally, with the same
// pattern, extension, refusal and replace question; on a choice it stores
// the full path in storedPath and returns true. Closing or cancelling it
// stores nothing.
bool RunChooser(const ChooserOptions& options, std::string& storedPath, QWidget* parent, const ChooserFactory& makeChooser = {});

}  // namespace tavik
