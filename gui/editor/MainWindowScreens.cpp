// The Screens menu and the Screens window. The screen view always shows the
// current screen; the characters and sprites are shared by every screen, so
// the window's pictures are drawn again after every action.
#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>

#include "editor/MainWindow.h"
#include "editor/ScreensWindow.h"
#include "view/MessageBoxes.h"

namespace tavik {

// The menu is built from one table, a row per command with its object name, caption, slot and
// shortcut, so a new command needs only a new row and its slot.
void MainWindow::buildScreensMenu(QMenuBar* bar) {
    QMenu* screens = bar->addMenu(QStringLiteral("&Screens"));
    screens->setObjectName(QStringLiteral("Ecrans"));
    // Like File, it opens over the screen view: a click that closes it must place nothing.
    connect(screens, &QMenu::aboutToShow, this, [this] { holdMouseInputOff(); });
    const struct {
        const char* name;
        const char* caption;
        void (MainWindow::*slot)();
        QKeySequence key;
    } kItems[] = {
        {"NouvelEcran", "&New Screen", &MainWindow::newScreen, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"DupliquerEcran", "&Duplicate Screen", &MainWindow::duplicateScreen, {}},
        {"RenommerEcran", "&Rename Screen...", &MainWindow::renameScreen, {}},
        {"SupprimerEcran", "De&lete Screen", &MainWindow::deleteScreen, {}},
        {"MonterEcran", "Move Screen &Up", &MainWindow::moveScreenUp, {}},
        {"DescendreEcran", "Move Screen Do&wn", &MainWindow::moveScreenDown, {}},
        {"EcranPrecedent", "&Previous Screen", &MainWindow::previousScreen, QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        {"EcranSuivant", "Ne&xt Screen", &MainWindow::nextScreen, QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        {"AfficherEcrans", "&Screens...", &MainWindow::showScreensWindow, {}},
    };
    for (const auto& item : kItems) {
        // Separators are placed by slot, not by position: one goes before Previous Screen and one
        // before Screens..., so a row moved in the table takes its separator along.
        if (item.slot == &MainWindow::previousScreen || item.slot == &MainWindow::showScreensWindow) screens->addSeparator();
        QAction* action = screens->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        // A row whose key is {} holds an empty key sequence, which leaves its action without a
        // shortcut.
        action->setShortcut(item.key);
        connect(action, &QAction::triggered, this, item.slot);
    }
}

void MainWindow::newScreen() { act("New Screen", [this] { session_.NewScreen(); }); }

void MainWindow::duplicateScreen() { act("Duplicate Screen", [this] { session_.DuplicateScreen(); }); }

// The box starts with the current name. Cancel returns before act is reached, so it neither
// renames anything nor begins a step.
void MainWindow::renameScreen() {
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("NomEcran"));
    box.setWindowTitle(QStringLiteral("Rename Screen"));
    box.setLabelText(QStringLiteral("The screen's name (letters, digits and _):"));
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(QString::fromStdString(session_.ScreenName()));
    if (box.exec() != QDialog::Accepted) return;
    std::string refusal;
    // The lambda fills refusal by reference and the text is shown only after act has returned, so
    // the message box does not open in the middle of the step. An empty refusal means the name was
    // taken.
    act("Rename Screen", [&] { refusal = session_.RenameScreen(box.textValue().toStdString()); });
    if (!refusal.empty()) ShowWarning(this, QString::fromStdString(refusal));
}

void MainWindow::deleteScreen() {
    std::string refusal;
    act("Delete Screen", [&] { refusal = session_.DeleteScreen(); });
    if (!refusal.empty()) ShowWarning(this, QString::fromStdString(refusal));
}

void MainWindow::moveScreenUp() { act("Move Screen Up", [this] { session_.MoveScreenUp(); }); }

void MainWindow::moveScreenDown() { act("Move Screen Down", [this] { session_.MoveScreenDown(); }); }

// Changing the current screen does not go through act, unlike the commands that edit screens. The
// open step is ended before the change and the views are brought up to date after it; both orders
// matter.
void MainWindow::switchScreen(void (EditorSession::*change)()) {
    session_.EndStep();  // a stroke still open belongs to the screen it began on
    (session_.*change)();
    syncViews();
}

void MainWindow::previousScreen() { switchScreen(&EditorSession::PreviousScreen); }

void MainWindow::nextScreen() { switchScreen(&EditorSession::NextScreen); }

// The window is made on the first call and kept, with this window as its parent; later calls only
// bring it to the front.
void MainWindow::showScreensWindow() {
    if (!screensWindow_)
        screensWindow_ = new ScreensWindow(
            session_,
            [this](int index) {
                // The same order as in switchScreen: end the step, select, then sync.
                session_.EndStep();
                session_.SelectScreen(index);
                syncViews();
            },
            this);
    screensWindow_->show();
    screensWindow_->raise();
    screensWindow_->activateWindow();
}

// Until the Screens window has been opened once there is nothing to refresh, so the null pointer
// is an ordinary state here.
void MainWindow::syncScreens() {
    if (screensWindow_) screensWindow_->refresh();
}

}  // namespace tavik
