#pragma once
// Shared helpers for the GUI tests: a shown and activated main window, real
// mouse events on its controls, and the pixels of its views.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "editor/MainWindow.h"
#include "view/SurfaceWidget.h"
#include "view/Zoom.h"

namespace tavik::testing {

// A main window that has been shown and has had its first activation.
inline std::unique_ptr<MainWindow> ShowMainWindow(const QString& commandLine = QString()) {
    auto window = std::make_unique<MainWindow>(commandLine);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_FALSE(window->session().state.FirstActivation);
    return window;
}

// Something in every table for the exports, sprites 0..2 used.
inline void FillEveryTable(GraphicsSet& set) {
    for (int x = 0; x < kScreenColumns; ++x) set.NameTable[x][x % kScreenRows] = Byte(65 + x);
    for (int c = 0; c < 40; ++c) set.PatternTable[c].fill(Byte(c * 3));
    set.ColorTable[65].fill(0xF4);
    for (int s = 0; s < 3; ++s) set.SpritePatternTable[s].fill(Byte(0x11 * (s + 1)));
}

// Waits until Timer1 has re-armed screen placement.
inline void WaitForMouseInput(MainWindow& window) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.session().state.MouseInputReady; }, 2000));
}

template <typename T = QWidget>
T* Child(MainWindow& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// A control of a dialog (or any widget) by its object name.
template <typename T = QWidget>
T* Control(QWidget* dialog, const char* name) {
    T* control = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Chooses a menu item of the window by its object name.
inline void Trigger(MainWindow& window, const char* itemName) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(itemName));
    ASSERT_NE(action, nullptr) << itemName;
    action->trigger();
}

inline void Click(MainWindow& window, const char* buttonName) {
    QTest::mouseClick(Child<QPushButton>(window, buttonName), Qt::LeftButton);
}

// A press of one button at a surface pixel.
inline void Press(QWidget* widget, Qt::MouseButton button, QPoint at) {
    QTest::mousePress(widget, button, Qt::NoModifier, at);
}
inline void Release(QWidget* widget, Qt::MouseButton button, QPoint at) {
    QTest::mouseRelease(widget, button, Qt::NoModifier, at);
}
// A move with the given buttons held (QTest::mouseMove cannot carry buttons).
inline void Move(QWidget* widget, Qt::MouseButtons held, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline QString LabelText(MainWindow& window, const char* name) { return Child<QLabel>(window, name)->text(); }

// The visible image of a view as it is painted on screen.
inline QImage Grab(MainWindow& window, const char* surfaceName) {
    return Child<QWidget>(window, surfaceName)->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The pixels of a view as the window last put them on screen (the platform's
// copy of the window). Grab paints the widget anew; here a view whose widget
// was never told to repaint still shows its old picture.
inline QImage OnScreen(MainWindow& window, const char* surfaceName) {
    QWidget* view = Child<QWidget>(window, surfaceName);
    const QPoint at = view->mapTo(&window, QPoint(0, 0));
    return window.screen()->grabWindow(window.winId(), at.x(), at.y(), view->width(), view->height()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The session's view images and outlines, number labels and row swatches
// equal what a fresh RefreshAll would draw from the tables; returns that
// drawing. Nothing is painted, so that this is cheap enough to run often.
inline Views ExpectSessionViewsMatchTables(const EditorSession& session) {
    Views expected = session.ExpectedViews();
    const Views& actual = session.views;
    for (auto [name, a, e] : {std::tuple{"ECRAN", &actual.ecran, &expected.ecran}, {"PATTERN", &actual.pattern, &expected.pattern},
                              {"CARACTERE", &actual.caractere, &expected.caractere}, {"SPRITE", &actual.sprite, &expected.sprite}}) {
        EXPECT_TRUE(a->image == e->image) << name << " drifted from the tables";
        EXPECT_TRUE(a->outline == e->outline) << name << " shows an outline where a fresh drawing shows none, or misses one";
    }
    EXPECT_EQ(actual.swatch, expected.swatch);
    EXPECT_EQ(actual.noCaractere, expected.noCaractere);
    EXPECT_EQ(actual.noSprite, expected.noSprite);
    return expected;
}

// Each pixel a k x k square.
inline QImage Enlarged(const QImage& image, int k) {
    if (k == 1) return image;
    QImage result(image.size() * k, QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x) result.setPixel(x, y, image.pixel(x / k, y / k));
    return result;
}

// The session's views equal a fresh RefreshAll drawing of the tables, the
// widgets paint exactly those images with the outline over them (enlarged by
// the window's zoom), and the number labels and row swatches show what the
// tables give.
inline void ExpectViewsMatchTables(MainWindow& window) {
    const Views expected = ExpectSessionViewsMatchTables(window.session());
    const Views& actual = window.session().views;
    QApplication::processEvents();
    for (auto [name, surface] : {std::pair{"ECRAN", &actual.ecran}, {"PATTERN", &actual.pattern}, {"CARACTERE", &actual.caractere},
                                 {"SPRITE", &actual.sprite}}) {
        const QImage visible = Enlarged(ToImage(surface->visible()), ZoomOf(&window));
        EXPECT_TRUE(Grab(window, name) == visible) << name << " widget does not paint its visible surface";
        // The sprite view is off screen while the sprite panel is hidden.
        if (window.centralWidget()->rect().contains(Child<QWidget>(window, name)->geometry())) {
            EXPECT_TRUE(OnScreen(window, name) == visible) << name << " on screen is not its visible surface: the widget was not repainted";
        }
    }
    EXPECT_EQ(LabelText(window, "NOCARACTERE").toStdString(), expected.noCaractere);
    EXPECT_EQ(LabelText(window, "NOSPRITE").toStdString(), expected.noSprite);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Child<SwatchWidget>(window, QStringLiteral("COL%1").arg(i).toLatin1())->color(), QColor::fromRgb(expected.swatch[i]))
            << "swatch COL" << i;
}

// Answers the modal windows that appear, one step per window in order. Each
// step's answer runs with the window that appeared; the step count advances
// first, so a window opened from inside an answer goes to the next step. A
// modal window that appears once every step has run fails the test and is
// closed, so that a test never waits for ever.
class ModalScript {
public:
    using Step = std::function<void(QWidget* modal)>;

    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    bool finished() const { return next_ == steps_.size(); }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == last_) return;
        last_ = modal;
        if (next_ == steps_.size()) {
            ADD_FAILURE() << "unexpected modal window " << modal->objectName().toStdString() << " "
                          << modal->windowTitle().toStdString();
            modal->close();
            return;
        }
        // Run the step once this tick is over: a timer never fires again while
        // its own handler runs, and the step may open a nested modal window.
        Step step = steps_[next_++];
        QTimer::singleShot(0, &timer_, [this, step, modal = QPointer<QWidget>(modal)] {
            if (modal) step(modal);
            last_ = nullptr;
        });
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QWidget* last_ = nullptr;
    QTimer timer_;
};

// A step that expects a message box with this text and title and presses the button.
inline ModalScript::Step AnswerMessage(QString text, QMessageBox::StandardButton button,
                                       QString title = QStringLiteral("Warning")) {
    return [=](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            ADD_FAILURE() << "expected the message \"" << text.toStdString() << "\", got " << modal->objectName().toStdString();
            modal->close();
            return;
        }
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->windowTitle(), title);
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        if (QAbstractButton* pressed = box->button(button))
            pressed->click();
        else {
            ADD_FAILURE() << "the message box has not the expected button";
            box->close();
        }
    };
}

// A step that expects the dialog of that objectName and runs the answer on it.
inline ModalScript::Step AnswerDialog(const char* name, std::function<void(QWidget* dialog)> answer) {
    return [=](QWidget* modal) {
        if (modal->objectName() != QLatin1String(name)) {
            ADD_FAILURE() << "expected the dialog " << name << ", got " << modal->objectName().toStdString() << " "
                          << modal->windowTitle().toStdString();
            modal->close();
            return;
        }
        answer(modal);
    };
}

// Mouse clicks on the item of a list widget shown with that text.
inline QListWidgetItem* ListItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    EXPECT_EQ(items.size(), 1) << text.toStdString();
    return items.isEmpty() ? nullptr : items.front();
}
inline void ClickItem(QListWidget* list, const QString& text) {
    if (QListWidgetItem* item = ListItem(list, text))
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}
// What the window system delivers for a double click: press, release, double click, release.
inline void DoubleClickItem(QListWidget* list, const QString& text) {
    QListWidgetItem* item = ListItem(list, text);
    if (!item) return;
    QPointer<QWidget> viewport = list->viewport();
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    if (viewport && viewport->isVisible()) QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace tavik::testing
