// The File menu's document commands on a shown main window, with the chooser
// dialogs and message boxes answered by a timer. Every file lives in a
// temporary folder.
#include "GuiTestSupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "files/ChooserDialog.h"
#include "files/DatFile.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// The menu's New, Close, Quit and Open commands ask this one, while the window's own close control
// asks kSaveYouWorks. The tests use the difference to tell which path put up the box.
const QString kSaveBeforeClosing = QStringLiteral("Do you want to save the modification before closing?");
// Compared letter for letter with the box's text in CancelOnASaveQuestionAbandonsTheCommand, so it
// has to change together with the window's wording.
const QString kSaveYouWorks = QStringLiteral("Do you want to save you works?");
const QString kUnsavedTitle = QStringLiteral("Warning! Unsaved modification!");
const QString kJustSelectSave = QStringLiteral("To save your work just select Save item in File menu");

// Contents that depend only on the seed, so two calls with one seed compare equal, while different
// seeds stand for different documents. A table skipped or swapped on the way through a file then
// shows up in a whole-set comparison.
GraphicsSet VariedSet(int seed) {
    GraphicsSet set = NewGraphicsSet();
    for (int c = 0; c < kCharacters; ++c)
        for (int r = 0; r < kCharacterRows; ++r) {
            // With seed 3, character 65 and row 2 this gives 65 * 3 + 2 * 29 = 253. The colour
            // line below gives 65 + 2 * 3 + 1 = 72 for the same cell, so the two tables cannot be
            // mistaken for each other there.
            set.PatternTable[c][r] = Byte(c * seed + r * 29);
            set.ColorTable[c][r] = Byte(c + r * seed + 1);
        }
    for (int x = 0; x < kScreenColumns; ++x)
        for (int y = 0; y < kScreenRows; ++y) set.NameTable[x][y] = Byte(x * y + seed);
    for (int s = 0; s < kSprites; ++s) {
        for (int b = 0; b < kSpriteBytes; ++b) set.SpritePatternTable[s][b] = Byte(s ^ (b * seed));
        // The mask keeps the value within 0 to 15: with seed 3, sprite 14 gets (14 + 3) & 15 = 1.
        set.SpriteColorTable[s] = Byte((s + seed) & 15);
    }
    return set;
}

// Triggers the menu item by its object name. A command that shows a modal dialog returns only once
// the dialog is gone, so the ModalScript that answers it must be constructed before this call. The
// assertion leaves this helper only; the calling test goes on after it.
void Choose(MainWindow& window, const char* item) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
}

// An edit of the kind every editor makes: a table changed, Modified set.
void Edit(MainWindow& window) {
    // XOR with a non-zero value changes the byte whatever it held, so the edited set differs from
    // the one in the file: 253 (0xFD) becomes 167 (0xA7) in VariedSet(3). A second call on the
    // same window would put the old byte back.
    window.session().set.PatternTable[65][2] ^= 0x5A;
    // Set by hand because changing the table directly does not mark the document. Without it the
    // commands would see nothing to save and ask no question.
    window.session().state.Modified = true;
}

// Points a chooser at the test's temporary folder before a name is picked or typed, so that the
// path it builds lies there and not in whatever folder the dialog started with.
void ShowFolder(QWidget* dialog, const QString& folder) {
    auto* chooser = qobject_cast<ChooserDialog*>(dialog);
    ASSERT_NE(chooser, nullptr);
    chooser->setFolder(folder);
}

// The step runs later, when the dialog is up, so folder and name are captured by value; references
// would outlive the arguments. The file must already exist, since the double click needs its entry
// in the list.
ModalScript::Step OpenFile(const QString& folder, const QString& name) {
    return AnswerDialog("OpenDATFile", [=](QWidget* d) {
        ShowFolder(d, folder);
        DoubleClickItem(d->findChild<QListWidget*>("File1"), name);
    });
}

// Typing a name without its extension is enough: "level1" ends up as level1.dat. If that file
// exists, the replace prompt follows and needs a step of its own in the script.
ModalScript::Step SaveAsName(const QString& folder, const QString& typed) {
    return AnswerDialog("SaveAsDATFile", [=](QWidget* d) {
        ShowFolder(d, folder);
        auto* box = d->findChild<QLineEdit*>("Text1");
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// Leaves a chooser without a choice, which the commands must treat as "nothing selected" and not
// as an empty path.
ModalScript::Step CloseDialog(const char* name) {
    return AnswerDialog(name, [](QWidget* d) { d->close(); });
}

// A message box whose text names the given part (a path and its reason).
ModalScript::Step AnswerMessageNaming(QString part) {
    // Only a part is compared, because the rest of the text is the reason for the failure. The
    // single button tells this report apart from a question, which offers several.
    return [=](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr) << "expected a message naming " << part.toStdString();
        EXPECT_TRUE(box->text().contains(part)) << box->text().toStdString();
        EXPECT_EQ(box->windowTitle(), "Warning");
        EXPECT_EQ(box->buttons().size(), 1);
        box->button(QMessageBox::Ok)->click();
    };
}

// The test framework builds a new fixture for each test, so no file or document carries over from
// one test to the next.
class DocumentGui : public ::testing::Test {
protected:
    void SetUp() override {
        // Several tests close their only window. Qt would otherwise take that as the end of the
        // application, which later tests in the same process still need.
        QApplication::setQuitOnLastWindowClosed(false);
        // A fatal failure here keeps the test body from running, so no test goes on to write
        // through an invalid folder.
        ASSERT_TRUE(dir.isValid());
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes through the DAT writer directly, without a window, so that a file can be prepared or
    // changed while an open document knows nothing of it.
    void writeSet(const QString& name, const GraphicsSet& set) {
        std::string error;
        ASSERT_TRUE(WriteDatFile(path(name).toStdString(), set, &error)) << error;
    }
    // Starts from a new set because the reader leaves tables the file does not reach as they were.
    // A refused file is recorded as a failure, and the caller still gets a set to compare.
    GraphicsSet readSet(const QString& name) {
        GraphicsSet set = NewGraphicsSet();
        const DatLoad load = ReadDatFile(path(name).toStdString(), set);
        EXPECT_TRUE(load.loaded) << load.refusal;
        return set;
    }
    // A missing file, a folder and an empty file give the same empty array, so a comparison of
    // bytes before and after also works for names that cannot be opened.
    QByteArray bytes(const QString& name) {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Opening for writing truncates, so the old content is gone whatever its length. The file is
    // closed when the local object goes out of scope.
    void writeBytes(const QString& name, const QByteArray& content) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A shown window whose document was opened from a file through the Open command.
    std::unique_ptr<MainWindow> windowWithDocument(const QString& name, const GraphicsSet& set) {
        // The file is written first, because the Open dialog has to list it, and the script is set
        // up before the command that blocks on the dialog. The checks do not stop the function,
        // since fatal assertions cannot be used where a value is returned.
        writeSet(name, set);
        auto window = ShowMainWindow();
        ModalScript script({OpenFile(dir.path(), name)});
        Choose(*window, "Ouvrir");
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(window->documentPath(), path(name));
        return window;
    }
    // The title is a separate argument because it is not always "TAVIK - " plus the document path:
    // a document given as a relative path keeps that path but shows the full one in the title.
    void expectDocument(MainWindow& window, const QString& documentPath, const QString& title, bool modified) {
        EXPECT_EQ(window.documentPath(), documentPath);
        EXPECT_EQ(window.sharedPaths().DatPath, documentPath.toStdString());
        EXPECT_EQ(window.windowTitle(), title);
        EXPECT_EQ(window.session().state.Modified, modified);
    }

    // Deleted with its contents when the fixture goes. The windows are locals of the test bodies,
    // so they are destroyed before their files disappear.
    QTemporaryDir dir;
};

// The file must replace the edited tables, and the path, the title, the Modified flag and the
// views must follow it. Mouse input is suspended while the dialog is open and the timer resumes
// afterwards.
TEST_F(DocumentGui, OpenReadsTheChosenFile) {
    const GraphicsSet varied = VariedSet(3);
    writeSet("level1.dat", varied);
    auto window = ShowMainWindow();
    // Mouse input has to be ready first; otherwise the check inside the dialog that it is held off
    // would pass without the command having done anything.
    WaitForMouseInput(*window);
    Edit(*window);
    // The second step is written out so that the window's state can be checked while the dialog is
    // up; it then builds the usual OpenFile step and calls it at once on the same dialog.
    ModalScript script({AnswerMessage(kSaveBeforeClosing, QMessageBox::No), [&](QWidget* d) {
                            EXPECT_FALSE(window->session().state.MouseInputReady);  // held off while the dialog is open
                            EXPECT_FALSE(window->timer1()->isActive());
                            OpenFile(dir.path(), "level1.dat")(d);
                        }});
    Choose(*window, "Ouvrir");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(window->session().set == varied);
    expectDocument(*window, path("level1.dat"), "TAVIK - " + path("level1.dat"), false);
    EXPECT_TRUE(window->timer1()->isActive());
    ExpectViewsMatchTables(*window);
}

TEST_F(DocumentGui, CancelledOpenChangesNothing) {
    const GraphicsSet first = VariedSet(3);
    auto window = windowWithDocument("level1.dat", first);
    // Had the closed dialog led to a fresh read of the old path, the tables would now be those of
    // seed 5 and the comparison with the first set would fail.
    writeSet("level1.dat", VariedSet(5));  // the file changes behind the document's back

    {  // Unmodified: the file is not read again.
        ModalScript script({CloseDialog("OpenDATFile")});
        Choose(*window, "Ouvrir");
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window->session().set == first);
        expectDocument(*window, path("level1.dat"), "TAVIK - " + path("level1.dat"), false);
    }
    {  // Modified, the save question answered No: the changes survive.
        Edit(*window);
        // Taken after the edit, so the later comparison shows that answering No did not throw the
        // change away before a file was chosen.
        const GraphicsSet edited = window->session().set;
        ModalScript script({AnswerMessage(kSaveBeforeClosing, QMessageBox::No), CloseDialog("OpenDATFile")});
        Choose(*window, "Ouvrir");
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window->session().set == edited);
        expectDocument(*window, path("level1.dat"), "TAVIK - " + path("level1.dat"), true);
    }
}

TEST_F(DocumentGui, OpenOnAModifiedDocumentOffersToSaveFirst) {
    const GraphicsSet other = VariedSet(7);
    writeSet("other.dat", other);
    for (bool yes : {true, false}) {
        // Rewrites level1.dat in each round, so the save made in the Yes round cannot be mistaken
        // for one in the No round.
        auto window = windowWithDocument("level1.dat", VariedSet(3));
        Edit(*window);
        const GraphicsSet edited = window->session().set;
        ModalScript script({AnswerMessage(kSaveBeforeClosing, yes ? QMessageBox::Yes : QMessageBox::No),
                            OpenFile(dir.path(), "other.dat")});
        Choose(*window, "Ouvrir");
        EXPECT_TRUE(script.finished());
        // One line covers both answers: after Yes the file must equal the edited set, after No it
        // must still differ from it.
        EXPECT_EQ(readSet("level1.dat") == edited, yes) << "answer " << yes;
        EXPECT_TRUE(window->session().set == other);
        expectDocument(*window, path("other.dat"), "TAVIK - " + path("other.dat"), false);
    }
}

// With no path to write to, Save has to show the Save As dialog, and the name chosen there becomes
// the document's path and title.
TEST_F(DocumentGui, SaveWithoutPathRunsSaveAs) {
    auto window = ShowMainWindow();
    Edit(*window);
    const GraphicsSet edited = window->session().set;
    ModalScript script({SaveAsName(dir.path(), "level1")});
    Choose(*window, "Sauver");
    EXPECT_TRUE(script.finished());
    // The size is checked as well as the content, because reading the file back compares only the
    // tables.
    EXPECT_EQ(bytes("level1.dat").size(), qsizetype(kDatFileSize));
    EXPECT_TRUE(readSet("level1.dat") == edited);
    expectDocument(*window, path("level1.dat"), "TAVIK - " + path("level1.dat"), false);
}

TEST_F(DocumentGui, SaveWritesOnlyAModifiedDocument) {
    auto window = windowWithDocument("level1.dat", VariedSet(3));
    // A marker put behind the document's back: a write by the Save command would replace it, even
    // one that wrote the same tables the document was opened with.
    writeBytes("level1.dat", "NAME unchanged");
    Choose(*window, "Sauver");  // nothing to save: nothing written, no message
    EXPECT_EQ(bytes("level1.dat"), "NAME unchanged");

    // The same command on the same window now writes, so it was the Modified flag that held the
    // first one back.
    Edit(*window);
    Choose(*window, "Sauver");
    EXPECT_TRUE(readSet("level1.dat") == window->session().set);
    expectDocument(*window, path("level1.dat"), "TAVIK - " + path("level1.dat"), false);
}

TEST_F(DocumentGui, SaveAsReplacesAnExistingFileOnlyAfterYes) {
    // Longer than a DAT file, so a writer that overwrote the start without truncating would leave
    // the size at 40000.
    writeBytes("level1.dat", QByteArray(40000, 'x'));
    auto window = ShowMainWindow();
    // The window is not edited here: Save As writes an unmodified document too, where Save would
    // do nothing.
    const GraphicsSet fresh = window->session().set;
    ModalScript script({
        SaveAsName(dir.path(), "level1"),
        AnswerMessage("Do you want to replace this DAT file", QMessageBox::No),
        AnswerDialog("SaveAsDATFile",
                     [&](QWidget* d) {
                         // Runs after the No and before the second submit, the only moment when it
                         // can be seen that No wrote nothing. The typed name is still in the box,
                         // so a click is enough to bring the prompt back.
                         EXPECT_EQ(bytes("level1.dat").size(), 40000);
                         QTest::mouseClick(d->findChild<QPushButton*>("cmd_submit"), Qt::LeftButton);
                     }),
        AnswerMessage("Do you want to replace this DAT file", QMessageBox::Yes),
    });
    Choose(*window, "SauverSous");
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(bytes("level1.dat").size(), qsizetype(kDatFileSize));  // the longer file is replaced whole
    EXPECT_TRUE(readSet("level1.dat") == fresh);
    expectDocument(*window, path("level1.dat"), "TAVIK - " + path("level1.dat"), false);
}

TEST_F(DocumentGui, SaveAsClosedWithoutAChoiceExplainsAndWritesNothing) {
    auto window = ShowMainWindow();
    Edit(*window);
    // The explaining message belongs to a Save As the user chose directly. When the dialog comes
    // from a save question, closing it shows no such message.
    ModalScript script({CloseDialog("SaveAsDATFile"), AnswerMessage(kJustSelectSave, QMessageBox::Ok)});
    Choose(*window, "SauverSous");
    EXPECT_TRUE(script.finished());
    // An empty folder proves that not even an empty or partly written file was created.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    expectDocument(*window, "", "TAVIK", true);
}

// The dialog's confirmation decides, not a comparison of paths: confirming
// the open file through the replace prompt writes it.
TEST_F(DocumentGui, SaveAsOntoTheOpenFileWritesIt) {
    auto window = windowWithDocument("level1.dat", VariedSet(3));
    // Replaces the file's content with a marker, so a Save As that skipped the write because the
    // path is already the document's would be noticed.
    writeBytes("level1.dat", "NAME unchanged");
    Edit(*window);
    ModalScript script({SaveAsName(dir.path(), "level1.dat"),
                        AnswerMessage("Do you want to replace this DAT file", QMessageBox::Yes)});
    Choose(*window, "SauverSous");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(readSet("level1.dat") == window->session().set);
    expectDocument(*window, path("level1.dat"), "TAVIK - " + path("level1.dat"), false);
}

TEST_F(DocumentGui, FailedWriteIsReportedAndChangesNothing) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked.dat"));  // a folder where the file should go
    auto window = ShowMainWindow();
    Edit(*window);
    const GraphicsSet edited = window->session().set;
    // The typed name becomes blocked.dat, which is a folder. The script expects the failure report
    // straight after the dialog, with no replace prompt between them.
    ModalScript script({SaveAsName(dir.path(), "blocked"), AnswerMessageNaming(path("blocked.dat"))});
    Choose(*window, "SauverSous");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(window->session().set == edited);
    // The path and the title must not take the failed name, and Modified must stay set; otherwise
    // the next Save would do nothing and the work would be lost.
    expectDocument(*window, "", "TAVIK", true);
}

// Yes to a save question for a document without a path shows Save As; when
// it chooses nothing or the write fails, the command stops.
TEST_F(DocumentGui, SaveQuestionWithoutPathStopsTheCommandWhenNothingIsSaved) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked.dat"));
    const struct {
        const char* item;
    } commands[] = {{"Fermer"}, {"Nouveau"}, {"Quitter"}, {"Ouvrir"}};
    // Each of the four commands runs with both ways of not saving, in a new window each time:
    // eight rounds, named by the trace in a failure.
    for (const auto& command : commands) {
        for (bool writeFails : {false, true}) {
            SCOPED_TRACE(std::string(command.item) + (writeFails ? " write fails" : " dialog closed"));
            auto window = ShowMainWindow();
            // Closing a document disables this button, so finding it still enabled afterwards
            // shows that the command stopped before its reset began.
            window->session().pasteCharacterEnabled = true;
            window->syncViews();
            Edit(*window);
            const GraphicsSet edited = window->session().set;
            // The question comes first in both variants; the steps added below decide how the save
            // then comes to nothing.
            std::vector<ModalScript::Step> steps{AnswerMessage(kSaveBeforeClosing, QMessageBox::Yes)};
            if (writeFails) {
                steps.push_back(SaveAsName(dir.path(), "blocked"));
                steps.push_back(AnswerMessageNaming(path("blocked.dat")));
            } else {
                steps.push_back(CloseDialog("SaveAsDATFile"));  // no "To save your work" message here
            }
            ModalScript script(steps);
            Choose(*window, command.item);
            EXPECT_TRUE(script.finished());
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->session().set == edited);
            EXPECT_TRUE(Child<QPushButton>(*window, "cmd_paste_car")->isEnabled());
            expectDocument(*window, "", "TAVIK", true);
        }
    }
}

// The counterpart of the test above: once Save As has really written the file, the interrupted
// Close must go on and leave a new, untitled document.
TEST_F(DocumentGui, SaveQuestionWithoutPathSavesThroughSaveAs) {
    auto window = ShowMainWindow();
    Edit(*window);
    const GraphicsSet edited = window->session().set;
    ModalScript script({AnswerMessage(kSaveBeforeClosing, QMessageBox::Yes), SaveAsName(dir.path(), "level1")});
    Choose(*window, "Fermer");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(readSet("level1.dat") == edited);
    EXPECT_TRUE(window->session().set == NewGraphicsSet());  // then closed
    expectDocument(*window, "", "TAVIK", false);
}

// Close resets the tables, the path and the character and pattern paste buttons, but leaves the
// sprite paste button and the current selections alone.
TEST_F(DocumentGui, CloseResetsTheDocumentAndTheCharacterPasteButtons) {
    auto window = windowWithDocument("level1.dat", VariedSet(3));
    EditorSession& session = window->session();
    session.state.CurrentCharacter = 65;
    session.state.CurrentSprite = 3;
    session.state.SelectedSwatch = 4;
    // All three are enabled beforehand, so that the two that go off and the one that stays on can
    // be told apart.
    session.pasteCharacterEnabled = session.pastePatternEnabled = session.pasteSpriteEnabled = true;
    window->syncViews();
    Edit(*window);
    // Copied before the command, since Close replaces the session's set that the reference above
    // leads to.
    const GraphicsSet edited = session.set;

    ModalScript script({AnswerMessage(kSaveBeforeClosing, QMessageBox::Yes)});
    Choose(*window, "Fermer");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(readSet("level1.dat") == edited);  // saved to its path first
    EXPECT_TRUE(session.set == NewGraphicsSet());
    expectDocument(*window, "", "TAVIK", false);
    EXPECT_FALSE(Child<QPushButton>(*window, "cmd_paste_car")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*window, "cmd_paste_pattern")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(*window, "cmd_sprite_paste")->isEnabled());
    EXPECT_EQ(session.state.CurrentCharacter, 65);
    EXPECT_EQ(session.state.CurrentSprite, 3);
    EXPECT_EQ(session.state.SelectedSwatch, 4);
    ExpectViewsMatchTables(*window);
}

// Cancel, Escape or the box's close control on a save question abandons the
// command: no dialog follows, nothing is written, the document stays.
TEST_F(DocumentGui, CancelOnASaveQuestionAbandonsTheCommand) {
    const struct {
        const char* command;  // a File menu item, or "" for the window's close control
        const char* how;
    } cases[] = {
        {"Nouveau", "Cancel"}, {"Fermer", "Cancel"}, {"Ouvrir", "Cancel"}, {"Quitter", "Cancel"}, {"", "Cancel"},
        {"Fermer", "Escape"}, {"Quitter", "close control"}, {"", "Escape"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(*c.command ? c.command : "window close") + ", " + c.how);
        auto window = windowWithDocument("level1.dat", VariedSet(3));
        window->session().pasteCharacterEnabled = true;
        window->syncViews();
        Edit(*window);
        const GraphicsSet edited = window->session().set;
        const QByteArray onDisk = bytes("level1.dat");
        // The question depends on the route: a menu command asks about closing the document, the
        // window's close control about the work.
        const QString question = *c.command ? kSaveBeforeClosing : kSaveYouWorks;
        const QString how = QString::fromLatin1(c.how);
        // Capturing by reference is fine here, because the step runs within this round, while the
        // question and the answer's name are still alive.
        ModalScript script({[&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), question);
            // Yes, No and Cancel. The Cancel button also gives Escape and the box's close control
            // a meaning, since Qt treats both as that button.
            EXPECT_EQ(box->buttons().size(), 3);
            if (how == "Cancel")
                box->button(QMessageBox::Cancel)->click();
            else if (how == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        }});
        // An empty command stands for the window's close control; close() returns false when the
        // window refuses to close.
        if (*c.command)
            Choose(*window, c.command);
        else
            EXPECT_FALSE(window->close());
        // Gives a dialog that wrongly follows the cancelled question time to appear before the
        // state is checked.
        QTest::qWait(50);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->session().set == edited);
        EXPECT_EQ(bytes("level1.dat"), onDisk);
        EXPECT_TRUE(Child<QPushButton>(*window, "cmd_paste_car")->isEnabled());
        expectDocument(*window, path("level1.dat"), "TAVIK - " + path("level1.dat"), true);
    }
}

// Quitting also closes the window, which has a question of its own for unsaved work. After a No to
// the first question, that second one must not appear.
TEST_F(DocumentGui, QuitAsksOnce) {
    auto window = ShowMainWindow();
    Edit(*window);
    ModalScript script({AnswerMessage(kSaveBeforeClosing, QMessageBox::No)});  // a second question would fail
    Choose(*window, "Quitter");
    QTest::qWait(100);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(DocumentGui, WindowCloseControlAsksAboutUnsavedWork) {
    {  // Yes without a path and Save As closed: the window stays open.
        auto window = ShowMainWindow();
        Edit(*window);
        // The title is checked as well here, since the box from the close control carries a
        // warning title of its own.
        ModalScript script({AnswerMessage(kSaveYouWorks, QMessageBox::Yes, kUnsavedTitle), CloseDialog("SaveAsDATFile")});
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->session().state.Modified);
    }
    {  // No: the window closes without writing.
        auto window = ShowMainWindow();
        Edit(*window);
        ModalScript script({AnswerMessage(kSaveYouWorks, QMessageBox::No, kUnsavedTitle)});
        EXPECT_TRUE(window->close());
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
    {  // Yes with a path: saved, then closed.
        auto window = windowWithDocument("level1.dat", VariedSet(3));
        Edit(*window);
        ModalScript script({AnswerMessage(kSaveYouWorks, QMessageBox::Yes, kUnsavedTitle)});
        EXPECT_TRUE(window->close());
        EXPECT_TRUE(script.finished());
        // The window is closed but not destroyed, as the pointer still owns it, so its tables can
        // be compared with the saved file.
        EXPECT_TRUE(readSet("level1.dat") == window->session().set);
    }
    {  // Unmodified: closes without a question.
        auto window = ShowMainWindow();
        // A script without steps: a question for an unmodified document would find no answer
        // prepared.
        ModalScript script({});
        EXPECT_TRUE(window->close());
        QTest::qWait(100);
    }
}

// The title names the file as after Open: the full path, also for a path
// relative to the current folder (tavik X.DAT).
TEST_F(DocumentGui, CommandLineDocumentIsReadAtFirstActivation) {
    const GraphicsSet varied = VariedSet(9);
    writeSet("X.DAT", varied);
    {
        auto window = ShowMainWindow(path("X.DAT"));
        EXPECT_TRUE(window->session().set == varied);
        expectDocument(*window, path("X.DAT"), "TAVIK - " + path("X.DAT"), false);
        ExpectViewsMatchTables(*window);
    }
    {
        // The current folder belongs to the whole process, so it is put back as soon as the window
        // has read its file, before the checks.
        const QString before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        auto window = ShowMainWindow("X.DAT");
        QDir::setCurrent(before);
        EXPECT_TRUE(window->session().set == varied);
        // The path stays as it was given, "X.DAT", while the title shows the full one.
        expectDocument(*window, "X.DAT", "TAVIK - " + path("X.DAT"), false);
    }
    {  // In quotes the text ends with a quote: ignored.
        auto window = ShowMainWindow("\"" + path("X.DAT") + "\"");
        EXPECT_TRUE(window->session().set == NewGraphicsSet());
        expectDocument(*window, "", "TAVIK", false);
    }
}

// A command-line file that fails the check is reported with the Open
// dialog's message, one that is not there as not found, and the editor
// starts with a new, untitled document, so no Save can overwrite that file.
TEST_F(DocumentGui, RefusedCommandLineFileLeavesANewUntitledDocument) {
    writeBytes("notes.dat", "Shopping list\n");
    writeBytes("empty.dat", "");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.dat"));
    // The first argument is the target, the second the link. The target gone.dat is never created,
    // so link.dat exists as an entry but leads nowhere.
    ASSERT_TRUE(QFile::link(path("gone.dat"), path("link.dat")));
    const QString illegal = QStringLiteral("Illegal DAT file\n");
    const struct { const char* name; QString message; } cases[] = {
        {"missing.dat", "File not found\n" + path("missing.dat")},
        {"no-folder/missing.dat", "File not found\n" + path("no-folder/missing.dat")},
        {"link.dat", "File not found\n" + path("link.dat")},  // a link to nothing
        {"notes.dat", illegal + path("notes.dat") + " does not begin with \"NAME\""},
        {"empty.dat", illegal + path("empty.dat") + " does not begin with \"NAME\""},
        {"folder.dat", illegal + "Cannot read " + path("folder.dat") + ": Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        const QByteArray before = bytes(c.name);
        std::unique_ptr<MainWindow> window;
        {
            // Set up before the window, because the message may already appear while the window is
            // being shown. The block ends this script before the second one starts.
            ModalScript script({AnswerMessage(c.message, QMessageBox::Ok)});
            window = ShowMainWindow(file);
            // The message may also come after ShowMainWindow has returned, so the test waits for
            // its answer instead of checking at once.
            EXPECT_TRUE(QTest::qWaitFor([&] { return script.finished(); }, 3000));
            QTest::qWait(50);
        }
        EXPECT_TRUE(window->session().set == NewGraphicsSet());
        expectDocument(*window, "", "TAVIK", false);
        ExpectViewsMatchTables(*window);
        Edit(*window);  // Save now asks for a name instead of writing the file
        // Closing the dialog also proves that Save did not fall back on the refused path: a direct
        // write would have shown no dialog at all.
        ModalScript save({CloseDialog("SaveAsDATFile"), AnswerMessage(kJustSelectSave, QMessageBox::Ok)});
        Choose(*window, "Sauver");
        EXPECT_TRUE(save.finished());
        EXPECT_EQ(bytes(c.name), before);
    }
}

// A file that ends early is read as far as it goes, and the editor says which
// table it did not complete; the tables it does not reach keep their contents.
TEST_F(DocumentGui, FileEndingEarlyIsLoadedWithAWarning) {
    const GraphicsSet varied = VariedSet(9);
    const std::string full = DatFileBytes(varied);
    // Cut at a whole number of lines. The name and pattern tables lie before the cut; the colour
    // table is begun but not finished, which is why the warning names it.
    writeBytes("cut.dat", QByteArray::fromStdString(full.substr(0, 200 * kDatLineLength)));  // into the colour section
    const QString warning = path("cut.dat") + " ends before its colour table is complete; the values it does not reach were not read.";
    {  // From the command line: the document is the file's, with a warning.
        ModalScript script({AnswerMessage(warning, QMessageBox::Ok)});
        auto window = ShowMainWindow(path("cut.dat"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return script.finished(); }, 3000));
        EXPECT_EQ(window->session().set.NameTable, varied.NameTable);
        EXPECT_EQ(window->session().set.PatternTable, varied.PatternTable);
        // The sprite colours come after the cut, so they must be those of a new document. The
        // half-read colour table is not compared.
        EXPECT_EQ(window->session().set.SpriteColorTable, NewGraphicsSet().SpriteColorTable);
        expectDocument(*window, path("cut.dat"), "TAVIK - " + path("cut.dat"), false);
    }
    {  // Through Open, over another document: its later tables stay.
        const GraphicsSet other = VariedSet(4);
        auto window = windowWithDocument("other.dat", other);
        ModalScript script({OpenFile(dir.path(), "cut.dat"), AnswerMessage(warning, QMessageBox::Ok)});
        Choose(*window, "Ouvrir");
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(window->session().set.PatternTable, varied.PatternTable);
        // Opening over a document leaves its sprite patterns, here those of seed 4, next to the
        // pattern table from the cut file; from the command line a new document's values stand
        // there instead.
        EXPECT_EQ(window->session().set.SpritePatternTable, other.SpritePatternTable);
        expectDocument(*window, path("cut.dat"), "TAVIK - " + path("cut.dat"), false);
        ExpectViewsMatchTables(*window);
    }
}

// A file whose lines end in LF alone opens exactly as its CR LF original.
TEST_F(DocumentGui, LineFeedOnlyFileOpensAsItsOriginal) {
    const GraphicsSet varied = VariedSet(5);
    QByteArray lfOnly = QByteArray::fromStdString(DatFileBytes(varied));
    // Each line becomes one byte shorter, so a reader that counted on fixed line lengths would
    // take its values from the wrong places.
    lfOnly.replace("\r\n", "\n");
    writeBytes("unix.dat", lfOnly);
    auto window = ShowMainWindow();
    // Only the Open dialog is expected: the shorter file must bring up neither a refusal nor the
    // warning about an early end.
    ModalScript script({OpenFile(dir.path(), "unix.dat")});
    Choose(*window, "Ouvrir");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(window->session().set == varied);
}


}  // namespace
