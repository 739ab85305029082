// The View menu: the zoom of the whole window, the drawing aids (Connect
// Strokes, Ctrl+Click Picks, Grid) and the choice of the desktop's file
// dialogs, remembered only when chosen in the menu.

#include <QActionGroup>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "editor/MainWindow.h"
#include "editor/ScreensWindow.h"
#include "editor/SpriteOps.h"
#include "editor/StrokeLine.h"
#include "files/ChooserDialog.h"
#include "view/SurfaceWidget.h"
#include "view/Zoom.h"

namespace tavik {

namespace {

// QSettings cannot be copied; returning it by value works because the temporary is built directly
// in the caller. Each call opens the same store, so a value written by one is seen by the next.
QSettings ViewSettings() { return QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")); }

// These keys name values already stored on users' machines: with a key renamed, readViewSettings
// would find nothing under it and fall back to its default.
constexpr char kZoomKey[] = "View/zoom";
constexpr char kConnectKey[] = "View/relierTraits";
constexpr char kPicksKey[] = "View/ctrlPique";
constexpr char kGridKey[] = "View/grille";
constexpr char kSystemDialogsKey[] = "View/dialoguesSysteme";

}  // namespace

// Creates the actions that readViewSettings, applyGrid, updateZoomActions and the option queries
// dereference without a check, so it must run before any of them. The three drawing surfaces must
// exist by then, as their grids are set here.
void MainWindow::buildViewMenu(QMenuBar* bar) {
    // Opening this menu leaves the mouse-input guard alone.
    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("Affichage"));
    connect(view, &QMenu::aboutToShow, this, &MainWindow::updateZoomActions);
    auto* zooms = new QActionGroup(this);
    zooms->setExclusive(true);
    for (int k = kMinZoom; k <= kMaxZoom; ++k) {
        QAction* item = view->addAction(QStringLiteral("Zoom &%1x").arg(k));
        item->setObjectName(QStringLiteral("zoom%1").arg(k));
        item->setCheckable(true);
        item->setChecked(k == zoom_);
        zooms->addAction(item);
        connect(item, &QAction::triggered, this, [this, k] { chooseZoom(k); });
        // Zoom k is kept at index k - 1, so zoom 1 is item 0; updateZoomActions looks the items up
        // the same way.
        zoomItems_[std::size_t(k - 1)] = item;
    }
    view->addSeparator();
    zoomIn_ = view->addAction(QStringLiteral("Zoom &In"));
    zoomIn_->setObjectName(QStringLiteral("zoomIn"));
    // Ctrl+= is accepted too, since on many keyboards plus is the shifted = key.
    zoomIn_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn_, &QAction::triggered, this, [this] { chooseZoom(zoom_ + 1); });
    zoomOut_ = view->addAction(QStringLiteral("Zoom &Out"));
    zoomOut_->setObjectName(QStringLiteral("zoomOut"));
    zoomOut_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOut_, &QAction::triggered, this, [this] { chooseZoom(zoom_ - 1); });
    QAction* actual = view->addAction(QStringLiteral("&Actual Size"));
    actual->setObjectName(QStringLiteral("zoomActual"));
    actual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(actual, &QAction::triggered, this, [this] { chooseZoom(1); });
    view->addSeparator();

    // Saving hangs on triggered, which a user's choice emits and setChecked does not, so loading
    // the settings never writes them back. The key is captured as a pointer, which holds because
    // the keys are static arrays. Every option calls applyGrid; for those other than Grid it just
    // sets the same state again.
    auto addOption = [&](const char* name, const QString& caption, const char* key) {
        QAction* item = view->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, key](bool checked) {
            ViewSettings().setValue(QString::fromLatin1(key), checked);
            applyGrid();
        });
        return item;
    };
    relierTraits_ = addOption("relierTraits", QStringLiteral("&Connect Strokes"), kConnectKey);
    ctrlPique_ = addOption("ctrlPique", QStringLiteral("Ctrl+Click &Picks"), kPicksKey);
    grille_ = addOption("grille", QStringLiteral("&Grid"), kGridKey);
    view->addSeparator();
    dialoguesSysteme_ = view->addAction(QStringLiteral("Use the System's File Dialogs"));
    dialoguesSysteme_->setObjectName(QStringLiteral("dialoguesSysteme"));
    dialoguesSysteme_->setCheckable(true);
    connect(dialoguesSysteme_, &QAction::triggered, this, [](bool checked) {
        ViewSettings().setValue(QString::fromLatin1(kSystemDialogsKey), checked);
        SetSystemFileDialogs(checked);
    });
    // The steps match the cell sizes used by the mouse handlers below: 8 for the screen, 10 for
    // the character, 8 for the sprite. Changing one means changing the other.
    ecran_->setGrid(8);       // between the screen's cells
    caractere_->setGrid(10);  // between the character's pixels
    sprite_->setGrid(8);      // between the sprite's pixels
    updateZoomActions();
}

void MainWindow::readViewSettings() {
    // Reading writes nothing: with nothing remembered, zoom 1 and every aid off.
    const QSettings settings = ViewSettings();
    // setChecked does not emit triggered, so the handlers from buildViewMenu do not run; that is
    // why applyGrid and SetSystemFileDialogs are called by hand below.
    relierTraits_->setChecked(settings.value(QString::fromLatin1(kConnectKey), false).toBool());
    ctrlPique_->setChecked(settings.value(QString::fromLatin1(kPicksKey), false).toBool());
    grille_->setChecked(settings.value(QString::fromLatin1(kGridKey), false).toBool());
    applyGrid();
    dialoguesSysteme_->setChecked(settings.value(QString::fromLatin1(kSystemDialogsKey), false).toBool());
    SetSystemFileDialogs(dialoguesSysteme_->isChecked());
    // A stored value that is not a number reads as 0 and is clamped to the lowest zoom. A zoom
    // lowered here is not written back, so the remembered one can return on a larger screen.
    int k = std::clamp(settings.value(QString::fromLatin1(kZoomKey), 1).toInt(), kMinZoom, kMaxZoom);
    while (k > kMinZoom && !zoomFits(k)) --k;  // a remembered zoom the screen no longer holds
    if (k != zoom_) setZoom(k);
    // Needed even though setZoom does the same, because setZoom is skipped when the zoom is
    // unchanged.
    SetDialogZoom(zoom_);  // the dialogs of this window
}

bool MainWindow::connectStrokes() const { return relierTraits_->isChecked(); }
bool MainWindow::ctrlClickPicks() const { return ctrlPique_->isChecked(); }
bool MainWindow::gridShown() const { return grille_->isChecked(); }

void MainWindow::applyGrid() {
    for (SurfaceWidget* view : {ecran_, caractere_, sprite_}) view->setGridShown(gridShown());
}

bool MainWindow::zoomFits(int k) const { return zoomFits(k, spritePanelShown()); }

// Tells whether the whole window, frame included, would fit the available area at zoom k. The
// panel's state is a parameter so that showSpritePanel can ask before the panel is shown. While
// the window is hidden its frame counts as 0.
bool MainWindow::zoomFits(int k, bool spritePanel) const {
    const QRect area = AvailableArea(this);
    if (area.isEmpty()) return k == kMinZoom;
    // The frame the window system adds stays; the client area and the menu bar grow k times.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    const int clientWidth = spritePanel ? kClientWidthShown : kClientWidthHidden;
    // The size hint is for the current zoom, so it is divided back to zoom 1, rounding up: a hint
    // of 45 at zoom 2 gives (45 + 1) / 2 = 23, which then counts as 69 at zoom 3.
    const int menuHeight = (menuBar()->sizeHint().height() + zoom_ - 1) / zoom_;
    const QSize outer(k * clientWidth + frame.width(), k * (kClientHeight + menuHeight) + frame.height());
    return outer.width() <= area.width() && outer.height() <= area.height();
}

void MainWindow::updateZoomActions() {
    for (int k = kMinZoom; k <= kMaxZoom; ++k) {
        QAction* item = zoomItems_[std::size_t(k - 1)];
        item->setChecked(k == zoom_);
        // The current zoom stays enabled even when it no longer fits, for example after the window
        // moved to a smaller screen.
        item->setEnabled(k == zoom_ || zoomFits(k));
    }
    zoomIn_->setEnabled(zoom_ < kMaxZoom && zoomFits(zoom_ + 1));
    zoomOut_->setEnabled(zoom_ > kMinZoom);
}

// The only place that stores a zoom; the changes made by readViewSettings and showSpritePanel go
// straight to setZoom and are not remembered. On a refused choice the items are refreshed, because
// clicking a checkable item has already moved the check mark.
void MainWindow::chooseZoom(int k) {
    if (k < kMinZoom || k > kMaxZoom || (k != zoom_ && !zoomFits(k))) {
        updateZoomActions();
        return;
    }
    ViewSettings().setValue(QString::fromLatin1(kZoomKey), k);
    setZoom(k);
}

void MainWindow::setZoom(int k) {
    k = std::clamp(k, kMinZoom, kMaxZoom);
    // Taken before anything is resized, so that a visible window moved by its change of size can
    // be put back.
    const QPoint topLeft = pos();
    const bool shown = isVisible();
    zoom_ = k;
    zoomBeforePanel_ = 0;  // a zoom set now stands when the sprite panel goes
    SetDialogZoom(k);
    ApplyZoom(this, k);  // the Screens window too, a child of this one
    if (screensWindow_) screensWindow_->fitToZoom();
    setSpritePanelShown(spritePanelShown());  // the client area's fixed size, k times, and the zoom items
    layout()->activate();                      // the window takes its new size now
    if (shown && pos() != topLeft) move(topLeft);
    update();
}

// Showing the panel may lower the zoom, and hiding it restores the earlier one. If zoom 3 fits
// only without the panel, showing it sets zoom 2 and remembers 3, and hiding it returns to 3; a
// zoom chosen in between clears the memory and stays.
void MainWindow::showSpritePanel(bool shown) {
    if (shown == spritePanelShown()) return;
    if (shown) {
        // Lowered before the panel shows, so the window never outgrows the screen.
        int k = zoom_;
        while (k > kMinZoom && !zoomFits(k, true)) --k;
        if (const int before = zoom_; k != before) {
            setZoom(k);
            // Must follow setZoom, which resets this field to 0.
            zoomBeforePanel_ = before;
        }
        setSpritePanelShown(true);
        return;
    }
    // Read before the zoom changes, and the panel is hidden first so that the larger zoom applies
    // to the narrower window.
    const int before = zoomBeforePanel_;
    setSpritePanelShown(false);
    if (before != 0) setZoom(before);
}

// A line is drawn only on a move that acts, with the same buttons as the last event, when that
// event acted too. A press starts a new trail.
bool MainWindow::continuesTrail(const StrokeTrail& trail, bool acts, bool press, unsigned buttons) const {
    return acts && !press && connectStrokes() && trail.active && trail.buttons == buttons;
}

void MainWindow::pickScreenCharacter(int x, int y) {
    // As a click on the pattern table picks: outline, editor, no step, no guard.
    const int column = std::clamp(x / 8, 0, kScreenColumns - 1), row = std::clamp(y / 8, 0, kScreenRows - 1);
    const int n = session_.set.NameTable[std::size_t(column)][std::size_t(row)];
    // Turns the character number into a point in the pattern table, whose cells are 16 pixels wide
    // and run down in columns of 8: character 75 is column 9, row 3, so 144 and 48.
    session_.PatternMouse(kLeftButton, 16 * (n / 8), 16 * (n % 8));
}

void MainWindow::screenMouse(unsigned buttons, QPointF position, bool press) {
    const QPoint p = SurfacePixel(position);
    const bool inside = p.x() >= 0 && p.x() < 8 * kScreenColumns && p.y() >= 0 && p.y() < 8 * kScreenRows;
    StrokeTrail& trail = screenTrail_;
    if (ctrlClickPicks() && (ecran_->modifiers() & Qt::ControlModifier) && buttons != kNoButton) {
        // Ends the trail, so that a stroke resumed after the pick does not draw a line from where
        // it was before.
        trail.active = false;
        if (!press && !inside) return;  // the screen ignores such a move
        if (!press) session_.ScreenMouseMove(kNoButton, p.x(), p.y());  // the cursor labels
        pickScreenCharacter(p.x(), p.y());
        syncViews();
        return;
    }
    stroke("Stamp", buttons, press, [&] {
        // The events the screen ignores (outside it on a move, no button, the
        // guard) break the line.
        const bool acts = session_.state.MouseInputReady && buttons != kNoButton && (press || inside);
        const int column = std::clamp(p.x() / 8, 0, kScreenColumns - 1), row = std::clamp(p.y() / 8, 0, kScreenRows - 1);
        // A fast move can skip cells: from x = 21 to x = 52 it goes from column 2 to 6. The line
        // is stamped at each cell's corner, 8 * c, before the event itself is handled.
        if (continuesTrail(trail, acts, press, buttons))
            ForEachCellBetween(trail.column, trail.row, column, row, [&](int c, int r) { session_.ScreenMouseDown(buttons, 8 * c, 8 * r); });
        if (press)
            session_.ScreenMouseDown(buttons, p.x(), p.y());
        else
            session_.ScreenMouseMove(buttons, p.x(), p.y());
        // Recorded for events that do not act as well: acts is then false, which breaks the line
        // for the next move.
        trail = {acts, column, row, buttons};
    });
}

void MainWindow::characterMouse(unsigned buttons, QPointF position, bool press) {
    const QPoint p = SurfacePixel(position);
    StrokeTrail& trail = characterTrail_;
    stroke("Paint", buttons, press, [&] {
        const bool acts = buttons == kLeftButton || buttons == kRightButton;
        // Cells are 10 pixels wide, so x = 47 is column 4. A drag beyond the edge is clamped to
        // the border cell and, unlike on the screen, keeps the trail going.
        const int column = std::clamp(p.x() / 10, 0, kCharacterRows - 1), row = std::clamp(p.y() / 10, 0, kCharacterRows - 1);
        if (continuesTrail(trail, acts, press, buttons))
            ForEachCellBetween(trail.column, trail.row, column, row, [&](int c, int r) { session_.CharacterMouse(buttons, 10 * c, 10 * r); });
        session_.CharacterMouse(buttons, p.x(), p.y());
        trail = {acts, column, row, buttons};
    });
}

void MainWindow::spriteMouse(unsigned buttons, QPointF position, bool press) {
    StrokeTrail& trail = spriteTrail_;
    stroke("Paint Sprite", buttons, press, [&] {
        const bool acts = buttons == kLeftButton || buttons == kRightButton;
        // The cell comes from SpriteCellAt on the unrounded position, which SpriteMouse also
        // receives as it is; only the cells filled in between are given as corners, 8 * c and 8 *
        // r.
        const int column = SpriteCellAt(position.x()), row = SpriteCellAt(position.y());
        if (continuesTrail(trail, acts, press, buttons))
            ForEachCellBetween(trail.column, trail.row, column, row, [&](int c, int r) { session_.SpriteMouse(buttons, 8 * c, 8 * r); });
        session_.SpriteMouse(buttons, position.x(), position.y());
        trail = {acts, column, row, buttons};
    });
}

}  // namespace tavik
