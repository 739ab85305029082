// An event storm on the main window with its sprite panel shown: a seeded
// random sequence of mouse presses, moves and releases on the views (inside
// them and far outside, every button combination), clicks on the buttons, the
// swatches and the colour bar, the undo and redo keys, and the Fonts Set and
// Edit menu items chosen with the mouse. Every 1,000 events the views must
// equal a fresh drawing of the tables, the labels the state, and undoing the
// whole history the starting tables; every 50 events the session's views
// alone. At the end the whole history is undone and redone through the
// window. After every event NOCARACTERE and NOSPRITE name the current
// character and sprite, the Undo and Redo items their steps, the screen cursor labels show the cell of the last
// move inside the screen (and nothing else changes them), and a screen event
// while the input guard holds places nothing.
//
// A failure names its seed and event; TAVIK_STORM_SEED=<seed> replays it,
// TAVIK_STORM_EVENTS=<count> runs a longer or shorter storm.
#include <QAction>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <array>
#include <cmath>
#include <cstdio>
#include <deque>
#include <optional>
#include <random>
#include <string>

#include "GuiTestSupport.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

constexpr unsigned kDefaultSeed = 16;
constexpr long kDefaultEvents = 50'000;
constexpr long kCheckEvery = 1'000;
// Between the checkpoints, the session's views alone (nothing painted), so
// that a stale view is caught before the next full redraw hides it.
constexpr long kQuickCheckEvery = 50;

unsigned long EnvNumber(const char* name, unsigned long fallback) {
    const QByteArray text = qgetenv(name);
    if (text.isEmpty()) return fallback;
    bool ok = false;
    const unsigned long value = text.toULong(&ok, 0);
    return ok ? value : fallback;
}

std::string FirstDifference(const GraphicsSet& actual, const GraphicsSet& expected) {
    auto first = [](const auto& a, const auto& b, const char* table) -> std::string {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return std::string(table) + " entry " + std::to_string(i);
        return "";
    };
    for (const std::string& d : {first(actual.PatternTable, expected.PatternTable, "PatternTable"),
                                 first(actual.ColorTable, expected.ColorTable, "ColorTable"),
                                 first(actual.NameTable, expected.NameTable, "NameTable"),
                                 first(actual.SpritePatternTable, expected.SpritePatternTable, "SpritePatternTable"),
                                 first(actual.SpriteColorTable, expected.SpriteColorTable, "SpriteColorTable")})
        if (!d.empty()) return d;
    return "";
}

// The offscreen platform warns at every menu it opens ("This plugin does not
// support raise()"); thousands of those lines would bury a failure.
class QuietPlatform {
public:
    QuietPlatform() { previous_ = qInstallMessageHandler(&Filter); }
    ~QuietPlatform() { qInstallMessageHandler(previous_); }

private:
    static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (previous_ && !message.startsWith(QLatin1String("This plugin does not support"))) previous_(type, context, message);
    }
    static inline QtMessageHandler previous_ = nullptr;
};

QString CharacterText(int n) { return QStringLiteral("%1 (0x%2)").arg(n).arg(QString::number(n, 16).rightJustified(2, u'0').toUpper()); }

class Storm {
public:
    Storm(MainWindow& window, unsigned seed) : window_(window), session_(window.session()), random_(seed), seed_(seed) {
        for (const char* name : {"ECRAN", "PATTERN", "CARACTERE", "SPRITE"}) surfaces_.push_back(Child<SurfaceWidget>(window, name));
        for (QPushButton* button : window.findChildren<QPushButton*>()) buttons_.push_back(button);
        for (SwatchWidget* swatch : window.findChildren<SwatchWidget*>()) pickers_.push_back(swatch);
        pickers_.push_back(Child(window, "COLOR"));
        QMenu* fonts = Child<QMenu>(window, "Polices");
        QMenu* edit = Child<QMenu>(window, "Edition");
        for (int i = 1; i <= 6; ++i) menuItems_.push_back({fonts, Child<QAction>(window, ("font" + std::to_string(i)).c_str())});
        undoItem_ = Child<QAction>(window, "Annuler");
        redoItem_ = Child<QAction>(window, "Retablir");
        menuItems_.push_back({edit, undoItem_});
        menuItems_.push_back({edit, redoItem_});
        // The zoom changes under the storm, and strokes are connected or not
        // (the grid would stand between the views and their pictures).
        QMenu* view = Child<QMenu>(window, "Affichage");
        for (const char* name : {"zoom1", "zoom2", "relierTraits"}) menuItems_.push_back({view, Child<QAction>(window, name)});
        for (const char* name : {"LACOORX", "LACOORY", "LACARAC"}) cursorLabels_.push_back(Child<QLabel>(window, name));
        noCaractere_ = Child<QLabel>(window, "NOCARACTERE");
        noSprite_ = Child<QLabel>(window, "NOSPRITE");
        for (QLabel* label : cursorLabels_) cursorTexts_.push_back(label->text());
        start_ = session_.set;
    }

    // Runs the storm; false at the first event after which a check failed.
    bool run(long events) {
        for (event_ = 0; event_ < events; ++event_) {
            step();
            if ((event_ + 1) % 16 == 0) QApplication::processEvents();
            if ((event_ + 1) % kCheckEvery == 0) {
                checkpoint();
            } else if ((event_ + 1) % kQuickCheckEvery == 0) {
                SCOPED_TRACE(where("check of the session's views"));
                ExpectSessionViewsMatchTables(session_);
            }
            if (::testing::Test::HasFailure()) return failed();
        }
        releaseAll();
        return !::testing::Test::HasFailure() || failed();
    }

    // Undoes the whole history with Ctrl+Z, then redoes as many steps with
    // Ctrl+Y: the starting tables, then the tables of the storm's end.
    void undoAndRedoEverything() {
        SCOPED_TRACE(where("undoing everything"));
        QApplication::processEvents();
        const GraphicsSet end = session_.set;
        const bool couldRedo = session_.history.canRedo();
        QAction* undo = Child<QAction>(window_, "Annuler");
        std::size_t undone = 0;
        // A move with buttons held and no press before it leaves a step open:
        // the first undo closes it (one step more, the redo steps gone).
        const bool stepOpen = session_.StepOpen();
        const std::size_t steps = session_.history.steps() + (stepOpen ? 1 : 0);
        for (; undone < steps && undo->isEnabled(); ++undone) key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(undo->isEnabled());
        EXPECT_EQ(FirstDifference(session_.set, start_), "") << "undoing everything did not give the starting tables";
        EXPECT_FALSE(session_.state.Modified) << "back in the starting state, the document is unmodified";
        ExpectViewsMatchTables(window_);
        for (std::size_t i = 0; i < undone; ++i) key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(FirstDifference(session_.set, end), "") << "redoing the " << undone << " steps did not give the tables of the storm's end";
        if (!stepOpen) {
            EXPECT_EQ(Child<QAction>(window_, "Retablir")->isEnabled(), couldRedo);
        }
        ExpectViewsMatchTables(window_);
    }

    long checkpoints() const { return checkpoints_; }
    // Events of each kind, and how many of them changed the tables.
    void printTallies() const {
        for (auto it = tallies_.begin(); it != tallies_.end(); ++it)
            std::printf("  %-28s %6ld events, %6ld changed the tables\n", it.key().toLatin1().constData(), it->events, it->changes);
        std::printf("  %zu steps in the history\n", session_.history.steps());
        std::fflush(stdout);
    }

private:
    struct Tally {
        long events = 0, changes = 0;
    };
    struct MenuItem {
        QMenu* menu;
        QAction* action;
    };

    // Every draw is a statement of its own, never two arguments of one call,
    // so that a seed gives the same storm whatever the compiler.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    template <typename T>
    T& pick(std::vector<T>& items) { return items[std::size_t(uniform(0, int(items.size()) - 1))]; }

    bool panelShown() const { return window_.spritePanelShown(); }
    // A control the user can reach: shown, and inside the client area.
    bool reachable(QWidget* widget) const {
        return widget->isVisible() && window_.centralWidget()->rect().contains(widget->geometry());
    }

    // One coordinate: inside the surface, on or just past its edges, or far outside.
    double coordinate(int size, bool outsideAllowed) {
        const int kind = outsideAllowed ? uniform(0, 9) : 0;
        if (kind <= 5) return chance(0.1) ? uniform(0, 8 * size - 1) / 8.0 : uniform(0, size - 1);
        if (kind <= 7) return std::array{-1, 0, size - 1, size}[std::size_t(uniform(0, 3))];
        return kind == 8 ? -uniform(1, 40'000) : size + uniform(0, 40'000);
    }
    QPointF position(QWidget* widget, bool outsideAllowed) {
        return {coordinate(widget->width(), outsideAllowed), coordinate(widget->height(), outsideAllowed)};
    }
    static QPoint Whole(QPointF p) { return {int(std::floor(p.x())), int(std::floor(p.y()))}; }

    static Qt::MouseButton ButtonOf(int i) {
        static constexpr Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        return kButtons[i];
    }
    static const char* ButtonName(Qt::MouseButtons buttons) {
        static const char* const kNames[] = {"none", "L", "R", "LR", "M", "LM", "RM", "LRM"};
        return kNames[(buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) | (buttons & Qt::MiddleButton ? 4 : 0)];
    }

    void note(const std::string& text) {
        recent_.push_back("event " + std::to_string(event_) + ": " + text);
        if (recent_.size() > std::size_t(kQuickCheckEvery)) recent_.pop_front();
    }
    static std::string At(QPointF p) { return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")"; }

    void step() {
        const bool guardHeld = !session_.state.MouseInputReady;
        const GraphicsSet before = session_.set;
        screenEvent_ = false;
        inScreenMove_.reset();

        const int kind = uniform(0, 99);
        if (kind < 62) mouse();
        else if (kind >= 90 && kind < 98) undoKey(kind);  // in the middle of a stroke too
        else if (held_ != Qt::NoButton) release(ButtonOf(heldButtonIndex()), true);  // the user lets go first
        else if (kind < 84) clickButton();
        else if (kind < 90) clickPicker();
        else chooseMenuItem();
        expireGuardInTime();

        const bool changed = !(session_.set == before);
        for (Tally* tally : {&tallies_[category_], &tallies_[QStringLiteral("at zoom %1").arg(ZoomOf(&window_))]}) {
            ++tally->events;
            if (changed) ++tally->changes;
        }
        if (guardHeld && screenEvent_) {
            ++tallies_["ECRAN while the guard held"].events;
            EXPECT_TRUE(session_.set.NameTable == before.NameTable) << "a screen event placed a character while the input guard held";
        }
        checkCursorLabels(before);
        checkNumberLabelsAndItems();
    }

    void mouse() {
        if (held_ == Qt::NoButton) {
            const int kind = uniform(0, 19);
            if (kind < 9) {  // hovering the screen: only it follows the pointer with no button held
                move(surfaces_[0], Qt::NoButton, position(surfaces_[0], chance(0.2)));
            } else if (kind < 11) {  // buttons held from a press that went elsewhere
                QWidget* target = surface();
                const auto buttons = Qt::MouseButtons(uniform(0, 7));
                move(target, buttons, position(target, true));
            } else {
                grabber_ = surface();
                const Qt::MouseButton button = ButtonOf(uniform(0, 2));
                press(button, position(grabber_, false));
            }
            return;
        }
        const int kind = uniform(0, 9);
        if (kind < 6) {
            const Qt::MouseButtons buttons = chance(0.9) ? held_ : Qt::MouseButtons(uniform(0, 7));
            move(grabber_, buttons, position(grabber_, chance(0.4)));
        } else if (kind < 8 && held_ != (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) {
            int b = uniform(0, 2);
            while (held_ & ButtonOf(b)) b = (b + 1) % 3;
            press(ButtonOf(b), position(grabber_, true));
        } else {
            const Qt::MouseButton button = ButtonOf(heldButtonIndex());
            release(button, chance(0.7));
        }
    }

    QWidget* surface() {
        QWidget* target = pick(surfaces_);
        return reachable(target) ? target : surfaces_[std::size_t(uniform(0, 2))];
    }
    int heldButtonIndex() {
        int b = uniform(0, 2);
        while (!(held_ & ButtonOf(b))) b = (b + 1) % 3;
        return b;
    }

    void press(Qt::MouseButton button, QPointF at) {
        const QPoint p = Whole(at);
        note(std::string("press ") + ButtonName(button) + " on " + grabber_->objectName().toStdString() + " at " + At(p));
        screenEvent_ = grabber_ == surfaces_[0];
        category_ = grabber_->objectName();
        held_ |= button;
        QTest::mousePress(grabber_, button, Qt::NoModifier, p);
    }
    void release(Qt::MouseButton button, bool inside) {
        const QPoint p = Whole(position(grabber_, !inside));
        note(std::string("release ") + ButtonName(button) + " on " + grabber_->objectName().toStdString() + " at " + At(p));
        category_ = grabber_->objectName();
        held_ &= ~button;
        QTest::mouseRelease(grabber_, button, Qt::NoModifier, p);
        if (held_ == Qt::NoButton) grabber_ = nullptr;
    }
    void move(QWidget* target, Qt::MouseButtons buttons, QPointF at) {
        note(std::string("move ") + ButtonName(buttons) + " on " + target->objectName().toStdString() + " at " + At(at));
        category_ = target->objectName();
        if (target == surfaces_[0]) {
            screenEvent_ = true;
            const int k = ZoomOf(&window_);
            const QPoint p = Whole(at / k);
            if (p.x() >= 0 && p.x() < 256 && p.y() >= 0 && p.y() < 192)
                inScreenMove_ = {p.x() / 8, p.y() / 8};
        }
        QMouseEvent event(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    void releaseAll() {
        while (held_ != Qt::NoButton) release(ButtonOf(heldButtonIndex()), true);
    }

    void clickButton() {
        QPushButton* button = pick(buttons_);
        while (!reachable(button)) button = pick(buttons_);
        note("click " + button->objectName().toStdString() + (button->isEnabled() ? "" : " (disabled)"));
        category_ = QStringLiteral("buttons");
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
    void clickPicker() {
        QWidget* target = chance(0.5) ? pickers_.back() : pick(pickers_);
        const Qt::MouseButton button = ButtonOf(uniform(0, 2));
        const QPoint p = Whole(position(target, false));
        note(std::string("click ") + ButtonName(button) + " on " + target->objectName().toStdString() + " at " + At(p));
        category_ = QStringLiteral("swatches and colour bar");
        QTest::mouseClick(target, button, Qt::NoModifier, p);
    }
    // A key that had a step to undo (or redo) leaves one to redo (or undo).
    void undoKey(int kind) {
        category_ = QStringLiteral("undo and redo keys");
        const bool undo = kind < 94;
        const bool could = undo ? session_.CanUndo() : session_.history.canRedo();
        if (undo) {
            note("Ctrl+Z");
            key(Qt::Key_Z, Qt::ControlModifier);
        } else if (kind < 96) {
            note("Ctrl+Y");
            key(Qt::Key_Y, Qt::ControlModifier);
        } else {
            note("Ctrl+Shift+Z");
            key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        }
        if (could) {
            EXPECT_TRUE(undo ? session_.history.canRedo() : session_.CanUndo()) << "the key did not reach its command";
        }
    }
    // The offscreen platform leaves the activity with a menu that has closed,
    // where a window system gives it back to the main window; the window's
    // keys work only while it is the active window.
    void activateMainWindow() {
        if (QApplication::activeWindow() == &window_) return;
        window_.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window_; }, 2000));
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        activateMainWindow();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window_;
        QTest::keyClick(target, key, modifiers);
    }

    // Opens the item's menu with a click on the menu bar and clicks the item;
    // a click on a disabled item leaves the menu open, and Escape closes it.
    void chooseMenuItem() {
        const MenuItem& item = pick(menuItems_);
        note("menu " + item.menu->title().toStdString() + " > " + item.action->text().toStdString() +
             (item.action->isEnabled() ? "" : " (disabled)"));
        category_ = QStringLiteral("menu items");
        QMenuBar* bar = window_.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(item.menu->menuAction()).center());
        if (!QTest::qWaitFor([&] { return item.menu->isVisible(); }, 2000)) {
            ADD_FAILURE() << "the menu " << item.menu->title().toStdString() << " did not open";
            return;
        }
        QTest::mouseClick(item.menu, Qt::LeftButton, Qt::NoModifier, item.menu->actionGeometry(item.action).center());
        if (item.menu->isVisible()) QTest::keyClick(item.menu, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !item.menu->isVisible(); }, 2000)) << "the menu stayed open";
        activateMainWindow();
        if (!session_.state.MouseInputReady) guardExpiry_ = event_ + uniform(0, 40);
    }
    // The storm runs far faster than a user: Timer1's 500 ms would shut the
    // screen out for thousands of events. The guard holds for up to 40
    // events, then Timer1 fires as if its time had come.
    void expireGuardInTime() {
        if (session_.state.MouseInputReady || event_ < guardExpiry_) return;
        QMetaObject::invokeMethod(window_.timer1(), "timeout", Qt::DirectConnection);
    }

    // The labels report the cell of the last move inside the screen, with
    // what it holds after that move; a stamp on that cell shows at once.
    void checkCursorLabels(const GraphicsSet& before) {
        if (inScreenMove_) labelCell_ = inScreenMove_;
        bool stamped = false;
        if (labelCell_) {
            const int now = session_.set.NameTable[labelCell_->column][labelCell_->row];
            stamped = screenEvent_ && now != before.NameTable[labelCell_->column][labelCell_->row];
            if (inScreenMove_ || stamped)
                cursorTexts_ = {QStringLiteral("X=%1").arg(labelCell_->column), QStringLiteral("Y=%1").arg(labelCell_->row),
                                QStringLiteral("C=") + CharacterText(now)};
        }
        for (std::size_t i = 0; i < cursorLabels_.size(); ++i)
            EXPECT_EQ(cursorLabels_[i]->text().toStdString(), cursorTexts_[i].toStdString())
                << cursorLabels_[i]->objectName().toStdString()
                << (inScreenMove_ ? " after a move inside the screen"
                                  : stamped ? " after a stamp on the cell it reports" : " changed with the pointer off the screen");
    }

    // NOCARACTERE and NOSPRITE name the current character and sprite; the
    // Undo and Redo items name the steps they would undo and redo.
    void checkNumberLabelsAndItems() {
        EXPECT_EQ(noCaractere_->text().toStdString(), CharacterText(session_.state.CurrentCharacter).toStdString());
        EXPECT_EQ(noSprite_->text().toStdString(), QStringLiteral("Sprite Pattern # %1").arg(session_.state.CurrentSprite).toStdString());
        const bool canUndo = session_.CanUndo(), canRedo = session_.history.canRedo();
        EXPECT_EQ(undoItem_->isEnabled(), canUndo);
        EXPECT_EQ(undoItem_->text().toStdString(), canUndo ? "&Undo " + session_.UndoName() : "&Undo");
        EXPECT_EQ(redoItem_->isEnabled(), canRedo);
        EXPECT_EQ(redoItem_->text().toStdString(), canRedo ? "&Redo " + session_.history.redoName() : "&Redo");
    }

    void checkpoint() {
        ++checkpoints_;
        SCOPED_TRACE(where("checkpoint"));
        QApplication::processEvents();
        ExpectViewsMatchTables(window_);

        // The whole history undone, on a copy of the session: the starting
        // tables; redone as far as it was undone: the tables as they are.
        EditorSession copy = session_;
        copy.EndStep();
        const GraphicsSet now = copy.set;
        std::size_t undone = 0;
        while (copy.history.undo(copy.set)) ++undone;
        EXPECT_EQ(FirstDifference(copy.set, start_), "") << "undoing the " << undone << " steps did not give the starting tables";
        for (std::size_t i = 0; i < undone; ++i) copy.history.redo(copy.set);
        EXPECT_EQ(FirstDifference(copy.set, now), "") << "redoing the " << undone << " steps did not give the tables back";
    }

    std::string where(const char* what) const {
        return std::string(what) + " at event " + std::to_string(event_) + ", replay with TAVIK_STORM_SEED=" + std::to_string(seed_);
    }
    bool failed() {
        std::string log;
        for (const std::string& line : recent_) log += "  " + line + "\n";
        ADD_FAILURE() << "the storm failed at event " << event_ << " of seed " << seed_ << " (replay with TAVIK_STORM_SEED=" << seed_
                      << "); the last events:\n"
                      << log;
        releaseAll();
        return false;
    }

    struct ScreenCell {
        int column, row;
    };

    MainWindow& window_;
    EditorSession& session_;
    std::mt19937 random_;
    unsigned seed_;
    GraphicsSet start_;
    std::vector<QWidget*> surfaces_;  // ECRAN first
    std::vector<QPushButton*> buttons_;
    std::vector<QWidget*> pickers_;
    std::vector<MenuItem> menuItems_;
    std::vector<QLabel*> cursorLabels_;
    std::vector<QString> cursorTexts_;
    QLabel* noCaractere_ = nullptr;
    QLabel* noSprite_ = nullptr;
    QAction* undoItem_ = nullptr;
    QAction* redoItem_ = nullptr;
    QWidget* grabber_ = nullptr;  // the surface that took the first held button
    Qt::MouseButtons held_ = Qt::NoButton;
    long event_ = 0;
    long guardExpiry_ = 0;
    long checkpoints_ = 0;
    bool screenEvent_ = false;
    QString category_;
    QMap<QString, Tally> tallies_;
    std::optional<ScreenCell> inScreenMove_;
    std::optional<ScreenCell> labelCell_;  // the cell the cursor labels report
    std::deque<std::string> recent_;
};

}  // namespace

// Catches a view drifting from the tables after some sequence of edits, a
// label left behind, an undo that restores less than the step changed, the
// guard letting a stamp through, and a crash on any of these events.
TEST(EventStormGui, ViewsLabelsAndHistoryHoldThroughTheStorm) {
    const auto seed = unsigned(EnvNumber("TAVIK_STORM_SEED", kDefaultSeed));
    const long events = long(EnvNumber("TAVIK_STORM_EVENTS", kDefaultEvents));
    std::printf("event storm: seed %u, %ld events (TAVIK_STORM_SEED, TAVIK_STORM_EVENTS)\n", seed, events);
    std::fflush(stdout);

    // Nothing remembered before or after, on a screen that holds zoom 2.
    QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")).clear();
    SetAvailableAreaLookup([](const QWidget*) { return QRect(0, 0, 4000, 4000); });
    struct Restore {
        ~Restore() {
            QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")).clear();
            SetAvailableAreaLookup({});
            SetDialogZoom(1);
        }
    } restore;
    auto window = ShowMainWindow();
    WaitForMouseInput(*window);
    Click(*window, "cmd_show_sprite");
    ASSERT_TRUE(window->spritePanelShown());
    // Random tables, so that every flip, shift and paste shows.
    EditorSession& session = window->session();
    std::mt19937 random(seed ^ 0x5EEDu);
    auto fill = [&](auto& table) {
        for (auto& entry : table)
            for (Byte& b : entry) b = Byte(random());
    };
    fill(session.set.PatternTable);
    fill(session.set.ColorTable);
    fill(session.set.NameTable);
    fill(session.set.SpritePatternTable);
    for (Byte& b : session.set.SpriteColorTable) b = Byte(random());
    session.state.CurrentCharacter = int(random() % kCharacters);
    session.state.CurrentSprite = int(random() % kSprites);
    Click(*window, "cmd_Refresh");  // changes no table: the history stays empty
    ASSERT_FALSE(session.CanUndo());

    QuietPlatform quiet;
    ModalScript noModalWindow(std::vector<ModalScript::Step>{});  // none of these commands opens one; one that did would be closed and fail
    Storm storm(*window, seed);
    if (!storm.run(events)) return;
    EXPECT_EQ(storm.checkpoints(), events / kCheckEvery);
    storm.printTallies();
    storm.undoAndRedoEverything();
    EXPECT_TRUE(noModalWindow.finished());
}
