#pragma once
// Shared by the tests of the View menu's choices: a fixture with nothing
// remembered before and after each test, on a screen that holds zoom 4, and
// the menu's items.

#include <QAction>
#include <QSettings>

#include "GuiTestSupport.h"

namespace tavik::testing {

inline QSettings Remembered() { return QSettings(QStringLiteral("TAVIK"), QStringLiteral("TAVIK")); }

class ViewMenuGui : public ::testing::Test {
protected:
    void SetUp() override {
        Remembered().clear();
        SetAvailableAreaLookup([](const QWidget*) { return QRect(0, 0, 8000, 8000); });
    }
    void TearDown() override {
        Remembered().clear();
        SetAvailableAreaLookup({});
        SetDialogZoom(1);
    }
};

inline QAction* Item(MainWindow& window, const char* name) { return Child<QAction>(window, name); }

// The zoom chosen in the View menu, as a user chooses it.
inline void ChooseZoom(MainWindow& window, int k) {
    Item(window, QStringLiteral("zoom%1").arg(k).toLatin1())->trigger();
    QApplication::processEvents();
    ASSERT_EQ(window.zoom(), k);
}

}  // namespace tavik::testing
