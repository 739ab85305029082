#pragma once
// Shared helpers for the GUI tests: a shown and activated main window, real
// mouse events on its controls, and the pixels of its views.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "editor/MainWindow.h"
#include "view/SurfaceWidget.h"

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

// The visible surfaces equal what a fresh RefreshAll would draw from the
// tables, and the widgets paint exactly those surfaces.
inline void ExpectViewsMatchTables(MainWindow& window, bool ignoreOutline = false) {
    const Views expected = window.session().ExpectedViews();
    const Views& actual = window.session().views;
    EXPECT_TRUE(actual.ecran.visible == expected.ecran.visible) << "ECRAN drifted from the tables";
    EXPECT_TRUE(actual.caractere.visible == expected.caractere.visible) << "CARACTERE drifted from the tables";
    EXPECT_TRUE(actual.sprite.visible == expected.sprite.visible) << "SPRITE drifted from the tables";
    if (ignoreOutline)
        EXPECT_TRUE(actual.pattern.buffer == expected.pattern.buffer) << "PATTERN drifted from the tables";
    else
        EXPECT_TRUE(actual.pattern.visible == expected.pattern.visible) << "PATTERN drifted from the tables";
    EXPECT_EQ(actual.swatch, expected.swatch);
    EXPECT_EQ(actual.noCaractere, expected.noCaractere);
    QApplication::processEvents();
    for (auto [name, surface] : {std::pair{"ECRAN", &actual.ecran}, {"PATTERN", &actual.pattern}, {"CARACTERE", &actual.caractere},
                                 {"SPRITE", &actual.sprite}})
        EXPECT_TRUE(Grab(window, name) == ToImage(surface->visible)) << name << " widget does not paint its visible surface";
}

// Answers the next modal dialog or message box with the given action, run from a timer.
inline void WhenModalAppears(std::function<void(QWidget* modal)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

}  // namespace tavik::testing
