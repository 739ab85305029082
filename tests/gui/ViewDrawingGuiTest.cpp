// What the four view widgets paint, against the plain per-pixel drawing of
// the tables, with the sprite panel shown and hidden.

#include "../common/ReferenceViews.h"
#include "GuiTestSupport.h"

namespace tavik::testing {

// A fault in the row drawing, in the widget's painting of the image or of the
// outline (wrong place, colour, missing side, left behind after a pick) shows
// on screen.
TEST(ViewDrawingGui, WidgetsPaintThePerPixelDrawingOfRandomTables) {
    auto window = ShowMainWindow();
    std::mt19937 random(1224);
    for (bool panelShown : {false, true, false}) {
        Click(*window, panelShown ? "cmd_show_sprite" : "cmd_hide_sprite");
        ASSERT_EQ(window->spritePanelShown(), panelShown);
        for (int round = 0; round < 3; ++round) {
            EditorSession& session = window->session();
            session.set = RandomSet(random);
            session.state.CurrentSprite = int(random() % 64);
            Click(*window, "cmd_Refresh");
            // A pick moves the outline: the old one must go.
            const int n = int(random() % 256);
            Press(Child(*window, "PATTERN"), Qt::LeftButton, QPoint(16 * (n / 8) + 5, 16 * (n % 8) + 9));
            ASSERT_EQ(session.state.CurrentCharacter, n);
            QApplication::processEvents();
            const GraphicsSet& set = session.set;
            const std::string when = std::string(panelShown ? "panel shown" : "panel hidden") + ", round " + std::to_string(round);
            EXPECT_TRUE(Grab(*window, "ECRAN") == ToImage(ReferenceScreen(set))) << when;
            EXPECT_TRUE(Grab(*window, "PATTERN") == ToImage(ReferencePatternsSeen(set, n))) << when;
            EXPECT_TRUE(Grab(*window, "CARACTERE") == ToImage(ReferenceCharacterView(set, n))) << when;
            EXPECT_TRUE(Grab(*window, "SPRITE") == ToImage(ReferenceSprite(set, session.state.CurrentSprite))) << when;
        }
    }
}

}  // namespace tavik::testing
