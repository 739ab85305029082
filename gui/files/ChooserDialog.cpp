/*
 * Lets the user pick a file to open or save, in the program's own chooser or in the desktop's
 * dialog, as RunChooser decides. In the chooser a change of drive or folder goes through
 * setFolder, which stores folder_ and refills the lists from it. A double click or a confirmed
 * name ends in choose, which records the path and accepts. Both kinds of dialog share
 * WithChosenExtension, the refusal check and the replace question, and the caller's stored path is
 * overwritten only after acceptance.
 */
#include "files/ChooserDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>

#include "files/PathRules.h"
#include "view/Fonts.h"
#include "view/MessageBoxes.h"
#include "view/Zoom.h"

namespace tavik {

namespace {

// Must stay Qt::UserRole: addItem(root, root) on the drive box stores its second argument under
// that role, and findData and itemData look it up here.
constexpr int kPathRole = Qt::UserRole;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }
std::string ToStd(const QString& text) { return text.toStdString(); }

// A stored path without a folder part, or whose folder no longer exists, starts in the process's
// current directory.
QString StartFolder(const std::string& storedPath) {
    const QString folder = FromStd(FolderPart(storedPath));
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QDir::currentPath();
}

const QString kRoot = QStringLiteral("/");

bool systemFileDialogs = false;

QString IllegalText(const ChooserOptions& options, const QString& refusal) {
    return options.illegalMessage.isEmpty() ? refusal : options.illegalMessage + QLatin1Char('\n') + refusal;
}

// The desktop's file dialog in the chooser's place: a save dialog appends the
// extension and asks the chooser's replace question (never its own), an open
// dialog refuses what the chooser's double click refuses; either is shown
// again after a refusal or a No, as the chooser stays open.
bool RunSystemFileDialog(const ChooserOptions& options, std::string& storedPath, QWidget* parent) {
    QFileDialog dialog(parent, options.title, StartFolder(storedPath), options.pattern);
    dialog.setObjectName(options.objectName);
    // Room for its columns and its path at the window's zoom: the zoom
    // enlarges its fonts, not the sizes it gave its window and columns.
    const int k = ZoomOf(parent);
    dialog.resize(QSize(640, 400) * k);
    for (QHeaderView* header : dialog.findChildren<QHeaderView*>())
        for (int i = 0; i < header->count(); ++i) header->resizeSection(i, header->sectionSize(i) * k);
    // Qt's own question would come before the final extension is known, and would also be asked
    // for empty files.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (options.hasNameBox) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(options.extension.mid(1));  // without its dot
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Each continue shows the same dialog again; cancelling leaves the loop with storedPath
    // untouched.
    while (dialog.exec() == QDialog::Accepted) {
        const QStringList selected = dialog.selectedFiles();
        if (selected.isEmpty()) continue;
        QString path = selected.front();
        if (options.hasNameBox) {
            // QFileDialog adds its default suffix only to a name without one, so "game.v2" arrives
            // unchanged and becomes "game.v2.dat" here when the extension is ".dat". This has to
            // precede the test for an existing file, which must look at the final name.
            path = WithChosenExtension(options, path);
            const QFileInfo existing(path);
            if (existing.isFile() && existing.size() > 0 && !AskYesNo(parent, options.replacePrompt)) continue;
        } else if (options.refuseFile) {
            if (const QString refusal = options.refuseFile(path); !refusal.isEmpty()) {
                ShowWarning(parent, IllegalText(options, refusal));
                continue;
            }
        }
        storedPath = ToStd(path);
        return true;
    }
    return false;
}

}  // namespace

ChooserDialog::ChooserDialog(ChooserOptions options, const std::string& storedPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      options_(std::move(options)) {
    setObjectName(options_.objectName);
    setWindowTitle(options_.title);
    setFont(WindowFont());  // in pixels, like the fixed layout
    setModal(true);
    if (options_.fixedSize)
        setFixedSize(options_.clientSize);
    else
        resize(options_.clientSize);

    // Positions are fixed pixels measured from options_.left. With left at 16 the folder list
    // spans 184 to 425, and the confirm button below spans 352 to 425, so their right edges meet.
    drives_ = new QComboBox(this);
    drives_->setObjectName(QStringLiteral("Drive1"));
    drives_->setGeometry(options_.left, 8, 161, 21);
    folders_ = new QListWidget(this);
    folders_->setObjectName(QStringLiteral("Dir1"));
    folders_->setGeometry(options_.left + 168, 8, 241, 276);
    fileList_ = new QListWidget(this);
    fileList_->setObjectName(QStringLiteral("File1"));
    fileList_->setGeometry(QRect(QPoint(options_.left, 32), options_.fileListSize));

    // Without a name box nameBox_ stays null. The button and the event filter set up here are the
    // two callers of confirm, which uses nameBox_ unchecked.
    if (options_.hasNameBox) {
        auto* nameLabel = new QLabel(QStringLiteral("Name :"), this);
        nameLabel->setObjectName(QStringLiteral("Label1"));
        nameLabel->setGeometry(options_.left, options_.nameRowTop, 57, 17);
        nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont bold = nameLabel->font();
        bold.setBold(true);
        nameLabel->setFont(bold);
        nameBox_ = new QLineEdit(this);
        nameBox_->setObjectName(QStringLiteral("Text1"));
        nameBox_->setGeometry(options_.left + 64, options_.nameRowTop, 265, 21);
        nameBox_->installEventFilter(this);
        auto* confirmButton = new QPushButton(options_.confirmCaption, this);
        confirmButton->setObjectName(QStringLiteral("cmd_submit"));
        confirmButton->setGeometry(options_.left + 336, options_.nameRowTop, 73, 21);
        // Push buttons in a QDialog are auto-default, so Return pressed in one of the lists could
        // otherwise trigger the save.
        confirmButton->setAutoDefault(false);
        confirmButton->setDefault(false);
        connect(confirmButton, &QPushButton::clicked, this, &ChooserDialog::confirm);
    }

    // The chain: drive -> folder -> files.
    connect(drives_, &QComboBox::activated, this, [this](int index) { setFolder(drives_->itemData(index, kPathRole).toString()); });
    // toString yields a copy of the path, which matters because setFolder clears this list and so
    // deletes the item while its signal is being handled.
    connect(folders_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setFolder(item->data(kPathRole).toString()); });
    connect(fileList_, &QListWidget::itemClicked, this, &ChooserDialog::onFileClicked);
    connect(fileList_, &QListWidget::itemDoubleClicked, this, &ChooserDialog::onFileDoubleClicked);

    // The drives come first, as setFolder selects among them and appends a root it does not find;
    // filling afterwards would list that root twice.
    fillDrives();
    setFolder(StartFolder(storedPath));
}

void ChooserDialog::fillDrives() {
    QStringList roots;
    // Several mounts can report the same root path, so repeats are dropped along with volumes that
    // are not ready.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath())) roots << volume.rootPath();
    // Removing "/" before sorting and prepending it afterwards puts it first exactly once, even if
    // no volume reported it: "/media/b", "/", "/boot" become "/", "/boot", "/media/b".
    roots.removeAll(kRoot);
    roots.sort();
    roots.prepend(kRoot);
    for (const QString& root : roots) drives_->addItem(root, root);
}

void ChooserDialog::showDriveOf(const QString& folder) {
    const QString root = QStorageInfo(folder).isValid() ? QStorageInfo(folder).rootPath() : kRoot;
    int index = drives_->findData(root, kPathRole);
    // A volume mounted after the dialog opened is not in the box yet, so its root is added at the
    // end.
    if (index < 0) {
        drives_->addItem(root, root);
        index = drives_->count() - 1;
    }
    // This does not call setFolder again, because activated is emitted for the user's choices and
    // not for changes made in code.
    drives_->setCurrentIndex(index);
}

void ChooserDialog::setFolder(const QString& folder) {
    // folder_ is kept absolute and clean, "/home/x/../games/" becoming "/home/games", so that
    // fillFolders can split it into real ancestors. It is set first because the three calls below
    // work from it.
    folder_ = QDir::cleanPath(QDir(folder).absolutePath());
    showDriveOf(folder_);
    fillFolders();
    fillFiles();
}

void ChooserDialog::fillFolders() {
    folders_->clear();
    // The ancestors from the root down to the current folder, then its subfolders.
    QStringList parts = folder_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = kRoot;
    auto add = [this](const QString& text, const QString& path, int depth) {
        // Constructed with the list as parent, the item appends itself and belongs to the list.
        // The blanks only indent the text; the path is kept in the item's data.
        auto* item = new QListWidgetItem(QString(2 * depth, QLatin1Char(' ')) + text, folders_);
        item->setData(kPathRole, path);
        return item;
    };
    // For "/home/games" the rows are "/", "home" after two blanks, "games" after four, then the
    // subfolders after six. For "/" itself the loop does not run and the root row stays current.
    QListWidgetItem* current = add(kRoot, kRoot, 0);
    for (int i = 0; i < parts.size(); ++i) {
        path = FromStd(JoinPath(ToStd(path), ToStd(parts[i])));
        current = add(parts[i], path, i + 1);
    }
    // Hidden folders are left out, since QDir::Hidden is not among the filters; the same holds for
    // the files in fillFiles.
    const QStringList subfolders = QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subfolders) add(name, FromStd(JoinPath(ToStd(folder_), ToStd(name))), int(parts.size()) + 1);
    folders_->setCurrentItem(current);
}

void ChooserDialog::fillFiles() {
    fileList_->clear();
    QDir dir(folder_);
    dir.setNameFilters(options_.pattern.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    dir.setFilter(QDir::Files);  // no QDir::CaseSensitive: "GAME.DAT" matches "*.dat"
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    fileList_->addItems(dir.entryList());
}

QString ChooserDialog::fullPath(const QString& name) const { return FromStd(JoinPath(ToStd(folder_), ToStd(name))); }

void ChooserDialog::onFileClicked(QListWidgetItem* item) {
    if (nameBox_) nameBox_->setText(item->text());
    emit fileClicked(fullPath(item->text()));
}

void ChooserDialog::onFileDoubleClicked(QListWidgetItem* item) {
    // Without a check a double click chooses nothing, so dialogs built by SaveChooserOptions
    // choose through the name box alone.
    if (!options_.refuseFile) return;
    const QString path = fullPath(item->text());
    if (const QString refusal = options_.refuseFile(path); !refusal.isEmpty()) {
        ShowWarning(this, IllegalText(options_, refusal));
        return;
    }
    choose(path);
}

void ChooserDialog::confirm() {
    QString name = nameBox_->text();
    if (name.isEmpty()) return;
    if (!IsPlainFileName(ToStd(name))) {
        ShowWarning(this, QStringLiteral("A file name cannot contain \"/\""));
        return;
    }
    // The extension is added before the file is looked up, so the replace question concerns the
    // file that would be written. The box shows the completed name, which remains there after a
    // No.
    name = WithChosenExtension(options_, name);
    nameBox_->setText(name);
    const QString path = fullPath(name);
    const QFileInfo existing(path);
    // A missing or empty file is chosen without a question.
    if (existing.isFile() && existing.size() > 0 && !AskYesNo(this, options_.replacePrompt)) return;
    choose(path);
}

void ChooserDialog::choose(const QString& path) {
    // Stored before accept, since RunChooser reads it as soon as exec returns.
    chosenPath_ = path;
    accept();
}

bool ChooserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirm();
            return true;  // consumed: no character, no default button
        }
    }
    return QDialog::eventFilter(watched, event);
}

ChooserOptions OpenChooserOptions(const QString& objectName, const QString& title, const QString& pattern,
                                  std::function<QString(const QString& path)> refuseFile, const QString& illegalMessage,
                                  QSize clientSize) {
    ChooserOptions options;
    options.objectName = objectName;
    options.title = title;
    options.pattern = pattern;
    options.clientSize = clientSize;
    options.fixedSize = true;
    options.refuseFile = std::move(refuseFile);
    options.illegalMessage = illegalMessage;
    return options;
}

// Leaves refuseFile and otherExtensions unset and derives the pattern from the extension, ".dat"
// giving "*.dat"; a caller that saves several kinds changes both pattern and otherExtensions
// afterwards.
ChooserOptions SaveChooserOptions(const QString& objectName, const QString& title, const QString& extension,
                                  const QString& replacePrompt, const QString& confirmCaption, QSize clientSize) {
    ChooserOptions options;
    options.objectName = objectName;
    options.title = title;
    options.pattern = QLatin1Char('*') + extension;
    options.clientSize = clientSize;
    options.hasNameBox = true;
    options.extension = extension;
    options.confirmCaption = confirmCaption;
    options.replacePrompt = replacePrompt;
    return options;
}

// Looks only at the end of name, so it serves bare names and full paths alike. With ".dat" as
// extension and ".tavik" among the others, "a.TAVIK" is returned as it is and "a" becomes "a.dat".
QString WithChosenExtension(const ChooserOptions& options, const QString& name) {
    for (const QString& other : options.otherExtensions)
        if (EndsWithIgnoringCase(ToStd(name), ToStd(other))) return name;
    return FromStd(WithExtension(ToStd(name), ToStd(options.extension)));
}

void SetSystemFileDialogs(bool on) { systemFileDialogs = on; }
bool SystemFileDialogs() { return systemFileDialogs; }

bool RunChooser(const ChooserOptions& options, std::string& storedPath, QWidget* parent, const ChooserFactory& makeChooser) {
    // makeChooser is not called on this path, so controls it would add do not appear.
    if (systemFileDialogs) return RunSystemFileDialog(options, storedPath, parent);
    // The factory is not handed parent, so it must supply the parent itself. The unique_ptr
    // destroys the dialog on return, which also detaches it from its parent.
    const std::unique_ptr<ChooserDialog> dialog =
        makeChooser ? makeChooser(storedPath) : std::make_unique<ChooserDialog>(options, storedPath, parent);
    if (dialog->exec() != QDialog::Accepted) return false;
    storedPath = ToStd(dialog->chosenPath());
    return true;
}

}  // namespace tavik
