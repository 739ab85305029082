#include "GuiTestSupport.h"

#include <QMenu>
#include <QMenuBar>

using namespace tavik;
using namespace tavik::testing;

TEST(MainWindowGui, FirstActivationRefreshesEverything) {
    auto window = ShowMainWindow();
    ExpectViewsMatchTables(*window);
    EXPECT_EQ(LabelText(*window, "NOCARACTERE"), "32 (0x20)");
    EXPECT_EQ(window->windowTitle(), "TAVIK");
    EXPECT_FALSE(Child<QPushButton>(*window, "cmd_paste_car")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*window, "cmd_paste_pattern")->isEnabled());
}
