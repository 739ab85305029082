/*
 * Builds the editor's main window and ties its widgets to session_, which holds the graphics set,
 * the editing state, the view surfaces and the undo history. A click or a mouse move goes through
 * act or stroke, which wrap a session operation in an undo step, and syncViews then copies the
 * session's state back to the widgets. The widgets must exist before they are connected or
 * synchronised, so the constructor builds the layout first. Activation loads a document named on
 * the command line once, and a timer controls when mouse input counts.
 */
#include "editor/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "editor/ModalReturnWatcher.h"
#include "files/Prototype.h"
#include "icon/AppIcon.h"
#include "view/Fonts.h"
#include "view/SurfaceWidget.h"
#include "view/Zoom.h"

namespace tavik {

namespace {

// The client area: fixed-position children and the character panel's frame.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        // The rectangle (296, 0) to (520, 176) in one-pixel lines, each pixel
        // a k x k square.
        QPainter painter(this);
        // Taken from the widget's palette, so the frame follows the desktop's text colour.
        const QColor color = palette().color(QPalette::WindowText);
        const int k = ZoomOf(this);
        painter.scale(k, k);
        for (const QRect& line : {QRect(296, 0, 225, 1), QRect(296, 176, 225, 1), QRect(296, 0, 1, 177), QRect(520, 0, 1, 177)})
            painter.fillRect(line, color);
    }
};

}  // namespace

MainWindow::MainWindow(QString commandLineText, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      commandLineText_(std::move(commandLineText)) {
    // Start-up: the session has filled the palette, reset the set, set the
    // initial editing state and filled the built-in fonts; the export
    // defaults live in sharedPaths_.
    setObjectName(QStringLiteral("TAVIK"));
    setWindowTitle(QStringLiteral("TAVIK"));
    setWindowIcon(AppIcon());
    setFont(WindowFont());
    // The path is read once, but the file it names is checked at each activation in onActivated.
    prototypePath_ = ReadPrototypePath();  // prototype.txt in the current folder

    // Created stopped: onActivated or holdMouseInputOff starts it. It repeats, so MouseInputReady
    // becomes true again at most one interval after a start.
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(500);
    connect(timer1_, &QTimer::timeout, this, [this] { session_.state.MouseInputReady = true; });

    // The order matters: connectEditors needs the widgets of buildLayout, and setSpritePanelShown
    // needs client_ and showSprite_. The view settings are read last, over a window that is
    // already complete.
    buildLayout();
    buildMenus();
    connectEditors();
    // The window takes its size from its contents, so setting the client area's fixed size is
    // enough to resize the whole window.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setSpritePanelShown(false);
    readViewSettings();
    // A modal window that closes hands the activity back, activation event or not.
    new ModalReturnWatcher(this, [this] {
        // A modal window can close while this one is not showing; the first activation's work then
        // waits until it is.
        if (isVisible()) onActivated();
    });
}

MainWindow::~MainWindow() {
    // The views paint from session_'s surfaces and palette, and members are
    // destroyed before the QWidget base deletes the children: delete the
    // children first, while the session is still whole.
    timer1_->stop();
    // takeCentralWidget passes ownership to the caller, and deleting the client area deletes its
    // child widgets with it. The timer is a child of the window itself and outlives session_,
    // which its handler writes to, so it is stopped first.
    delete takeCentralWidget();
}

// Makes a button on the client area without connecting it; connectClick or the caller does that.
// The name becomes the object name by which addToolTips finds the button. Positions are in client
// pixels at zoom 1.
QPushButton* MainWindow::addButton(const char* name, const char* caption, int x, int y, int w, int h) {
    auto* button = new QPushButton(QString::fromLatin1(caption), client_);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, w, h);
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

QLabel* MainWindow::addLabel(const char* name, int x, int y, int w, int h) {
    auto* label = new QLabel(client_);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(x, y, w, h);
    label->setAlignment(Qt::AlignCenter);
    // A label leaves its background unpainted by default; without this the navy set below would
    // not show.
    label->setAutoFillBackground(true);
    QPalette colors = label->palette();
    colors.setColor(QPalette::Window, QColor(0, 0, 128));
    colors.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colors);
    return label;
}

// Creates the child widgets at their zoom 1 positions, panel by panel, and connects the buttons as
// it goes; the mouse signals of the views wait for connectEditors. Each SurfaceWidget receives the
// address of a surface inside session_.views, so the session draws there and the widget shows the
// result.
void MainWindow::buildLayout() {
    client_ = new ClientArea(this);
    client_->setObjectName(QStringLiteral("client"));
    setCentralWidget(client_);

    // Screen panel.
    connectClick(addButton("cmd_scroll_up", "", 16, 0, 256, 16), "Scroll Screen Up", &EditorSession::ScrollScreenUp);
    connectClick(addButton("cmd_scroll_left", "", 0, 16, 16, 192), "Scroll Screen Left", &EditorSession::ScrollScreenLeft);
    ecran_ = new SurfaceWidget(&session_.views.ecran, QStringLiteral("ECRAN"), client_);
    ecran_->setGeometry(16, 16, 256, 192);
    ecran_->setMouseTracking(true);  // the cursor labels follow the pointer with no button held
    connectClick(addButton("cmd_scroll_right", "", 272, 16, 16, 192), "Scroll Screen Right", &EditorSession::ScrollScreenRight);
    connectClick(addButton("cmd_scroll_down", "", 16, 208, 256, 16), "Scroll Screen Down", &EditorSession::ScrollScreenDown);
    laCoorX_ = addLabel("LACOORX", 63, 226, 40, 17);
    laCoorY_ = addLabel("LACOORY", 104, 226, 40, 17);
    laCarac_ = addLabel("LACARAC", 145, 226, 80, 17);
    for (QLabel* label : {laCoorX_, laCoorY_, laCarac_}) label->setFont(SmallWindowFont());  // LACARAC's "C=221 (0xDD)" fits 80 px

    // Pattern-table panel.
    pattern_ = new SurfaceWidget(&session_.views.pattern, QStringLiteral("PATTERN"), client_);
    pattern_->setGeometry(8, 248, 512, 128);
    connectClick(addButton("cmd_copy_pattern", "Copy", 8, 376, 57, 33), "Copy Pattern Table", &EditorSession::CopyPatternTable);
    pastePattern_ = connectClick(addButton("cmd_paste_pattern", "Paste", 72, 376, 57, 33), "Paste Pattern Table", &EditorSession::PastePatternTable);
    connectClick(addButton("cmd_clear_pattern", "Clear", 464, 376, 57, 33), "Clear Pattern Table", &EditorSession::ClearPatternTable);

    // Character panel.
    colorPicker_ = new ColorPickerWidget(session_.palette, client_);
    colorPicker_->setGeometry(302, 8, 12, 160);
    for (int r = 0; r < 8; ++r) {
        // Odd indexes are foregrounds, in the left column, and even ones backgrounds: row 3 has
        // swatch 7 at x = 320 and swatch 6 at x = 332, both at y = 78. Swatches are 13 x 11 but
        // placed 12 and 10 apart, so neighbours share a one-pixel border.
        swatches_[2 * r + 1] = new SwatchWidget(2 * r + 1, client_);
        swatches_[2 * r + 1]->setGeometry(320, 48 + 10 * r, 13, 11);
        swatches_[2 * r] = new SwatchWidget(2 * r, client_);
        swatches_[2 * r]->setGeometry(332, 48 + 10 * r, 13, 11);
    }
    // Swatches 17 and 16 keep the odd and even rule but stand for all eight rows at once.
    swatches_[17] = new SwatchWidget(17, client_);
    swatches_[17]->setGeometry(377, 17, 29, 11);
    swatches_[16] = new SwatchWidget(16, client_);
    swatches_[16]->setGeometry(405, 17, 29, 11);
    connectClick(addButton("cmd3_scroll_up", "", 366, 31, 80, 16), "Shift Character Up", &EditorSession::ShiftCharacterUp);
    connectClick(addButton("cmd3_scroll_left", "", 349, 48, 16, 80), "Shift Character Left", &EditorSession::ShiftCharacterLeft);
    caractere_ = new SurfaceWidget(&session_.views.caractere, QStringLiteral("CARACTERE"), client_);
    caractere_->setGeometry(366, 48, 80, 80);
    connectClick(addButton("cmd3_scroll_right", "", 447, 48, 16, 80), "Shift Character Right", &EditorSession::ShiftCharacterRight);
    connectClick(addButton("cmd3_scroll_down", "", 366, 129, 80, 16), "Shift Character Down", &EditorSession::ShiftCharacterDown);
    noCaractere_ = addLabel("NOCARACTERE", 366, 148, 80, 17);
    const QFont smallFont = SmallWindowFont();
    connectClick(addButton("cmd_copy_car", "Copy", 468, 24, 49, 25), "Copy Character", &EditorSession::CopyCharacter)->setFont(smallFont);
    pasteCar_ = connectClick(addButton("cmd_paste_car", "Paste", 468, 48, 49, 25), "Paste Character", &EditorSession::PasteCharacter);
    pasteCar_->setFont(smallFont);
    // Nothing has been copied yet. From the first syncViews on, the session's
    // pasteCharacterEnabled decides.
    pasteCar_->setEnabled(false);
    connectClick(addButton("cmd_clear_car", "Clear", 468, 72, 49, 25), "Clear Character", &EditorSession::ClearCharacter)->setFont(smallFont);
    connectClick(addButton("cmd_carac_flipx", "FlipX", 468, 104, 49, 24), "Flip Character X", &EditorSession::FlipCharacterX)->setFont(smallFont);
    connectClick(addButton("cmd_carac_flipy", "FlipY", 468, 127, 49, 24), "Flip Character Y", &EditorSession::FlipCharacterY)->setFont(smallFont);
    showSprite_ = addButton("cmd_show_sprite", "Show Sprites", 344, 184, 113, 25);
    // Showing or hiding the panel changes no table, so it bypasses act and leaves no undo step.
    connect(showSprite_, &QPushButton::clicked, this, [this] { showSpritePanel(true); });
    connectClick(addButton("cmd_Refresh", "Refresh All", 344, 216, 113, 24), "Refresh All", &EditorSession::RefreshAll);

    // Sprite panel.
    connectClick(addButton("cmd_sprite_clean", "Clear", 552, 5, 64, 24), "Clear Sprite", &EditorSession::ClearSprite);
    connectClick(addButton("cmd_sprite_color", "Color", 616, 5, 64, 24), "Sprite Color", &EditorSession::CycleSpriteColor);
    connectClick(addButton("cmd2_scroll_up", "", 552, 30, 128, 16), "Shift Sprite Up", &EditorSession::ShiftSpriteUp);
    connectClick(addButton("cmd2_scroll_left", "", 536, 46, 16, 128), "Shift Sprite Left", &EditorSession::ShiftSpriteLeft);
    sprite_ = new SurfaceWidget(&session_.views.sprite, QStringLiteral("SPRITE"), client_);
    sprite_->setGeometry(552, 46, 128, 128);
    connectClick(addButton("cmd2_scroll_right", "", 680, 46, 16, 128), "Shift Sprite Right", &EditorSession::ShiftSpriteRight);
    connectClick(addButton("cmd2_scroll_down", "", 552, 174, 128, 16), "Shift Sprite Down", &EditorSession::ShiftSpriteDown);
    noSprite_ = addLabel("NOSPRITE", 552, 191, 128, 17);
    connectClick(addButton("cmd_sprite_previous", "Previous", 552, 208, 72, 23), "Previous Sprite", &EditorSession::PreviousSprite);
    connectClick(addButton("cmd_sprite_next", "Next", 624, 208, 56, 23), "Next Sprite", &EditorSession::NextSprite);
    connectClick(addButton("cmd_sprite_copy", "Copy", 700, 29, 57, 24), "Copy Sprite", &EditorSession::CopySprite);
    pasteSprite_ = connectClick(addButton("cmd_sprite_paste", "Paste", 700, 53, 57, 24), "Paste Sprite", &EditorSession::PasteSprite);
    pasteSprite_->setEnabled(false);
    connectClick(addButton("cmd_sprite_flipx", "FlipX", 700, 85, 57, 24), "Flip Sprite X", &EditorSession::FlipSpriteX);
    connectClick(addButton("cmd_sprite_flipy", "FlipY", 700, 109, 57, 24), "Flip Sprite Y", &EditorSession::FlipSpriteY);
    connectClick(addButton("cmd_sprite_rotate", "Rotate", 700, 141, 57, 24), "Rotate Sprite", &EditorSession::RotateSprite);
    connect(addButton("cmd_hide_sprite", "Hide Sprites", 552, 248, 129, 25), &QPushButton::clicked, this,
            [this] { showSpritePanel(false); });
    prototype_ = addButton("cmd_prototype", "Prototype", 568, 288, 97, 24);
    // Stays hidden until onActivated finds a prototype file that passes the check.
    prototype_->hide();
    addToolTips();
}

void MainWindow::addToolTips() {
    // The controls without a caption say what a click does.
    static const struct {
        const char* name;
        const char* tip;
    } kTips[] = {
        {"cmd_scroll_up", "Scroll the screen up one row, wrapping around"},
        {"cmd_scroll_down", "Scroll the screen down one row, wrapping around"},
        {"cmd_scroll_left", "Scroll the screen left one column, wrapping around"},
        {"cmd_scroll_right", "Scroll the screen right one column, wrapping around"},
        {"cmd3_scroll_up", "Shift the character up one pixel, wrapping around"},
        {"cmd3_scroll_down", "Shift the character down one pixel, wrapping around"},
        {"cmd3_scroll_left", "Shift the character left one pixel, wrapping around"},
        {"cmd3_scroll_right", "Shift the character right one pixel, wrapping around"},
        {"cmd2_scroll_up", "Shift the sprite up one pixel, wrapping around"},
        {"cmd2_scroll_down", "Shift the sprite down one pixel, wrapping around"},
        {"cmd2_scroll_left", "Shift the sprite left one pixel, wrapping around"},
        {"cmd2_scroll_right", "Shift the sprite right one pixel, wrapping around"},
    };
    // The result of findChild is used unchecked, so each name in kTips must match one given to
    // addButton, and buildLayout must call this after the last button is made.
    for (const auto& tip : kTips)
        client_->findChild<QPushButton*>(QString::fromLatin1(tip.name))->setToolTip(QString::fromLatin1(tip.tip));
    for (int r = 0; r < kCharacterRows; ++r) {
        swatches_[2 * r + 1]->setToolTip(
            QStringLiteral("Select the foreground of row %1: the next colour picked on the colour bar goes there").arg(r));
        swatches_[2 * r]->setToolTip(
            QStringLiteral("Select the background of row %1: the next colour picked on the colour bar goes there").arg(r));
    }
    swatches_[17]->setToolTip(QStringLiteral("Select the foreground of all rows: the next colour picked on the colour bar goes to every row"));
    swatches_[16]->setToolTip(QStringLiteral("Select the background of all rows: the next colour picked on the colour bar goes to every row"));
    colorPicker_->setToolTip(QStringLiteral("Pick a colour for the selected swatch"));
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    // Adds one item and connects it to a slot. Passing nullptr as the slot leaves the action
    // unconnected; the test is made at compile time because connect does not accept nullptr as a
    // slot. The action is returned so that a shortcut can be set on it or a pointer kept.
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption, auto slot) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if constexpr (!std::is_same_v<decltype(slot), std::nullptr_t>) connect(action, &QAction::triggered, this, slot);
        return action;
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("Fichier"));
    // Called without an action, this only restarts the wait: MouseInputReady goes false when the
    // menu opens and returns with the next tick, 500 ms later.
    connect(file, &QMenu::aboutToShow, this, [this] { holdMouseInputOff(); });
    addItem(file, "Nouveau", QStringLiteral("&New"), &MainWindow::newDocument)->setShortcut(QKeySequence::New);
    addItem(file, "Ouvrir", QStringLiteral("&Open"), &MainWindow::openDocument)->setShortcut(QKeySequence::Open);
    buildRecentMenu(file);
    addItem(file, "Sauver", QStringLiteral("&Save"), &MainWindow::saveDocument)->setShortcut(QKeySequence::Save);
    addItem(file, "SauverSous", QStringLiteral("Save &As"), &MainWindow::saveDocumentAs)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    addItem(file, "Fermer", QStringLiteral("&Close"), &MainWindow::closeDocument);
    addItem(file, "ShowPrintForm", QStringLiteral("&Print"), &MainWindow::showPrintForm);
    addItem(file, "ExporterC", QStringLiteral("&Export to C"), &MainWindow::exportToC);
    addItem(file, "ExporterASM", QStringLiteral("E&xport to ASM"), &MainWindow::exportToAsm);
    addItem(file, "ExporterJeu", QStringLiteral("Export for &Game..."), &MainWindow::exportForGame);
    addItem(file, "ImporterImage", QStringLiteral("&Import Image..."), &MainWindow::importImage);
    addItem(file, "ConstruireCartouche", QStringLiteral("&Build Cartridge..."), &MainWindow::buildCartridge);
    addItem(file, "Quitter", QStringLiteral("&Quit"), &MainWindow::quitProgram)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    // Undo and redo; opening this menu leaves the mouse-input guard alone.
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edition"));
    // undo_ and redo_ are kept because syncViews changes their captions and enabled state after
    // each operation.
    undo_ = addItem(edit, "Annuler", QStringLiteral("&Undo"), &MainWindow::undo);
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = addItem(edit, "Retablir", QStringLiteral("&Redo"), &MainWindow::redo);
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo_->setToolTip(QStringLiteral("Redo (Ctrl+Y or Ctrl+Shift+Z)"));  // the caption names no key
    edit->setToolTipsVisible(true);

    buildViewMenu(bar);
    buildScreensMenu(bar);

    QMenu* fonts = bar->addMenu(QStringLiteral("Fonts &Set"));
    fonts->setObjectName(QStringLiteral("Polices"));
    connect(fonts, &QMenu::aboutToShow, this, [this] { holdMouseInputOff(); });
    for (int i = 1; i <= 6; ++i) {
        QAction* action = fonts->addAction(QStringLiteral("Font #&%1").arg(i));
        action->setObjectName(QStringLiteral("font%1").arg(i));
        // The captions count from 1 and loadBuiltInFont from 0, so "Font #3" loads font 2. i is
        // captured by value, since the loop variable is gone by the time the item is chosen.
        connect(action, &QAction::triggered, this, [this, i] { loadBuiltInFont(i - 1); });
    }
    addItem(fonts, "morefont", QStringLiteral("&More Font"), &MainWindow::moreFont);
    addItem(fonts, "savefont", QStringLiteral("Save &Pattern As Font"), &MainWindow::savePatternAsFont);

    QAction* about = bar->addAction(QStringLiteral("&?"));
    about->setObjectName(QStringLiteral("Apropos"));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
}

// Runs one complete operation as one undo step. The first EndStep closes a step still open, such
// as a stroke whose release has not arrived, so that the two changes are undone separately. The
// views are synchronised after the step is closed, so the Undo caption already takes it into
// account.
void MainWindow::act(const char* stepName, const std::function<void()>& action) {
    session_.EndStep();
    session_.BeginStep(stepName);
    action();
    session_.EndStep();
    syncViews();
}

void MainWindow::stroke(const char* stepName, unsigned buttons, bool press, const std::function<void()>& action) {
    // A press opens the stroke's step, the release (strokeEnded) closes it; a
    // move with a button held and no step open (its press went elsewhere)
    // opens one too.
    if (press) session_.EndStep();
    // Each move of a drag comes through here, so a press and three moves call BeginStep four times
    // with one EndStep at the release; this relies on BeginStep keeping a step that is already
    // open. A move with no button held opens no step, but its action still runs and can update the
    // cursor labels.
    if (buttons != kNoButton) session_.BeginStep(stepName);
    action();
    syncViews();
}

// Ends a stroke on any of the three drawing views. All the trails are switched off, whichever view
// was drawn on, so the next stroke does not continue from where this one stopped.
void MainWindow::strokeEnded() {
    screenTrail_.active = characterTrail_.active = spriteTrail_.active = false;
    session_.EndStep();
    syncViews();
}

// Makes a click run the given session operation through act, as an undo step called stepName. The
// lambda keeps the bare pointer, so stepName must outlive the button; the callers pass string
// literals. The button is returned so that the call can be chained with setFont or stored.
QPushButton* MainWindow::connectClick(QPushButton* button, const char* stepName, void (EditorSession::*operation)()) {
    connect(button, &QPushButton::clicked, this,
            [this, stepName, operation] { act(stepName, [this, operation] { (session_.*operation)(); }); });
    return button;
}

void MainWindow::connectEditors() {
    // The screen, the character and the sprite editor go through the drawing
    // aids of the View menu (MainWindowView.cpp).
    connect(ecran_, &SurfaceWidget::mouseMoved, this, [this](unsigned buttons, QPointF position) { screenMouse(buttons, position, false); });
    connect(ecran_, &SurfaceWidget::mousePressed, this, [this](unsigned buttons, QPointF position) { screenMouse(buttons, position, true); });
    // Serves both press and move, so dragging over the pattern table keeps updating the selection.
    auto pick = [this](unsigned buttons, QPointF position) {
        const QPoint p = SurfacePixel(position);
        session_.PatternMouse(buttons, p.x(), p.y());  // selects, changes no table: no step
        syncViews();
    };
    connect(pattern_, &SurfaceWidget::mousePressed, this, pick);
    connect(pattern_, &SurfaceWidget::mouseMoved, this, pick);
    connect(caractere_, &SurfaceWidget::mousePressed, this, [this](unsigned buttons, QPointF position) { characterMouse(buttons, position, true); });
    connect(caractere_, &SurfaceWidget::mouseMoved, this, [this](unsigned buttons, QPointF position) { characterMouse(buttons, position, false); });
    connect(sprite_, &SurfaceWidget::mousePressed, this, [this](unsigned buttons, QPointF position) { spriteMouse(buttons, position, true); });
    connect(sprite_, &SurfaceWidget::mouseMoved, this, [this](unsigned buttons, QPointF position) { spriteMouse(buttons, position, false); });
    // pattern_ is left out because picking opens no step that a release would have to close.
    for (SurfaceWidget* view : {ecran_, caractere_, sprite_}) connect(view, &SurfaceWidget::mouseReleased, this, &MainWindow::strokeEnded);
    // Needs all 18 swatches, 0 to 17, to have been created by buildLayout.
    for (SwatchWidget* swatch : swatches_)
        connect(swatch, &SwatchWidget::clicked, this, [this](int index) {
            session_.SelectSwatch(index);  // selects, changes no table: no step
            syncViews();
        });
    // Capturing y by reference is sound because act runs the function before it returns. The first
    // argument, the buttons, is ignored: any press the widget reports picks a colour.
    connect(colorPicker_, &ColorPickerWidget::pressed, this, [this](unsigned, int y) { act("Color", [&] { session_.ChooseColor(y); }); });
}

// Copies the session's state to the widgets, never the other way. Code that changes session_ calls
// this afterwards, or the labels, the Paste buttons and the Undo and Redo items keep showing the
// earlier state.
void MainWindow::syncViews() {
    for (SurfaceWidget* view : {ecran_, pattern_, caractere_, sprite_}) view->refresh();  // what changed
    // Stops at 16: swatches 16 and 17 stand for all rows, which may differ in colour, so they get
    // none here.
    for (int i = 0; i < 16; ++i) swatches_[i]->setColor(QColor::fromRgb(session_.views.swatch[i]));
    laCoorX_->setText(QString::fromStdString(session_.views.laCoorX));
    laCoorY_->setText(QString::fromStdString(session_.views.laCoorY));
    laCarac_->setText(QString::fromStdString(session_.views.laCarac));
    noCaractere_->setText(QString::fromStdString(session_.views.noCaractere));
    noSprite_->setText(QString::fromStdString(session_.views.noSprite));
    pasteCar_->setEnabled(session_.pasteCharacterEnabled);
    pastePattern_->setEnabled(session_.pastePatternEnabled);
    pasteSprite_->setEnabled(session_.pasteSpriteEnabled);
    const UndoHistory& history = session_.history;
    const bool canUndo = session_.CanUndo();
    undo_->setEnabled(canUndo);
    // The caption carries the name of the step that would be undone, and goes back to the bare
    // verb when there is none.
    undo_->setText(canUndo ? QStringLiteral("&Undo ") + QString::fromStdString(session_.UndoName()) : QStringLiteral("&Undo"));
    redo_->setEnabled(history.canRedo());
    redo_->setText(history.canRedo() ? QStringLiteral("&Redo ") + QString::fromStdString(history.redoName()) : QStringLiteral("&Redo"));
    updateTitle();
    syncScreens();
}

void MainWindow::undo() {
    // Called directly and not through act, which would open a new step around the undo itself.
    // redo does the same.
    session_.Undo();
    syncViews();
}

void MainWindow::redo() {
    session_.Redo();
    syncViews();
}

// The tavik:: prefix is needed in these three: inside the class the plain name finds the member
// function, which hides the free function of the same name.
int MainWindow::lepattern(int car, int y) const { return tavik::lepattern(session_.set, car, y); }
int MainWindow::lecolor(int car, int y) const { return tavik::lecolor(session_.set, car, y); }
std::int32_t MainWindow::lepalette(int c) const { return tavik::lepalette(session_.palette, c); }

// Drops the program's name and joins the rest with spaces, so an unquoted path survives: "app",
// "my", "set.dat" gives "my set.dat". With no arguments the text is empty.
QString MainWindow::CommandLineText(const QStringList& arguments) { return arguments.mid(1).join(QLatin1Char(' ')); }

bool MainWindow::event(QEvent* event) {
    // The event still goes on to QMainWindow, which does its own work on activation.
    if (event->type() == QEvent::WindowActivate) onActivated();
    return QMainWindow::event(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Without a window manager a new window may never be activated: the first
    // showing counts as the first activation.
    if (session_.state.FirstActivation)
        QTimer::singleShot(0, this, [this] {
            if (session_.state.FirstActivation) onActivated();
        });
}

// Runs at every activation: from the activation event, from showEvent's substitute, or after a
// modal window closes. The first block runs until FirstActivation is cleared; the prototype check
// and the timer start apply each time.
void MainWindow::onActivated() {
    if (session_.state.FirstActivation) {
        const QString lower = commandLineText_.toLower();
        // The lower-case copy serves only to compare the endings, so "SET.DAT" is accepted too.
        // The path goes on in its original case, as file names can be case-sensitive.
        if (lower.endsWith(QLatin1String(".dat")) || lower.endsWith(QLatin1String(".tavik"))) loadCommandLineDocument(commandLineText_);
        // Comes after the loading, so that the views are drawn from the loaded tables.
        session_.RefreshAll();
        session_.pasteCharacterEnabled = false;
        session_.pastePatternEnabled = false;
        session_.state.FirstActivation = false;
        syncViews();
    }
    // Hidden first, so the button disappears when the file no longer passes. The file is checked
    // afresh each time because it may have changed while another program was active.
    prototype_->hide();
    if (!prototypePath_.empty() && PrototypeCheck(prototypePath_)) prototype_->show();
    // Starting a running timer would restart its interval, and frequent activations could then
    // keep putting off the tick that lets mouse input in.
    if (!timer1_->isActive()) timer1_->start();
}

// Keeps MouseInputReady false while action runs and for one timer interval, 500 ms, after it. The
// timer is stopped first: a dialog opened by action runs its own event loop, in which a tick would
// set the flag again. An empty action is allowed and gives just the wait.
void MainWindow::holdMouseInputOff(const std::function<void()>& action) {
    timer1_->stop();
    session_.state.MouseInputReady = false;
    if (action) action();
    timer1_->start();
}

// The Show Sprites button is the only record of the mode: it is hidden while the panel is shown.
// isVisibleTo ignores whether the window itself is on screen; isVisible would be false before the
// first showing and report the panel as shown.
bool MainWindow::spritePanelShown() const { return !showSprite_->isVisibleTo(client_); }

void MainWindow::setSpritePanelShown(bool shown) {
    // Must come before the resize, because resizeEvent reads the mode from this button and would
    // otherwise snap the client area back to the old width. No sprite widget is hidden here; only
    // the client area's width changes.
    showSprite_->setVisible(!shown);
    client_->setFixedSize(zoom_ * (shown ? kClientWidthShown : kClientWidthHidden), zoom_ * kClientHeight);
    // zoomIn_ is null until the View menu has been built.
    if (zoomIn_) updateZoomActions();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The size rule: whatever changed the size, the client area snaps back to the current mode.
    const int width = spritePanelShown() ? kClientWidthShown : kClientWidthHidden;
    // The expected size is the zoom 1 size of the current mode times zoom_. When it already
    // matches, as after setSpritePanelShown's own resize, nothing more is done and the calls end.
    if (client_->size() != QSize(width, kClientHeight) * zoom_) setSpritePanelShown(spritePanelShown());
}

}  // namespace tavik
