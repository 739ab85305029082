// The Screens menu and window, and the document as a project file, on a
// shown main window with real events; modal dialogs answered by a timer.
#include "GuiTestSupport.h"

#include <QAction>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "editor/ScreensWindow.h"
#include "files/ChooserDialog.h"
#include "files/DatFile.h"
#include "files/ProjectFile.h"
#include "view/RasterImage.h"
#include "view/Render.h"
#include "view/SurfaceWidget.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// The names come from WholeProject(), in document order, so one comparison with a list checks the
// count, the order and the spelling of the screens together.
std::vector<std::string> Names(MainWindow& window) {
    std::vector<std::string> names;
    for (const ProjectScreen& screen : window.session().WholeProject().screens) names.push_back(screen.name);
    return names;
}

// The lookup result is used unchecked, so a wrong object name crashes the test instead of failing
// an expectation.
QString ItemText(MainWindow& window, const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name))->text(); }

// The step runs later, when the dialog is up, so the lambda captures by copy: the caller's string
// may be gone by then. ASSERT_NE leaves only the lambda, not the test, so a dialog of another type
// stays unanswered by this step.
ModalScript::Step AnswerName(const QString& name) {
    return AnswerDialog("NomEcran", [=](QWidget* d) {
        auto* box = qobject_cast<QInputDialog*>(d);
        ASSERT_NE(box, nullptr);
        box->setTextValue(name);
        box->accept();
    });
}

ModalScript::Step SaveAsName(const char* dialog, const QString& folder, const QString& typed) {
    return AnswerDialog(dialog, [=](QWidget* d) {
        qobject_cast<ChooserDialog*>(d)->setFolder(folder);
        auto* box = d->findChild<QLineEdit*>("Text1");
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
    });
}

// DAT and project files are opened through the same chooser, "OpenDATFile". The folder must be set
// before the double click, since the item is looked up by name in the list of the folder shown.
ModalScript::Step OpenFile(const QString& folder, const QString& name) {
    return AnswerDialog("OpenDATFile", [=](QWidget* d) {
        qobject_cast<ChooserDialog*>(d)->setFolder(folder);
        DoubleClickItem(d->findChild<QListWidget*>("File1"), name);
    });
}

// Screens a, b, c made through the menu, b current, a fresh history, not modified.
std::unique_ptr<MainWindow> ThreeScreens() {
    // The new window has one screen, and a new screen goes in after the current one and becomes
    // current. After two of them the last of three screens is current, which is why the renaming
    // below runs backwards from c to a.
    auto window = ShowMainWindow();
    for (int i = 0; i < 2; ++i) Trigger(*window, "NouvelEcran");
    for (const char* name : {"c", "b", "a"}) {
        // The script must exist before the trigger: the name dialog is modal, so Trigger returns
        // only once the dialog has been answered.
        ModalScript script({AnswerName(QString::fromLatin1(name))});
        Trigger(*window, "RenommerEcran");
        EXPECT_TRUE(script.finished());
        // Steps from index 2 to 1 to 0. The third pass presses it on the first screen and has to
        // stay there, because the single step forward after the loop must land on b, index 1.
        Trigger(*window, "EcranPrecedent");
    }
    Trigger(*window, "EcranSuivant");
    // Drops the undo steps of the set-up, so that the first undo in a test meets that test's own
    // command.
    window->session().StartFreshHistory();
    window->session().state.Modified = false;
    // The session was changed directly, behind the window's back, so the views have to be brought
    // up to date by hand.
    window->syncViews();
    return window;
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected content fails in both cases.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Every item does its command as one undo step named in the Edit menu;
// undo gives back the document and its current screen, redo the command's.
TEST(ProjectGui, EveryScreensItemDoesItsCommandAndUndoes) {
    // The cases start from a, b, c with b (index 1) current. New and Duplicate insert at index 2
    // and select the insert; both name it screen0, the duplicate too, since b is taken. Delete
    // lets c move into index 1. The moves carry the selection along: up takes b to index 0, down
    // to index 2.
    const struct {
        const char* item;
        const char* undoText;
        std::vector<std::string> names;
        int current;
    } cases[] = {
        {"NouvelEcran", "&Undo New Screen", {"a", "b", "screen0", "c"}, 2},
        {"DupliquerEcran", "&Undo Duplicate Screen", {"a", "b", "screen0", "c"}, 2},
        {"RenommerEcran", "&Undo Rename Screen", {"a", "hero_room", "c"}, 1},
        {"SupprimerEcran", "&Undo Delete Screen", {"a", "c"}, 1},
        {"MonterEcran", "&Undo Move Screen Up", {"b", "a", "c"}, 0},
        {"DescendreEcran", "&Undo Move Screen Down", {"a", "c", "b"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // A new window for each case keeps the history and the names of one command out of the
        // next.
        auto window = ThreeScreens();
        ASSERT_EQ(Names(*window), (std::vector<std::string>{"a", "b", "c"}));
        const Project before = window->session().WholeProject();
        // The name answer is prepared for all the cases, but only Rename may use it. For the
        // others the script must stay unfinished, which shows that they ask for no name.
        ModalScript script({AnswerName("hero_room")});
        Trigger(*window, c.item);
        EXPECT_EQ(script.finished(), std::string(c.item) == "RenommerEcran");
        EXPECT_EQ(Names(*window), c.names);
        EXPECT_EQ(window->session().CurrentScreen(), c.current);
        EXPECT_EQ(window->windowTitle(), "TAVIK - " + QString::fromStdString(c.names[std::size_t(c.current)]));
        EXPECT_EQ(ItemText(*window, "Annuler"), c.undoText);
        EXPECT_TRUE(window->session().state.Modified);
        ExpectViewsMatchTables(*window);
        Trigger(*window, "Annuler");
        // The whole project is compared, not just the names, so an undo that loses cells or
        // characters is caught too.
        EXPECT_TRUE(window->session().WholeProject() == before);
        EXPECT_EQ(window->session().CurrentScreen(), 1);
        EXPECT_EQ(window->windowTitle(), "TAVIK - b");
        ExpectViewsMatchTables(*window);
        Trigger(*window, "Retablir");
        EXPECT_EQ(Names(*window), c.names);
    }
}

// Also pins down the title rule: a document with one screen shows no screen name, and the name
// appears once there is a second screen.
TEST(ProjectGui, KeysSwitchAndAddScreensWithoutAStep) {
    auto window = ShowMainWindow();
    EXPECT_EQ(window->windowTitle(), "TAVIK");
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(window->session().ScreenCount(), 2);
    EXPECT_EQ(window->windowTitle(), "TAVIK - screen1");
    // Counted after the new screen has added its own step, so the comparison below covers only the
    // two switches.
    const std::size_t steps = window->session().history.steps();
    QTest::keyClick(window.get(), Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(window->session().CurrentScreen(), 0);
    EXPECT_EQ(window->windowTitle(), "TAVIK - screen0");
    QTest::keyClick(window.get(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(window->session().CurrentScreen(), 1);
    EXPECT_EQ(window->session().history.steps(), steps) << "switching is no step";
    EXPECT_EQ(ItemText(*window, "Annuler"), "&Undo New Screen");
}

TEST(ProjectGui, RefusedDeleteAndRenameSayWhyAndChangeNothing) {
    auto window = ShowMainWindow();
    {
        // The window still has its single screen here, which is the case that must be refused.
        ModalScript script({AnswerMessage("The last screen cannot be deleted: a document holds at least one screen", QMessageBox::Ok)});
        Trigger(*window, "SupprimerEcran");
        EXPECT_TRUE(script.finished());
    }
    Trigger(*window, "NouvelEcran");
    const Project before = window->session().WholeProject();
    // The current screen is screen1, so "screen0" collides with the other screen, while "9lives"
    // breaks the rule on the first character. The loop needs no reset between the two, because a
    // refused name leaves the document as it was.
    for (const auto& [name, message] : {std::pair<QString, QString>{"screen0", "\"screen0\" is already the name of a screen, map, object or bitmap"},
                                        {"9lives", "\"9lives\" is not a name: 1 to 31 letters, digits and _, not beginning with a digit"}}) {
        // Two dialogs in order: the name is accepted in the first, then the refusal has to appear
        // as a message. The script finishes only if both came up.
        ModalScript script({AnswerName(name), AnswerMessage(message, QMessageBox::Ok)});
        Trigger(*window, "RenommerEcran");
        EXPECT_TRUE(script.finished()) << name.toStdString();
    }
    EXPECT_TRUE(window->session().WholeProject() == before);
    // The newest step is still the one from before the refusals, so they left nothing in the
    // history.
    EXPECT_EQ(ItemText(*window, "Annuler"), "&Undo New Screen");
}

// A stamp on screen b, then a switch to a: undo shows b again with the
// stamp gone; a character edit undone leaves the current screen.
TEST(ProjectGui, UndoOfACellEditShowsItsScreen) {
    auto window = ThreeScreens();
    WaitForMouseInput(*window);
    window->session().state.CurrentCharacter = 77;
    auto* ecran = Child<SurfaceWidget>(*window, "ECRAN");
    // Cells are 8 pixels wide and high, and the 2 keeps the click inside one: x = 50 gives column
    // 6 and y = 26 gives row 3. NameTable takes the column first, hence [6][3] below.
    Press(ecran, Qt::LeftButton, QPoint(8 * 6 + 2, 8 * 3 + 2));
    Release(ecran, Qt::LeftButton, QPoint(8 * 6 + 2, 8 * 3 + 2));
    ASSERT_EQ(window->session().set.NameTable[6][3], 77);
    // The switch itself is no undo step, so the history holds the stamp made on b followed by the
    // character edit made while a is shown.
    Trigger(*window, "EcranPrecedent");
    auto* caractere = Child<SurfaceWidget>(*window, "CARACTERE");
    Press(caractere, Qt::LeftButton, QPoint(5, 5));
    Release(caractere, Qt::LeftButton, QPoint(5, 5));
    // Takes back the character edit. Characters are shared by the screens, so there is no reason
    // to leave a.
    Trigger(*window, "Annuler");
    EXPECT_EQ(window->session().CurrentScreen(), 0) << "a character edit leaves the screen";
    EXPECT_EQ(ItemText(*window, "Annuler"), "&Undo Stamp");
    // Takes back the stamp, whose cell belongs to b, so b must become current again for the change
    // to be seen. The cell returns to 32, its value before the stamp.
    Trigger(*window, "Annuler");
    EXPECT_EQ(window->session().CurrentScreen(), 1);
    EXPECT_EQ(window->windowTitle(), "TAVIK - b");
    EXPECT_EQ(window->session().set.NameTable[6][3], 32);
    ExpectViewsMatchTables(*window);
}

// The window lists every screen with its picture; a click makes one current;
// a character edit shows at once in the pictures of the screens using it.
TEST(ProjectGui, ScreensWindowListsSwitchesAndFollowsTheCharacters) {
    auto window = ThreeScreens();
    // Written straight into the session, so syncViews must follow before the pictures are
    // compared.
    window->session().set.NameTable[0][0] = 65;  // b uses character 65
    window->syncViews();
    Trigger(*window, "AfficherEcrans");
    ScreensWindow* screens = window->screensWindow();
    ASSERT_NE(screens, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(screens->objectName(), "FenetreEcrans");
    EXPECT_TRUE(screens->isVisible());
    EXPECT_FALSE(screens->isModal());
    ASSERT_EQ(screens->entryCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screens->entry(i)->findChild<QLabel*>()->text(), QString(QChar('a' + i)));
    // The picture is looked up by an object name that carries the position, so entry i must hold
    // "Vignette" followed by i.
    auto picture = [&](int i) { return screens->entry(i)->findChild<QWidget*>(QStringLiteral("Vignette%1").arg(i)); };
    EXPECT_EQ(picture(1)->size(), QSize(256, 192));
    // Draws the picture entry i should show, without going through the window. It works on a copy
    // of the current set, because SetNameTable replaces the cells; the characters and colours stay
    // those of the document, whichever screen is drawn. The raster of 256 x 192 holds 32 x 24
    // cells of 8 pixels.
    auto expected = [&](int i) {
        GraphicsSet shown = window->session().set;
        SetNameTable(shown, window->session().CellsOfScreen(i));
        Raster raster(256, 192, 0);
        DrawScreen(raster, window->session().palette, shown);
        return ToImage(raster);
    };
    // Gives pending events and short timers time to run before the picture is grabbed.
    QTest::qWait(50);
    // QImage counts images of different formats as unequal even when their pixels agree, so the
    // grab is converted first.
    EXPECT_EQ(picture(1)->grab().toImage().convertToFormat(QImage::Format_RGB32), expected(1));

    // From here on a is current, so the edit below reaches b's picture only through the shared
    // character, not because b is being edited.
    QTest::mouseClick(screens->entry(0), Qt::LeftButton);
    EXPECT_EQ(window->session().CurrentScreen(), 0);
    EXPECT_EQ(window->windowTitle(), "TAVIK - a");
    ExpectViewsMatchTables(*window);

    window->session().state.CurrentCharacter = 65;
    auto* caractere = Child<SurfaceWidget>(*window, "CARACTERE");
    Press(caractere, Qt::LeftButton, QPoint(5, 5));
    Release(caractere, Qt::LeftButton, QPoint(5, 5));
    // Grabbed with no wait after the click, unlike the first comparison: the picture of a screen
    // that is not current has to be up to date already.
    const QImage after = picture(1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(after, expected(1));
    // Guards against two pictures that agree because neither changed. Character 65 sits in b's
    // cell 0, 0 and the click painted its top left pixel, which is pixel 0, 0 of the picture.
    EXPECT_EQ(after.pixel(0, 0), QColor::fromRgb(window->session().views.swatch[1]).rgb()) << "the pixel painted";

    // With a current the new screen lands at index 1 and the order becomes a, screen0, b, c. Two
    // steps forward then lead from 1 to 3, the last entry.
    Trigger(*window, "NouvelEcran");
    EXPECT_EQ(screens->entryCount(), 4);
    EXPECT_EQ(screens->entry(1)->findChild<QLabel*>()->text(), "screen0");
    Trigger(*window, "EcranSuivant");
    Trigger(*window, "EcranSuivant");
    EXPECT_EQ(window->session().CurrentScreen(), 3);
    QApplication::processEvents();
    const QWidget* last = screens->entry(3);
    // The visible region equals the entry's full rectangle only when no part of it is scrolled out
    // or covered.
    EXPECT_EQ(last->visibleRegion().boundingRect(), last->rect()) << "the current screen is brought into view";
}

// Googletest builds a new fixture for each test, so no test sees the files of another, and the
// folder is removed with the fixture.
class ProjectFileGui : public ::testing::Test {
protected:
    void SetUp() override {
        // By default Qt quits the application when its last window closes, while these tests drop
        // one window and go on with the next.
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// The first Save of a document that became a project asks for a project
// file; it holds exactly the project; Open reads it back.
TEST_F(ProjectFileGui, FirstSaveOfAProjectAsksForAProjectFileAndOpenReadsItBack) {
    // Declared outside the block so that it outlives the first window; the file is then read by a
    // window that shares no state with the one that saved it.
    Project expected;
    {
        auto window = ThreeScreens();
        window->session().set.PatternTable[7][2] = 0x81;
        // The direct write to the pattern table does not mark the document as changed, so the flag
        // is set by hand.
        window->session().state.Modified = true;
        ModalScript script({SaveAsName("SaveAsProjectFile", dir.path(), "game")});
        Trigger(*window, "Sauver");
        EXPECT_TRUE(script.finished());
        expected = window->session().WholeProject();
        EXPECT_TRUE(FileBytes(path("game.tavik")).toStdString() == ProjectFileBytes(expected));
        EXPECT_EQ(window->documentPath(), path("game.tavik"));
        EXPECT_EQ(window->windowTitle(), "TAVIK - " + path("game.tavik") + " - b");
        EXPECT_FALSE(window->session().state.Modified);
        Trigger(*window, "SupprimerEcran");
        // An empty script, since the document now has a project file and this Save should open no
        // dialog.
        ModalScript none({});
        Trigger(*window, "Sauver");  // no chooser: the project file
        EXPECT_TRUE(FileBytes(path("game.tavik")).toStdString() == ProjectFileBytes(window->session().WholeProject()));
        // The undo brings b back and the second Save writes it, so the file matches the expected
        // project again before it is reopened.
        Trigger(*window, "Annuler");
        Trigger(*window, "Sauver");
    }
    auto window = ShowMainWindow();
    ModalScript script({OpenFile(dir.path(), "game.tavik")});
    Trigger(*window, "Ouvrir");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(window->session().WholeProject() == expected);
    // The document was saved with b current but opens on its first screen.
    EXPECT_EQ(window->session().CurrentScreen(), 0);
    EXPECT_EQ(window->windowTitle(), "TAVIK - " + path("game.tavik") + " - a");
    ExpectViewsMatchTables(*window);

    auto fromCommandLine = ShowMainWindow(path("game.tavik"));
    EXPECT_TRUE(fromCommandLine->session().WholeProject() == expected);
    EXPECT_TRUE(fromCommandLine->session().IsProject());

    auto fromRecent = ShowMainWindow();
    // Relies on the open through the menu further up: the list of recent files must outlast the
    // window that filled it.
    Trigger(*fromRecent, "OuvrirRecent1");  // the file opened last
    EXPECT_TRUE(fromRecent->session().WholeProject() == expected);
}

// A one-screen document saves a DAT file as before; Save As of a project
// as a DAT file warns of what it leaves out and keeps the document modified.
TEST_F(ProjectFileGui, SaveAsDatOfAProjectWarnsAndKeepsTheCurrentScreen) {
    {
        auto window = ShowMainWindow();
        window->session().set.NameTable[3][4] = 99;
        window->session().state.Modified = true;
        ModalScript script({SaveAsName("SaveAsDATFile", dir.path(), "plain")});
        Trigger(*window, "Sauver");
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(FileBytes(path("plain.dat")).toStdString() == DatFileBytes(window->session().set));
        EXPECT_EQ(window->windowTitle(), "TAVIK - " + path("plain.dat"));
    }
    auto window = ThreeScreens();
    // Copied while b is current, because the DAT file must hold b's cells and not those of a or c.
    const GraphicsSet current = window->session().set;
    const QString warning = QStringLiteral(
        "A DAT file holds the characters, the sprites and the current screen \"b\" only: the other 2 screens will not be in "
        "it.\nSave the DAT file?");
    {
        // The chooser is the one for projects, yet the typed .dat extension selects the DAT
        // format. The warning counts the screens left out: three in the document less the current
        // one makes 2.
        ModalScript script({SaveAsName("SaveAsProjectFile", dir.path(), "part.dat"), AnswerMessage(warning, QMessageBox::No)});
        Trigger(*window, "SauverSous");
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(QFile::exists(path("part.dat")));
    }
    {
        ModalScript script({SaveAsName("SaveAsProjectFile", dir.path(), "part.dat"), AnswerMessage(warning, QMessageBox::Yes)});
        Trigger(*window, "SauverSous");
        EXPECT_TRUE(script.finished());
    }
    EXPECT_TRUE(FileBytes(path("part.dat")).toStdString() == DatFileBytes(current));
    EXPECT_TRUE(window->session().state.Modified) << "the other screens are not saved";
    ModalScript save({SaveAsName("SaveAsProjectFile", dir.path(), "whole")});
    // The DAT file did not become the document's file, since Save would then write to it and lose
    // two screens. It has to ask for a name once more.
    Trigger(*window, "Sauver");
    EXPECT_TRUE(save.finished()) << "Save asks for a project file again";
    EXPECT_TRUE(FileBytes(path("whole.tavik")).toStdString() == ProjectFileBytes(window->session().WholeProject()));
}

// A refused project file: the reader's message, and the document stays.
TEST_F(ProjectFileGui, RefusedProjectFileChangesNothing) {
    QFile bad(path("bad.tavik"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{\"format\": \"tavik-project\", \"version\": 2}\n");
    // Closing flushes the text to disk, so the reader below sees the complete file.
    bad.close();
    auto window = ThreeScreens();
    const Project before = window->session().WholeProject();
    std::string refusal;
    {
        Project ignored;
        // The reader is asked for its own message, so the test checks that the window passes it on
        // without repeating its wording here.
        refusal = ReadProjectFile(path("bad.tavik").toStdString(), ignored).refusal;
    }
    // Without a refusal the expected message would be just the heading, and the test would no
    // longer check the reason.
    ASSERT_FALSE(refusal.empty());
    // After the message the chooser comes back for another try, so a third step has to close it or
    // the trigger would not return.
    ModalScript script({OpenFile(dir.path(), "bad.tavik"),
                        AnswerMessage("Illegal project file\n" + QString::fromStdString(refusal), QMessageBox::Ok),
                        AnswerDialog("OpenDATFile", [](QWidget* d) { d->close(); })});
    Trigger(*window, "Ouvrir");
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(window->session().WholeProject() == before);
    EXPECT_EQ(window->windowTitle(), "TAVIK - b");
}

// A DAT document given a second screen is a project: Save asks for a project
// file and leaves the DAT file as it was.
TEST_F(ProjectFileGui, SaveOfADatDocumentThatBecameAProjectAsksForAProjectFile) {
    GraphicsSet set = NewGraphicsSet();
    set.NameTable[1][1] = 7;
    std::string error;
    ASSERT_TRUE(WriteDatFile(path("level.dat").toStdString(), set, &error)) << error;
    // Taken before the window opens the file, as the reference that shows the later Save leaves it
    // alone.
    const QByteArray dat = FileBytes(path("level.dat"));
    auto window = ShowMainWindow(path("level.dat"));
    EXPECT_EQ(window->windowTitle(), "TAVIK - " + path("level.dat"));
    // The second screen turns the document into a project, though its path is still the DAT file.
    // That is why the title shows level.dat together with a screen name.
    QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(window->windowTitle(), "TAVIK - " + path("level.dat") + " - screen1");
    ModalScript script({SaveAsName("SaveAsProjectFile", dir.path(), "level")});
    Trigger(*window, "Sauver");
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(FileBytes(path("level.dat")), dat);
    EXPECT_TRUE(FileBytes(path("level.tavik")).toStdString() == ProjectFileBytes(window->session().WholeProject()));
    // The cell set in the DAT file must have become part of the first screen. A project stores the
    // cells of a screen as one flat list, hence the index function in place of two subscripts.
    EXPECT_EQ(window->session().WholeProject().screens[0].cells[ScreenCellIndex(1, 1)], 7);
    EXPECT_EQ(window->windowTitle(), "TAVIK - " + path("level.tavik") + " - screen1");
}

// The Screens window scales with the zoom like every window, opened before
// or after the zoom changes.
TEST(ProjectGui, ScreensWindowFollowsTheZoom) {
    auto window = ShowMainWindow();
    // Set before the window exists, so the first size check covers a window that takes over the
    // zoom when it is opened: 256 x 192 doubled is 512 x 384.
    window->setZoom(2);
    Trigger(*window, "AfficherEcrans");
    ScreensWindow* screens = window->screensWindow();
    QApplication::processEvents();
    auto picture = [&](int i) { return screens->entry(i)->findChild<QWidget*>(QStringLiteral("Vignette%1").arg(i)); };
    EXPECT_EQ(picture(0)->size(), QSize(512, 384));
    Trigger(*window, "NouvelEcran");
    QApplication::processEvents();
    EXPECT_EQ(picture(1)->size(), QSize(512, 384)) << "a new entry at the window's zoom";
    // Now the window is already open, so its existing entries must be resized: three times 256 x
    // 192 is 768 x 576.
    window->setZoom(3);
    QApplication::processEvents();
    EXPECT_EQ(picture(0)->size(), QSize(768, 576));
    window->setZoom(1);
    QApplication::processEvents();
    // Checks the entry that was made at zoom 2, which must shrink to the plain size too and not
    // keep the size it was created with.
    EXPECT_EQ(picture(1)->size(), QSize(256, 192));
}
