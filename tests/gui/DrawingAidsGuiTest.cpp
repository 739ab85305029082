// The drawing aids of the View menu at their edges: Ctrl+Click Picks with no
// button held and with a drag that leaves the screen, and Connect Strokes
// along a row and a column of the editors.

#include "ViewMenuTestSupport.h"

namespace tavik::testing {

namespace {

using DrawingAidsGui = ViewMenuGui;

// Mouse events sent as they are, with the keyboard modifiers held (QTest
// takes a press at (0, 0) for one at the centre, and moves carry no buttons).
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers, QPoint at) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// A window with Ctrl+Click Picks chosen, at zoom k, character 65 current, and
// on the screen character 200 at column 7, row 3, 150 at column 9, row 3,
// and at the cells a position outside the screen would be clamped to,
// characters that nothing may pick.
std::unique_ptr<MainWindow> PickingWindow(int k) {
    Remembered().clear();
    auto window = ShowMainWindow();
    Item(*window, "ctrlPique")->trigger();
    EXPECT_TRUE(window->ctrlClickPicks());
    window->setZoom(k);
    EditorSession& session = window->session();
    session.set.NameTable[7][3] = 200;
    session.set.NameTable[9][3] = 150;
    session.set.NameTable[31][3] = 99;
    session.set.NameTable[0][3] = 98;
    session.set.NameTable[7][23] = 97;
    session.set.NameTable[7][0] = 96;
    session.state.CurrentCharacter = 65;
    Click(*window, "cmd_Refresh");
    session.StartFreshHistory();
    WaitForMouseInput(*window);
    return window;
}

// Neither the tables nor the history changed, and the views show the tables.
void ExpectNoChange(MainWindow& window, const decltype(GraphicsSet::NameTable)& names) {
    const EditorSession& session = window.session();
    EXPECT_EQ(session.set.NameTable, names);
    EXPECT_FALSE(session.state.Modified);
    EXPECT_FALSE(session.CanUndo());
    ExpectViewsMatchTables(window);
}

}  // namespace

// Catches a pick made by a mere move of the mouse with Ctrl held: hovering
// over the screen with Ctrl down, as before a Ctrl+Click, changes nothing.
TEST_F(DrawingAidsGui, CtrlHeldWhileTheMouseMovesWithoutAButtonPicksNothing) {
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        auto window = PickingWindow(k);
        EditorSession& session = window->session();
        const auto names = session.set.NameTable;
        QWidget* screen = Child(*window, "ECRAN");
        for (QPoint cell : {QPoint(7, 3), QPoint(9, 3), QPoint(31, 3)})
            SendMouse(screen, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::ControlModifier,
                      k * (8 * cell + QPoint(3, 4)));
        EXPECT_EQ(session.state.CurrentCharacter, 65);
        ExpectNoChange(*window, names);
    }
}

// Catches a Ctrl-drag that picks the cell a position outside the screen is
// clamped to (the first or last column or row): outside, the drag picks
// nothing; back inside it picks again.
TEST_F(DrawingAidsGui, CtrlDragThatLeavesTheScreenPicksNothingOutsideIt) {
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        auto window = PickingWindow(k);
        EditorSession& session = window->session();
        const auto names = session.set.NameTable;
        QWidget* screen = Child(*window, "ECRAN");
        const auto drag = [&](QPoint surfacePixel) {
            SendMouse(screen, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier, k * surfacePixel);
        };
        const QPoint outside[] = {{8 * 32 + 20, 8 * 3 + 4}, {-6, 8 * 3 + 4}, {8 * 7 + 4, 8 * 24 + 9}, {8 * 7 + 4, -3}};
        SendMouse(screen, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier,
                  k * QPoint(8 * 7 + 2, 8 * 3 + 5));
        ASSERT_EQ(session.state.CurrentCharacter, 200);
        for (QPoint at : outside) {
            drag(at);
            EXPECT_EQ(session.state.CurrentCharacter, 200) << at.x() << "," << at.y();
        }
        drag({8 * 9 + 1, 8 * 3 + 1});
        EXPECT_EQ(session.state.CurrentCharacter, 150);
        for (QPoint at : outside) {
            drag(at);
            EXPECT_EQ(session.state.CurrentCharacter, 150) << at.x() << "," << at.y();
        }
        SendMouse(screen, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier,
                  k * outside[0]);
        ExpectNoChange(*window, names);
    }
}

// Catches a line whose columns and rows are swapped, or that leaves gaps
// along one direction: a drag from one end of a row (or column) to the other
// in a single move paints that whole row (or column) and nothing else, in
// the character and the sprite editor. The row and column are away from the
// diagonal and, in the sprite editor, in the other half, so that neither a
// swap nor a wrong quadrant leaves the picture unchanged.
TEST_F(DrawingAidsGui, ConnectStrokesPaintsAWholeRowAndAWholeColumn) {
    struct Case {
        const char* view;
        int cells;       // cells per side of the square editor
        int cellPixels;  // surface pixels per cell
        bool row;        // along a row, else along a column
        int line;        // the row's or column's number
    };
    const Case cases[] = {
        {"CARACTERE", 8, 10, true, 2},  {"CARACTERE", 8, 10, false, 5},
        {"SPRITE", 16, 8, true, 11},    {"SPRITE", 16, 8, false, 12},
        {"SPRITE", 16, 8, true, 3},     {"SPRITE", 16, 8, false, 6},
    };
    for (int k : {1, 2})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.view) + (c.row ? " row " : " column ") + std::to_string(c.line) + " at zoom " +
                         std::to_string(k));
            Remembered().clear();
            auto window = ShowMainWindow();
            Click(*window, "cmd_show_sprite");
            window->setZoom(k);
            Item(*window, "relierTraits")->trigger();
            ASSERT_TRUE(window->connectStrokes());
            EditorSession& session = window->session();
            QWidget* widget = Child(*window, c.view);
            const int across = c.line * c.cellPixels + c.cellPixels / 2, last = c.cells * c.cellPixels - 1;
            const QPoint from = c.row ? QPoint(0, across) : QPoint(across, 0);
            const QPoint to = c.row ? QPoint(last, across) : QPoint(across, last);
            SendMouse(widget, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, k * from);
            SendMouse(widget, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, k * to);
            SendMouse(widget, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, k * to);
            auto set = [&](int x, int y) {
                if (c.cells == 8) return (session.set.PatternTable[32][y] & BitMask[x]) != 0;
                return (session.set.SpritePatternTable[0][x < 8 ? y : 16 + y] & BitMask[x & 7]) != 0;
            };
            for (int y = 0; y < c.cells; ++y)
                for (int x = 0; x < c.cells; ++x)
                    EXPECT_EQ(set(x, y), (c.row ? y : x) == c.line) << "pixel " << x << "," << y;
            ExpectViewsMatchTables(*window);
            window->undo();  // one step
            for (int i = 0; i < c.cells; ++i) EXPECT_FALSE(c.row ? set(i, c.line) : set(c.line, i)) << i;
            EXPECT_FALSE(session.CanUndo());
        }
}

}  // namespace tavik::testing
