// The chooser dialogs on their own: layout, the chained lists, the start
// folder, and the open and save rules, answered by a timer.
#include "GuiTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "files/DatDialogs.h"
#include "files/DatFile.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// Returns the rows in display order and untrimmed, so a comparison with a list checks the sorting
// as well as the contents.
QStringList Items(QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
}

// Clears the box first, because it may still hold a name from an earlier round. The text goes in
// as key events and not through setText, so the dialog's own handling of typing and Enter runs.
void TypeAndPressEnter(QWidget* dialog, const QString& text) {
    auto* box = Control<QLineEdit>(dialog, "Text1");
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty temporary folder
// that is deleted with its contents when the fixture goes.
class ChooserDialogGui : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on without a
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // WriteOnly truncates an existing file. The QFile closes when the function returns, so the
    // bytes are on disk before a dialog lists or measures the file.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Writes a complete file made from a new set, for the test in which the Open dialog has to
    // accept the content.
    void writeDat(const QString& name) {
        GraphicsSet set = NewGraphicsSet();
        std::string error;
        ASSERT_TRUE(WriteDatFile(path(name).toStdString(), set, &error)) << error;
    }
    // The stored path that makes the dialogs start in the temporary folder.
    std::string storedPath(const char* name = "x.dat") const { return path(QString::fromLatin1(name)).toStdString(); }

    QTemporaryDir dir;
};

// The dialog is shown without exec(), so the test reads it directly and needs no script to answer
// it.
TEST_F(ChooserDialogGui, OpenDialogLayout) {
    ChooserDialog dialog(OpenDatFileOptions(), storedPath());
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "OpenDATFile");
    EXPECT_EQ(dialog.windowTitle(), "Open DAT file");
    EXPECT_EQ(dialog.size(), QSize(437, 311));
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog. The save dialog
    // is checked for the opposite.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(Control(&dialog, "Drive1")->geometry(), QRect(16, 8, 161, 21));
    EXPECT_EQ(Control(&dialog, "Dir1")->geometry(), QRect(184, 8, 241, 276));
    EXPECT_EQ(Control(&dialog, "File1")->geometry(), QRect(16, 32, 161, 253));
    // There is no name box and no button here: a file can be chosen only through the lists.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(dialog.findChild<QPushButton*>(), nullptr);
}

TEST_F(ChooserDialogGui, SaveDialogLayout) {
    ChooserDialog dialog(SaveAsDatFileOptions(), storedPath());
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "SaveAsDATFile");
    EXPECT_EQ(dialog.windowTitle(), "Save As DAT File");
    EXPECT_EQ(dialog.size(), QSize(436, 328));
    EXPECT_NE(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(Control(&dialog, "File1")->geometry(), QRect(16, 32, 161, 253));
    auto* label = Control<QLabel>(&dialog, "Label1");
    EXPECT_EQ(label->text(), "Name :");
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);
    EXPECT_EQ(label->geometry(), QRect(16, 296, 57, 17));
    auto* name = Control<QLineEdit>(&dialog, "Text1");
    EXPECT_EQ(name->geometry(), QRect(80, 296, 265, 21));
    EXPECT_TRUE(name->text().isEmpty());
    auto* submit = Control<QPushButton>(&dialog, "cmd_submit");
    EXPECT_EQ(submit->text(), "Save");
    EXPECT_EQ(submit->geometry(), QRect(352, 296, 73, 21));
    // QDialog clicks its default button when Enter is pressed. With neither property set, Enter in
    // the name box is left to the box's own handling and cannot also press Save.
    EXPECT_FALSE(submit->isDefault());
    EXPECT_FALSE(submit->autoDefault());
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 1);  // no Cancel button
}

// The extensions are written in three ways, ".DAT", ".dat" and ".Dat", and all three must pass the
// filter, while "notes.txt" must not.
TEST_F(ChooserDialogGui, ListsAreChainedAndFilteredWithoutRegardToCase) {
    writeFile("GAME.DAT", "NAME");
    writeFile("b.dat", "NAME");
    writeFile("notes.txt", "NAME");
    ASSERT_TRUE(QDir(dir.path()).mkdir("levels"));
    writeFile("levels/inner.Dat", "NAME");

    ChooserDialog dialog(OpenDatFileOptions(), storedPath());
    dialog.show();
    EXPECT_EQ(dialog.folder(), dir.path());
    auto* files = Control<QListWidget>(&dialog, "File1");
    // The order shows that sorting ignores case too: by character code "GAME.DAT" would come
    // first, since 'G' is 71 and 'b' is 98.
    EXPECT_EQ(Items(files), QStringList({"b.dat", "GAME.DAT"}));

    // The folder list: the ancestors down to the current folder, then its subfolders.
    auto* folders = Control<QListWidget>(&dialog, "Dir1");
    const QStringList folderItems = Items(folders);
    ASSERT_FALSE(folderItems.isEmpty());
    EXPECT_EQ(folderItems.front(), "/");
    // The only subfolder is "levels", so it must be the last row. trimmed() keeps any indentation
    // of the row out of the comparison.
    EXPECT_EQ(folderItems.back().trimmed(), "levels");
    EXPECT_EQ(folders->currentItem()->text().trimmed(), QDir(dir.path()).dirName());

    // Choosing a subfolder moves there; choosing an ancestor moves back up.
    QListWidgetItem* levels = folders->item(folders->count() - 1);
    // The signal is emitted by hand because whether one click or two activates an item depends on
    // the platform style.
    emit folders->itemActivated(levels);
    EXPECT_EQ(dialog.folder(), path("levels"));
    EXPECT_EQ(Items(files), QStringList({"inner.Dat"}));
    // After the move the current row is "levels" itself. The ancestors are listed from the top
    // down, so the row just above it is its parent, the temporary folder.
    emit folders->itemActivated(folders->item(folders->currentRow() - 1));
    EXPECT_EQ(dialog.folder(), dir.path());

    // The drive list holds the mounted file systems, the root first; the root moves to "/".
    auto* drives = Control<QComboBox>(&dialog, "Drive1");
    ASSERT_GT(drives->count(), 0);
    EXPECT_EQ(drives->itemText(0), "/");
    // Setting a combo box's index from code does not emit activated(), which Qt keeps for a user's
    // choice, so the signal is sent directly.
    emit drives->activated(0);
    EXPECT_EQ(dialog.folder(), "/");
    EXPECT_EQ(Items(folders).front(), "/");
}

// Only the folder part of the stored path counts: "level1.dat" is never created here, yet its
// folder is used. A path without a folder, or with one that does not exist, falls back to the
// working directory.
TEST_F(ChooserDialogGui, StartFolderComesFromTheStoredPath) {
    const struct {
        std::string stored;
        QString folder;
    } cases[] = {
        {storedPath("level1.dat"), dir.path()},
        {dir.path().toStdString() + "/", dir.path()},
        {"level1.dat", QDir::currentPath()},  // no folder part
        {"", QDir::currentPath()},
        {path("missing/level1.dat").toStdString(), QDir::currentPath()},
    };
    for (const auto& c : cases) {
        ChooserDialog dialog(SaveAsDatFileOptions(), c.stored);
        EXPECT_EQ(dialog.folder(), c.folder) << c.stored;
    }
}

TEST_F(ChooserDialogGui, DoubleClickChoosesAnAcceptedFile) {
    writeDat("level1.dat");
    SharedPaths paths;
    // DatPath works in both directions: its folder is where the dialog starts, and a successful
    // choice replaces it with the chosen path.
    paths.DatPath = storedPath();
    // The script has to exist before the call below, which returns only after the dialog is closed
    // and so leaves no later moment to answer it.
    ModalScript script({AnswerDialog("OpenDATFile", [](QWidget* d) { DoubleClickItem(Control<QListWidget>(d, "File1"), "level1.dat"); })});
    EXPECT_TRUE(OpenDATFile(nullptr, paths));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(paths.DatPath, storedPath("level1.dat"));
}

TEST_F(ChooserDialogGui, IllegalDatFileKeepsTheDialogOpen) {
    // The content starts with "name" in small letters. The extension is matched without regard to
    // case, but the first four characters of the file are not.
    writeFile("lower.dat", QByteArray("name    DB      $20\r\n"));
    SharedPaths paths;
    paths.DatPath = storedPath();
    // The steps run in this order: the choice is refused by a message, and the same dialog is then
    // found open again.
    ModalScript script({
        AnswerDialog("OpenDATFile", [](QWidget* d) { DoubleClickItem(Control<QListWidget>(d, "File1"), "lower.dat"); }),
        AnswerMessage("Illegal DAT file\n" + path("lower.dat") + " does not begin with \"NAME\"", QMessageBox::Ok),
        AnswerDialog("OpenDATFile", [](QWidget* d) { d->close(); }),  // still open: close it by its close control
    });
    EXPECT_FALSE(OpenDATFile(nullptr, paths));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(paths.DatPath, storedPath());
}

// The close control and Escape (in the dialog or in the name box) close a
// chooser without a choice.
TEST_F(ChooserDialogGui, CloseControlAndEscapeStoreNothing) {
    // The existing file has the name typed in the last case. If Escape were taken as a
    // confirmation, "level1" would lead to a replace prompt, for which the script has no step.
    writeFile("level1.dat", "NAME");
    SharedPaths paths;
    paths.DatPath = storedPath();
    // Both paths get a value, so that a chooser which clears or overwrites either of them is
    // noticed.
    paths.FcvPath = "/f.fcv";
    const SharedPaths before = paths;
    const struct {
        const char* name;
        bool (*run)(QWidget*, SharedPaths&);
        std::function<void(QWidget*)> closeIt;
    } cases[] = {
        {"open, close control", &OpenDATFile, [](QWidget* d) { d->close(); }},
        {"open, Escape", &OpenDATFile, [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"save, close control", &SaveAsDATFile, [](QWidget* d) { d->close(); }},
        {"save, Escape in the name box", &SaveAsDATFile,
         [](QWidget* d) {
             auto* box = Control<QLineEdit>(d, "Text1");
             QTest::keyClicks(box, "level1");
             QTest::keyClick(box, Qt::Key_Escape);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bare step is used without AnswerDialog, so the dialog's object name is not checked
        // in these cases.
        ModalScript script({c.closeIt});
        EXPECT_FALSE(c.run(nullptr, paths));
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(paths.DatPath, before.DatPath);
        EXPECT_EQ(paths.FcvPath, before.FcvPath);
    }
}

TEST_F(ChooserDialogGui, EnterInTheNameBoxAppliesTheExtensionRule) {
    // The ending decides, without regard to case. "LEVEL1.DAT" already ends in the extension and
    // stays as typed; "level1.dat.bak" ends in ".bak", so ".dat" is added although it occurs
    // earlier in the name.
    const struct {
        const char* typed;
        const char* chosen;
    } cases[] = {{"level1", "level1.dat"}, {"LEVEL1.DAT", "LEVEL1.DAT"}, {"level1.dat.bak", "level1.dat.bak.dat"}};
    for (const auto& c : cases) {
        SharedPaths paths;
        paths.DatPath = storedPath();
        QString shown;
        ModalScript script({AnswerDialog("SaveAsDATFile", [&](QWidget* d) {
            TypeAndPressEnter(d, QString::fromLatin1(c.typed));
            // The box can still be read after Enter: the step runs inside the dialog's event loop,
            // and SaveAsDATFile cannot return before the step does.
            shown = Control<QLineEdit>(d, "Text1")->text();
        })});
        EXPECT_TRUE(SaveAsDATFile(nullptr, paths));
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(shown, c.chosen);  // the name box itself reads the full name, no Enter character in it
        EXPECT_EQ(paths.DatPath, storedPath(c.chosen));
        EXPECT_FALSE(QFile::exists(path(c.chosen)));  // the dialog writes nothing
    }
}

TEST_F(ChooserDialogGui, ReplacePromptForANonEmptyFile) {
    writeFile("level1.dat", "NAME");
    SharedPaths paths;
    paths.DatPath = storedPath();
    ModalScript script({
        AnswerDialog("SaveAsDATFile", [](QWidget* d) { TypeAndPressEnter(d, "level1"); }),
        AnswerMessage("Do you want to replace this DAT file", QMessageBox::No),
        AnswerDialog("SaveAsDATFile",
                     [](QWidget* d) {
                         // No: still open, the name box as it now reads.
                         EXPECT_EQ(Control<QLineEdit>(d, "Text1")->text(), "level1.dat");
                         // Nothing is typed again. The box already holds the extended name, and
                         // confirming it must not add a second ".dat".
                         QTest::mouseClick(Control<QPushButton>(d, "cmd_submit"), Qt::LeftButton);
                     }),
        AnswerMessage("Do you want to replace this DAT file", QMessageBox::Yes),
    });
    EXPECT_TRUE(SaveAsDATFile(nullptr, paths));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(paths.DatPath, storedPath("level1.dat"));
    QFile file(path("level1.dat"));
    // The four bytes are the "NAME" written at the start. Yes only lets the dialog return the
    // path; writing is left to the caller.
    EXPECT_EQ(file.size(), 4);  // untouched by the dialog
}

// A file of size 0 has nothing to lose, so it is chosen at once. The script has no step for a
// replace prompt.
TEST_F(ChooserDialogGui, EmptyFileIsChosenWithoutPrompt) {
    writeFile("empty.dat", "");
    SharedPaths paths;
    paths.DatPath = storedPath();
    ModalScript script({AnswerDialog("SaveAsDATFile", [](QWidget* d) {
        // A single click copies the file name into the name box.
        ClickItem(Control<QListWidget>(d, "File1"), "empty.dat");
        EXPECT_EQ(Control<QLineEdit>(d, "Text1")->text(), "empty.dat");
        QTest::mouseClick(Control<QPushButton>(d, "cmd_submit"), Qt::LeftButton);
    })});
    EXPECT_TRUE(SaveAsDATFile(nullptr, paths));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(paths.DatPath, storedPath("empty.dat"));
}

TEST_F(ChooserDialogGui, EmptyNameAndNameWithSeparatorAreRefused) {
    SharedPaths paths;
    paths.DatPath = storedPath();
    ModalScript script({
        AnswerDialog("SaveAsDATFile",
                     [](QWidget* d) {
                         QTest::mouseClick(Control<QPushButton>(d, "cmd_submit"), Qt::LeftButton);  // empty: nothing
                         EXPECT_TRUE(d->isVisible());
                         // No folder "art" is created, but the message names the separator as the
                         // reason: the name is refused for its form.
                         TypeAndPressEnter(d, "art/level1");
                     }),
        AnswerMessage("A file name cannot contain \"/\"", QMessageBox::Ok),
        AnswerDialog("SaveAsDATFile",
                     [](QWidget* d) {
                         // The refused name stays as typed, without ".dat", so the user can
                         // correct it.
                         EXPECT_EQ(Control<QLineEdit>(d, "Text1")->text(), "art/level1");
                         d->close();
                     }),
    });
    EXPECT_FALSE(SaveAsDATFile(nullptr, paths));
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(paths.DatPath, storedPath());
}

// The root is the one folder whose path already ends in "/", so joining folder, "/" and name
// without a check would give two separators.
TEST_F(ChooserDialogGui, SavingAtTheRootAddsNoSecondSeparator) {
    ChooserDialog dialog(SaveAsDatFileOptions(), "/");
    dialog.show();
    EXPECT_EQ(dialog.folder(), "/");
    auto* name = Control<QLineEdit>(&dialog, "Text1");
    QTest::keyClicks(name, "tavik-test-never-written");
    // Confirming at the root builds "/name.dat"; a replace prompt cannot
    // come as no such file exists.
    ASSERT_FALSE(QFile::exists("/tavik-test-never-written.dat"));
    // Key_Enter is the keypad key, while TypeAndPressEnter sends Key_Return. Both have to confirm
    // the name.
    QTest::keyClick(name, Qt::Key_Enter);
    // result() is valid although exec() was never called, because accepting a dialog opened with
    // show() sets it as well.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenPath(), "/tavik-test-never-written.dat");
    EXPECT_FALSE(QFile::exists("/tavik-test-never-written.dat"));
}

}  // namespace
