// Undo and redo in the main window: the Edit menu, its keys wherever the
// focus is, strokes as single steps, the saved state, and the usual keys of
// the document commands.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolTip>

#include "GuiTestSupport.h"
#include "files/ChooserDialog.h"
#include "files/DatFile.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

class UndoGui : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        window = ShowMainWindow();
        caractere = Child<SurfaceWidget>(*window, "CARACTERE");
        ecran = Child<SurfaceWidget>(*window, "ECRAN");
        undoItem = Child<QAction>(*window, "Annuler");
        redoItem = Child<QAction>(*window, "Retablir");
    }
    EditorSession& session() { return window->session(); }
    // A key typed at the focus widget (or the window), from the event loop as
    // the window system delivers it, so that a command may open a modal dialog.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // The offscreen platform gives the activity back to no window when a
        // dialog closes; a window system gives it to the main window.
        if (QApplication::activeWindow() != window.get()) {
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        bool typed = false;
        QTimer::singleShot(0, target, [&, target] {
            QTest::keyClick(target, Qt::Key(key), modifiers);
            typed = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return typed; }, 5000));
    }
    // A paint stroke over the first pixels of row 0 of the current character.
    void PaintStroke(int pixels) {
        Press(caractere, Qt::LeftButton, {5, 5});
        for (int x = 1; x < pixels; ++x) Move(caractere, Qt::LeftButton, {10 * x + 5, 5});
        Release(caractere, Qt::LeftButton, {10 * (pixels - 1) + 5, 5});
    }
    void ExpectMenu(const QString& undo, const QString& redo) {
        EXPECT_EQ(undoItem->text(), undo);
        EXPECT_EQ(undoItem->isEnabled(), undo != "&Undo");
        EXPECT_EQ(redoItem->text(), redo);
        EXPECT_EQ(redoItem->isEnabled(), redo != "&Redo");
    }

    std::unique_ptr<MainWindow> window;
    SurfaceWidget* caractere = nullptr;
    SurfaceWidget* ecran = nullptr;
    QAction* undoItem = nullptr;
    QAction* redoItem = nullptr;
};

}  // namespace

// A stroke is one step; Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z work with the focus on
// a view and on a button; every undo redraws the views as a fresh RefreshAll.
TEST_F(UndoGui, StrokesAndButtonsUndoAndRedoFromAnyFocus) {
    ExpectMenu("&Undo", "&Redo");
    const GraphicsSet start = session().set;
    PaintStroke(4);
    EXPECT_EQ(session().set.PatternTable[32][0], 0xF0);
    ExpectMenu("&Undo Paint", "&Redo");
    Click(*window, "cmd_carac_flipx");
    ExpectMenu("&Undo Flip Character X", "&Redo");
    const GraphicsSet flipped = session().set;

    for (const char* focus : {"CARACTERE", "cmd_clear_pattern"}) {
        SCOPED_TRACE(focus);
        Child<QWidget>(*window, focus)->setFocus();
        Key(Qt::Key_Z);
        ExpectMenu("&Undo Paint", "&Redo Flip Character X");
        ExpectViewsMatchTables(*window);
        Key(Qt::Key_Z);
        EXPECT_TRUE(session().set == start);
        ExpectMenu("&Undo", "&Redo Paint");
        ExpectViewsMatchTables(*window);
        Key(Qt::Key_Y);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(session().set == flipped);
        ExpectMenu("&Undo Flip Character X", "&Redo");
        ExpectViewsMatchTables(*window);
    }
    // The menu items do what the keys do.
    undoItem->trigger();
    EXPECT_EQ(session().set.PatternTable[32][0], 0xF0);
    redoItem->trigger();
    EXPECT_TRUE(session().set == flipped);
}

// Catches a Redo item whose tooltip is missing, names one key only, is lost
// when the caption changes, or never shows because the Edit menu hides the
// tooltips of its items.
TEST_F(UndoGui, RedoTellsBothItsKeysWhenHovered) {
    const QString tip = QStringLiteral("Redo (Ctrl+Y or Ctrl+Shift+Z)");
    auto* edit = Child<QMenu>(*window, "Edition");
    EXPECT_TRUE(edit->toolTipsVisible());
    PaintStroke(2);
    for (bool canRedo : {false, true}) {
        SCOPED_TRACE(canRedo);
        if (canRedo) Key(Qt::Key_Z);
        ExpectMenu(canRedo ? "&Undo" : "&Undo Paint", canRedo ? "&Redo Paint" : "&Redo");
        EXPECT_EQ(redoItem->toolTip(), tip);
        // The menu opened from the menu bar, and the mouse resting on the item.
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(edit->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, 2000));
        const QPoint at = edit->actionGeometry(redoItem).center();
        QHelpEvent hover(QEvent::ToolTip, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &hover);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), tip);
        QToolTip::hideText();
        edit->close();
    }
}

// Undo restores what a button destroyed and selects the one character or
// sprite it changed; a new action drops what could have been redone.
TEST_F(UndoGui, UndoRestoresClearedWorkAndSelectsIt) {
    session().set.PatternTable[65] = {1, 2, 3, 4, 5, 6, 7, 8};
    session().set.PatternTable[200] = {9, 9, 9, 9, 9, 9, 9, 9};
    session().set.PatternTable[201] = {7, 0, 0, 0, 0, 0, 0, 0};
    session().state.CurrentCharacter = 65;
    Click(*window, "cmd_Refresh");
    Click(*window, "cmd_clear_car");
    Click(*window, "cmd_clear_pattern");
    ExpectMenu("&Undo Clear Pattern Table", "&Redo");
    session().state.CurrentCharacter = 10;
    Key(Qt::Key_Z);
    EXPECT_EQ(session().set.PatternTable[200], (CharacterRows{9, 9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(session().state.CurrentCharacter, 10) << "a step over many characters selects none";
    Key(Qt::Key_Z);
    EXPECT_EQ(session().set.PatternTable[65], (CharacterRows{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(session().state.CurrentCharacter, 65);
    EXPECT_EQ(LabelText(*window, "NOCARACTERE"), "65 (0x41)");
    ExpectViewsMatchTables(*window);

    Click(*window, "cmd_carac_flipy");  // a new action: the redo steps go
    ExpectMenu("&Undo Flip Character Y", "&Redo");
    Click(*window, "cmd_copy_car");  // changes no table: no step
    ExpectMenu("&Undo Flip Character Y", "&Redo");
}

// Ctrl+Z during a stroke ends the stroke, then undoes it.
TEST_F(UndoGui, UndoDuringAStrokeEndsAndUndoesIt) {
    Press(caractere, Qt::LeftButton, {5, 5});
    Move(caractere, Qt::LeftButton, {15, 5});
    ASSERT_EQ(session().set.PatternTable[32][0], 0xC0);
    caractere->setFocus();
    Key(Qt::Key_Z);
    EXPECT_EQ(session().set.PatternTable[32][0], 0);
    ExpectMenu("&Undo", "&Redo Paint");
    Release(caractere, Qt::LeftButton, {15, 5});
    ExpectMenu("&Undo", "&Redo Paint");
}

// Modified follows the saved state through undo and redo; New starts a fresh
// history; a stamp stroke on the screen is one step.
TEST_F(UndoGui, ModifiedFollowsTheSavedState) {
    QTemporaryDir dir;
    const QString file = dir.filePath("art.dat");
    GraphicsSet set = NewGraphicsSet();
    std::string error;
    ASSERT_TRUE(WriteDatFile(file.toStdString(), set, &error));
    window = ShowMainWindow(file);
    caractere = Child<SurfaceWidget>(*window, "CARACTERE");
    ecran = Child<SurfaceWidget>(*window, "ECRAN");
    undoItem = Child<QAction>(*window, "Annuler");
    redoItem = Child<QAction>(*window, "Retablir");

    WaitForMouseInput(*window);
    auto* pattern = Child<SurfaceWidget>(*window, "PATTERN");
    Press(pattern, Qt::LeftButton, {16 * 8 + 5, 16 + 5});  // character 65
    Release(pattern, Qt::LeftButton, {16 * 8 + 5, 16 + 5});
    Press(ecran, Qt::LeftButton, {0, 0});
    Move(ecran, Qt::LeftButton, {8, 0});
    Move(ecran, Qt::LeftButton, {16, 0});
    Release(ecran, Qt::LeftButton, {16, 0});
    ExpectMenu("&Undo Stamp", "&Redo");
    PaintStroke(1);
    EXPECT_TRUE(session().state.Modified);
    Key(Qt::Key_S);  // Save: the saved state
    EXPECT_FALSE(session().state.Modified);
    EXPECT_TRUE(ReadDatFile(file.toStdString(), set).loaded);
    EXPECT_TRUE(set == session().set);
    ExpectMenu("&Undo Paint", "&Redo");  // Save keeps the history
    Key(Qt::Key_Z);
    EXPECT_TRUE(session().state.Modified);
    Key(Qt::Key_Z);
    EXPECT_TRUE(session().state.Modified);
    EXPECT_EQ(session().set.NameTable[1][0], 32) << "the whole stamp stroke undone";
    Key(Qt::Key_Y);
    Key(Qt::Key_Y);
    EXPECT_FALSE(session().state.Modified);

    Key(Qt::Key_Z);
    ModalScript script({AnswerMessage("Do you want to save the modification before closing?", QMessageBox::No)});
    Key(Qt::Key_N);  // New: asks, then a fresh history
    EXPECT_TRUE(script.finished());
    ExpectMenu("&Undo", "&Redo");
    EXPECT_EQ(window->documentPath(), "");
}

// Save As of an untitled document marks the saved state: undo then shows
// the document modified, redo unmodified again.
TEST_F(UndoGui, SaveAsOfAnUntitledDocumentMarksTheSavedState) {
    QTemporaryDir dir;
    PaintStroke(2);
    ASSERT_TRUE(session().state.Modified);
    ASSERT_EQ(window->documentPath(), "");
    ModalScript script({AnswerDialog("SaveAsDATFile", [&](QWidget* d) {
        qobject_cast<ChooserDialog*>(d)->setFolder(dir.path());
        auto* box = d->findChild<QLineEdit*>("Text1");
        QTest::keyClicks(box, "art");
        QTest::keyClick(box, Qt::Key_Return);
    })});
    window->findChild<QAction*>("SauverSous")->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(window->documentPath(), dir.filePath("art.dat"));
    EXPECT_FALSE(session().state.Modified);
    Key(Qt::Key_Z);
    EXPECT_TRUE(session().state.Modified);
    Key(Qt::Key_Y);
    EXPECT_FALSE(session().state.Modified);
}

// Each font item is one step named after its font; undoing gives back the
// tables as they were before it, redoing the font again.
TEST_F(UndoGui, FontItemsAreOneStepEach) {
    GraphicsSet& set = session().set;
    for (int n = 0; n < kCharacters; ++n)
        for (int r = 0; r < kCharacterRows; ++r) set.PatternTable[n][r] = Byte(n * 8 + r) | 0x81;
    Click(*window, "cmd_Refresh");
    std::vector<GraphicsSet> states{set};
    for (int item = 1; item <= 6; ++item) {
        SCOPED_TRACE(item);
        window->findChild<QAction*>(QStringLiteral("font%1").arg(item))->trigger();
        ASSERT_FALSE(set == states.back());
        states.push_back(set);
        EXPECT_EQ(session().history.steps(), std::size_t(item));
        ExpectMenu(QStringLiteral("&Undo Font #%1").arg(item), "&Redo");
    }
    for (int item = 6; item >= 1; --item) {
        SCOPED_TRACE(item);
        undoItem->trigger();
        EXPECT_TRUE(set == states[std::size_t(item - 1)]);
        ExpectMenu(item > 1 ? QStringLiteral("&Undo Font #%1").arg(item - 1) : QStringLiteral("&Undo"),
                   QStringLiteral("&Redo Font #%1").arg(item));
    }
    ExpectViewsMatchTables(*window);
    redoItem->trigger();
    EXPECT_TRUE(set == states[1]);
}

// Each usual key runs its menu command, input guard included; opening the
// Edit menu leaves the guard alone.
TEST_F(UndoGui, UsualKeysRunTheirCommands) {
    WaitForMouseInput(*window);
    QMenu* edit = Child<QMenu>(*window, "Edition");
    emit edit->aboutToShow();
    EXPECT_TRUE(session().state.MouseInputReady);
    EXPECT_TRUE(window->timer1()->isActive());

    {  // Ctrl+O: the Open dialog, with mouse input held off while it is open.
        ModalScript script({AnswerDialog("OpenDATFile", [&](QWidget* d) {
            EXPECT_FALSE(session().state.MouseInputReady);
            EXPECT_FALSE(window->timer1()->isActive());
            d->close();
        })});
        Key(Qt::Key_O);
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(window->timer1()->isActive());
    }
    {  // Ctrl+Shift+S: Save As.
        ModalScript script({AnswerDialog("SaveAsDATFile", [](QWidget* d) { d->close(); }),
                            AnswerMessage("To save your work just select Save item in File menu", QMessageBox::Ok)});
        Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(script.finished());
    }
    PaintStroke(1);
    {  // Ctrl+S on a document without a path: Save As.
        ModalScript script({AnswerDialog("SaveAsDATFile", [](QWidget* d) { d->close(); }),
                            AnswerMessage("To save your work just select Save item in File menu", QMessageBox::Ok)});
        Key(Qt::Key_S);
        EXPECT_TRUE(script.finished());
    }
    {  // Ctrl+Q: Quit asks about the change, then closes the window.
        ModalScript script({AnswerMessage("Do you want to save the modification before closing?", QMessageBox::No)});
        Key(Qt::Key_Q);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
        EXPECT_TRUE(script.finished());
    }
}

// Every control without a caption and every swatch says what a click does.
TEST_F(UndoGui, ControlsWithoutCaptionsHaveToolTips) {
    QStringList tips;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text().isEmpty()) tips << button->toolTip();
    for (SwatchWidget* swatch : window->findChildren<SwatchWidget*>()) tips << swatch->toolTip();
    EXPECT_EQ(tips.size(), 12 + 18);
    EXPECT_FALSE(tips.contains(QString())) << tips.join(" | ").toStdString();
    EXPECT_EQ(QSet<QString>(tips.begin(), tips.end()).size(), tips.size()) << "each tip tells its own control";
    EXPECT_EQ(Child<QPushButton>(*window, "cmd3_scroll_up")->toolTip(), "Shift the character up one pixel, wrapping around");
}
