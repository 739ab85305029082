// The zoom of the whole window (View menu, --zoom), the mouse through the
// zoom, dialogs at the zoom, the drawing aids and what is remembered.

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <set>

#include "../common/ReferenceViews.h"
#include "GuiTestSupport.h"
#include "ViewMenuTestSupport.h"
#include "editor/StrokeLine.h"
#include "editor/ZoomOption.h"
#include "about/AboutBox.h"
#include "cartridge/CartridgeDialog.h"
#include "export/ExportDialogs.h"
#include "fonts/FcvDialogs.h"
#include "view/MessageBoxes.h"
#include "view/Render.h"
#include "view/Zoom.h"

namespace tavik::testing {

namespace {

// Every test starts with nothing remembered, on a screen that holds zoom 4.
using ZoomGui = ViewMenuGui;

QImage WindowPicture(MainWindow& window) {
    QApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect InWindow(MainWindow& window, QWidget* widget) { return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()); }

// A press sent as it is: QTest takes a press at (0, 0) for one at the widget's centre.
void PressAt(QWidget* widget, Qt::MouseButton button, QPoint at) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), widget->mapToGlobal(QPointF(at)), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The session's views match the tables, and every view widget shows its
// visible surface enlarged k times, when grabbed and as last put on screen.
void ExpectViewsShownAtZoom(MainWindow& window, int k) {
    ExpectSessionViewsMatchTables(window.session());
    QApplication::processEvents();
    const Views& views = window.session().views;
    for (auto [name, surface] : {std::pair{"ECRAN", &views.ecran}, {"PATTERN", &views.pattern}, {"CARACTERE", &views.caractere},
                                 {"SPRITE", &views.sprite}}) {
        const QImage expected = Enlarged(ToImage(surface->visible()), k);
        EXPECT_TRUE(Grab(window, name) == expected) << name << " at zoom " << k;
        if (window.centralWidget()->rect().contains(Child(window, name)->geometry())) {
            EXPECT_TRUE(OnScreen(window, name) == expected) << name << " on screen at zoom " << k;
        }
    }
}

const char* const kPictures[] = {"ECRAN", "PATTERN", "CARACTERE", "SPRITE", "COLOR", "COL0", "COL1", "COL6", "COL7",
                                 "COL14", "COL15", "COL16", "COL17"};

}  // namespace

// A menu item missing, misnamed, without its keys or in the wrong place, or a
// View menu that holds mouse input off, goes red.
TEST_F(ZoomGui, ViewMenuComesAfterEditWithItsItemsAndKeys) {
    auto window = ShowMainWindow();
    QMenu* view = window->findChild<QMenu*>("Affichage");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title(), "&View");
    EXPECT_EQ(window->menuBar()->actions().indexOf(view->menuAction()), 2);
    QStringList order;
    for (QAction* action : view->actions())
        if (!action->isSeparator()) order << action->objectName() + " " + action->text() + " " + action->shortcuts().value(0).toString();
    EXPECT_EQ(order, QStringList({"zoom1 Zoom &1x ", "zoom2 Zoom &2x ", "zoom3 Zoom &3x ", "zoom4 Zoom &4x ", "zoomIn Zoom &In Ctrl++",
                                  "zoomOut Zoom &Out Ctrl+-", "zoomActual &Actual Size Ctrl+0", "relierTraits &Connect Strokes ",
                                  "ctrlPique Ctrl+Click &Picks ", "grille &Grid ", "dialoguesSysteme Use the System's File Dialogs "}));
    EXPECT_EQ(Item(*window, "zoomIn")->shortcuts().value(1).toString(), "Ctrl+=");
    for (const char* name : {"zoom1", "zoom2", "zoom3", "zoom4", "relierTraits", "ctrlPique", "grille", "dialoguesSysteme"})
        EXPECT_TRUE(Item(*window, name)->isCheckable()) << name;
    EXPECT_TRUE(Item(*window, "zoom1")->actionGroup()->isExclusive());
    for (const char* name : {"relierTraits", "ctrlPique", "grille", "dialoguesSysteme"})
        EXPECT_FALSE(Item(*window, name)->isChecked()) << name;

    // Opening the menu leaves the guard alone.
    WaitForMouseInput(*window);
    emit view->aboutToShow();
    EXPECT_TRUE(window->session().state.MouseInputReady);
    EXPECT_TRUE(window->timer1()->isActive());

    // In and Out stop at the ends; Ctrl+0 goes back to 1x.
    EXPECT_FALSE(Item(*window, "zoomOut")->isEnabled());
    for (int k = 2; k <= 4; ++k) {
        Item(*window, "zoomIn")->trigger();
        EXPECT_EQ(window->zoom(), k);
        EXPECT_TRUE(Item(*window, QStringLiteral("zoom%1").arg(k).toLatin1())->isChecked());
    }
    EXPECT_FALSE(Item(*window, "zoomIn")->isEnabled());
    Item(*window, "zoomOut")->trigger();
    EXPECT_EQ(window->zoom(), 3);
    QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(window->zoom(), 1);
}

// A zoom whose window the screen cannot hold must not be offered: on a
// 1920 x 1080 area 2x fits and 3x does not; with the sprite panel 2x no longer
// fits in width only when the area is narrower.
TEST_F(ZoomGui, ZoomsThatDoNotFitTheScreenAreDisabled) {
    auto window = ShowMainWindow();
    SetAvailableAreaLookup([](const QWidget*) { return QRect(0, 0, 1920, 1080); });
    emit window->findChild<QMenu*>("Affichage")->aboutToShow();
    EXPECT_TRUE(Item(*window, "zoom2")->isEnabled());
    EXPECT_FALSE(Item(*window, "zoom3")->isEnabled());
    EXPECT_FALSE(Item(*window, "zoom4")->isEnabled());
    EXPECT_TRUE(Item(*window, "zoomIn")->isEnabled());
    ChooseZoom(*window, 2);
    EXPECT_FALSE(Item(*window, "zoomIn")->isEnabled());
    // 2 x 760 = 1520 does not fit 1400: showing the panel takes 2x away.
    ChooseZoom(*window, 1);
    SetAvailableAreaLookup([](const QWidget*) { return QRect(0, 0, 1400, 1080); });
    emit window->findChild<QMenu*>("Affichage")->aboutToShow();
    EXPECT_TRUE(Item(*window, "zoom2")->isEnabled());
    Click(*window, "cmd_show_sprite");
    EXPECT_FALSE(Item(*window, "zoom2")->isEnabled());
    // The forced zoom of the command line still applies.
    window->setZoom(3);
    EXPECT_EQ(window->centralWidget()->size(), QSize(3 * 760, 3 * 412));
}

// Showing the sprite panel at a zoom the wider window no longer fits
// (4 x 760 = 3040 on a 2600-pixel screen) lowers the zoom to the largest that
// fits, without remembering it; hiding the panel gives the zoom back. A zoom
// chosen while the panel is shown stands.
TEST_F(ZoomGui, SpritePanelLowersAZoomThatNoLongerFits) {
    SetAvailableAreaLookup([](const QWidget*) { return QRect(0, 0, 2600, 2000); });
    auto window = ShowMainWindow();
    ChooseZoom(*window, 4);
    Click(*window, "cmd_show_sprite");
    QApplication::processEvents();
    EXPECT_TRUE(window->spritePanelShown());
    EXPECT_EQ(window->zoom(), 3);
    EXPECT_EQ(window->centralWidget()->size(), QSize(3 * 760, 3 * 412));
    EXPECT_LE(window->frameGeometry().width(), 2600);
    EXPECT_TRUE(Item(*window, "zoom3")->isChecked());
    EXPECT_FALSE(Item(*window, "zoom4")->isEnabled());
    EXPECT_FALSE(Item(*window, "zoomIn")->isEnabled());
    EXPECT_EQ(Remembered().value("View/zoom").toInt(), 4);

    Click(*window, "cmd_hide_sprite");
    EXPECT_EQ(window->zoom(), 4);
    EXPECT_EQ(window->centralWidget()->size(), QSize(4 * 526, 4 * 412));
    EXPECT_TRUE(Item(*window, "zoom4")->isEnabled());

    // 2x chosen with the panel shown is kept when the panel goes.
    Click(*window, "cmd_show_sprite");
    ChooseZoom(*window, 2);
    Click(*window, "cmd_hide_sprite");
    EXPECT_EQ(window->zoom(), 2);
    EXPECT_EQ(Remembered().value("View/zoom").toInt(), 2);
    // A zoom that still fits with the panel stays as it is.
    Click(*window, "cmd_show_sprite");
    EXPECT_EQ(window->zoom(), 2);
}

// For every zoom the four views, the colour bar and the swatches show the
// zoom-1 picture with each pixel a k x k square, every control sits at k
// times its place and size, fonts are k times as large; back at 1x the
// window is pixel for pixel what it was.
TEST_F(ZoomGui, EveryZoomShowsTheZoom1PictureEnlarged) {
    auto window = ShowMainWindow();
    Click(*window, "cmd_show_sprite");
    std::mt19937 random(1919);
    window->session().set = RandomSet(random);
    window->session().state.CurrentSprite = 5;
    Click(*window, "cmd_Refresh");
    Press(Child(*window, "PATTERN"), Qt::LeftButton, QPoint(16 * 9 + 3, 16 * 2 + 3));  // the outline on character 74
    ASSERT_EQ(window->session().state.CurrentCharacter, 74);
    const QImage zoom1 = WindowPicture(*window);
    std::map<QWidget*, QRect> geometry;
    std::map<QWidget*, int> fontPixels;
    for (QWidget* child : window->centralWidget()->findChildren<QWidget*>()) {
        geometry[child] = child->geometry();
        fontPixels[child] = child->font().pixelSize();
    }
    std::map<std::string, QImage> pictures;
    for (const char* name : kPictures) pictures[name] = zoom1.copy(InWindow(*window, Child(*window, name)));
    const int menuFont = window->menuBar()->font().pixelSize();
    const int popupFont = window->findChild<QMenu*>("Affichage")->font().pixelSize();
    ASSERT_EQ(menuFont, 13);
    std::map<QMenu*, QSize> menuSize;
    for (QAction* item : window->menuBar()->actions())
        if (QMenu* menu = item->menu()) menuSize[menu] = menu->sizeHint();
    ASSERT_GE(menuSize.size(), 4u);
    std::map<QAction*, QRect> barItems;
    for (QAction* item : window->menuBar()->actions()) barItems[item] = window->menuBar()->actionGeometry(item);
    const int barHeight = window->menuBar()->sizeHint().height();

    for (int k : {2, 3, 4, 1}) {
        ChooseZoom(*window, k);
        EXPECT_EQ(window->centralWidget()->size(), QSize(760 * k, 412 * k)) << k;
        EXPECT_EQ(window->menuBar()->font().pixelSize(), menuFont * k);
        EXPECT_EQ(window->findChild<QMenu*>("Affichage")->font().pixelSize(), popupFont * k);
        // The bar's items, their spacing and margins grow with the font.
        EXPECT_EQ(window->menuBar()->sizeHint().height(), barHeight * k) << k;
        for (auto [item, zoom1Geometry] : barItems)
            EXPECT_EQ(window->menuBar()->actionGeometry(item), QRect(zoom1Geometry.topLeft() * k, zoom1Geometry.size() * k))
                << item->text().toStdString() << " at " << k;
        // k times the 1x size: narrower, the style elides the widest item. A
        // menu taller than the screen (800 px here) takes a second column.
        for (auto [menu, zoom1Size] : menuSize) {
            if (zoom1Size.height() * k <= menu->screen()->geometry().height()) {
                EXPECT_EQ(menu->sizeHint(), zoom1Size * k) << menu->title().toStdString() << " at " << k;
            }
        }
        for (auto [child, zoom1Geometry] : geometry) {
            EXPECT_EQ(child->geometry(), QRect(zoom1Geometry.topLeft() * k, zoom1Geometry.size() * k)) << child->objectName().toStdString();
            EXPECT_EQ(child->font().pixelSize(), fontPixels[child] * k) << child->objectName().toStdString();
        }
        const QImage zoomed = WindowPicture(*window);
        for (const char* name : kPictures)
            EXPECT_TRUE(zoomed.copy(InWindow(*window, Child(*window, name))) == Enlarged(pictures[name], k)) << name << " at zoom " << k;
    }
    EXPECT_TRUE(WindowPicture(*window) == zoom1) << "1x after the other zooms is not the window as it was";
}

// A click anywhere in the k x k square of a surface pixel acts on that pixel,
// on the three editors, the pattern table and the colour bar: a mapping that
// rounds, or forgets the zoom, acts on a neighbour at one corner.
TEST_F(ZoomGui, ClickAtEachCornerOfAPixelSquareActsOnThatPixel) {
    auto window = ShowMainWindow();
    Click(*window, "cmd_show_sprite");
    EditorSession& session = window->session();
    session.state.CurrentCharacter = 65;
    WaitForMouseInput(*window);
    struct View {
        const char* name;
        QPoint pixel;  // the last surface pixel of a cell, where rounding shows
        std::function<bool()> onlyThatCell;
    };
    const View views[] = {
        {"CARACTERE", {39, 59},
         [&] {
             CharacterRows expected{};
             expected[5] = BitMask[3];
             return session.set.PatternTable[65] == expected;
         }},
        {"SPRITE", {8 * 5 + 7, 8 * 9 + 7},
         [&] {
             SpritePattern expected{};
             expected[9] = BitMask[5];
             return session.set.SpritePatternTable[0] == expected;
         }},
        {"PATTERN", {16 * 5 + 15, 16 * 3 + 15}, [&] { return session.state.CurrentCharacter == 8 * 5 + 3; }},
        {"COLOR", {11, 10 * 6 + 9}, [&] { return session.set.ColorTable[65][0] == 0x61; }},  // foreground 6 on row 0
        {"ECRAN", {8 * 4 + 7, 8 * 6 + 7},
         [&] {
             for (int c = 0; c < kScreenColumns; ++c)
                 for (int r = 0; r < kScreenRows; ++r)
                     if (session.set.NameTable[c][r] != ((c == 4 && r == 6) ? 65 : 32)) return false;
             return true;
         }},
    };
    for (int k = 1; k <= 4; ++k) {
        ChooseZoom(*window, k);
        for (const View& view : views)
            for (QPoint corner : {QPoint(0, 0), QPoint(k - 1, 0), QPoint(0, k - 1), QPoint(k - 1, k - 1)}) {
                session.state.CurrentCharacter = 65;
                session.set.ColorTable[65][0] = 0x41;
                session.set.PatternTable[65] = {};
                session.set.SpritePatternTable[0] = {};
                for (auto& column : session.set.NameTable) column.fill(32);
                session.RefreshAll();  // the swatches show the row colours again
                QWidget* widget = Child(*window, view.name);
                const QPoint at = view.pixel * k + corner;
                Press(widget, Qt::LeftButton, at);
                Release(widget, Qt::LeftButton, at);
                EXPECT_TRUE(view.onlyThatCell()) << view.name << " zoom " << k << " corner " << corner.x() << "," << corner.y();
            }
    }
    Item(*window, "zoom1")->trigger();
}

// The same drag at 3x, on any pixel of each square, paints what it paints at 1x,
// beyond the edges too.
TEST_F(ZoomGui, DragAtZoom3PaintsWhatTheSameDragPaintsAtZoom1) {
    const std::vector<QPoint> path = {{3, 4}, {15, 4}, {27, 22}, {-6, 40}, {44, 95}, {79, 79}, {100, 300}, {61, 13}, {0, 127}};
    auto drag = [&](int k) {
        auto window = ShowMainWindow();
        Click(*window, "cmd_show_sprite");
        window->setZoom(k);
        WaitForMouseInput(*window);
        const QPoint offset = k == 1 ? QPoint(0, 0) : QPoint(2, 1);
        for (const char* name : {"CARACTERE", "SPRITE", "ECRAN"}) {
            QWidget* widget = Child(*window, name);
            Press(widget, Qt::LeftButton, path[0] * k + offset);
            for (QPoint p : path) Move(widget, Qt::LeftButton, p * k + offset);
            Release(widget, Qt::LeftButton, path.back() * k + offset);
        }
        ExpectViewsShownAtZoom(*window, k);  // each step repainted what it changed, enlarged
        return window->session().set;
    };
    const GraphicsSet zoom1 = drag(1), zoom3 = drag(3);
    EXPECT_EQ(zoom3.PatternTable, zoom1.PatternTable);
    EXPECT_EQ(zoom3.SpritePatternTable, zoom1.SpritePatternTable);
    EXPECT_EQ(zoom3.NameTable, zoom1.NameTable);
    EXPECT_NE(zoom1.PatternTable[32], CharacterRows{});
}

// Connect Strokes fills the line between two reported positions, as one undo
// step; off, a two-point drag paints only its ends.
TEST_F(ZoomGui, ConnectStrokesPaintsTheWholeDiagonal) {
    struct Case {
        const char* view;
        int cells;      // cells per side of the square editor
        int cellPixels; // surface pixels per cell
    };
    for (int k : {1, 3})
        for (bool connect : {false, true})
            for (const Case& c : {Case{"CARACTERE", 8, 10}, Case{"SPRITE", 16, 8}}) {
                Remembered().clear();
                auto window = ShowMainWindow();
                Click(*window, "cmd_show_sprite");
                window->setZoom(k);
                if (connect) Item(*window, "relierTraits")->trigger();
                ASSERT_EQ(window->connectStrokes(), connect);
                EditorSession& session = window->session();
                QWidget* widget = Child(*window, c.view);
                const int far = k * (c.cells * c.cellPixels) - 1;
                PressAt(widget, Qt::LeftButton, {0, 0});
                Move(widget, Qt::LeftButton, {far, far});
                Release(widget, Qt::LeftButton, {far, far});
                auto set = [&](int x, int y) {
                    if (c.cells == 8) return (session.set.PatternTable[32][y] & BitMask[x]) != 0;
                    return (session.set.SpritePatternTable[0][x < 8 ? y : 16 + y] & BitMask[x & 7]) != 0;
                };
                for (int y = 0; y < c.cells; ++y)
                    for (int x = 0; x < c.cells; ++x) {
                        const bool expected = x == y && (connect || x == 0 || x == c.cells - 1);
                        EXPECT_EQ(set(x, y), expected) << c.view << " zoom " << k << (connect ? " connected" : "") << " pixel " << x << "," << y;
                    }
                window->undo();  // one step
                EXPECT_FALSE(set(0, 0));
                EXPECT_FALSE(set(1, 1));
                EXPECT_FALSE(session.CanUndo());
            }
}

// On the screen the line obeys what the screen ignores: a move outside the
// screen breaks it, so the cells before and after are not joined.
TEST_F(ZoomGui, ConnectStrokesOnTheScreenBreaksAtAnIgnoredMove) {
    auto window = ShowMainWindow();
    Item(*window, "relierTraits")->trigger();
    WaitForMouseInput(*window);
    EditorSession& session = window->session();
    session.state.CurrentCharacter = 65;
    QWidget* screen = Child(*window, "ECRAN");
    Press(screen, Qt::LeftButton, {4, 4});
    Move(screen, Qt::LeftButton, {8 * 10 + 4, 4});  // joined: cells 0..10 of row 0
    Move(screen, Qt::LeftButton, {300, 4});         // ignored: the line breaks
    Move(screen, Qt::LeftButton, {8 * 20 + 4, 8 * 5});
    Release(screen, Qt::LeftButton, {8 * 20 + 4, 8 * 5});
    std::set<std::pair<int, int>> stamped;
    for (int c = 0; c < kScreenColumns; ++c)
        for (int r = 0; r < kScreenRows; ++r)
            if (session.set.NameTable[c][r] == 65) stamped.insert({c, r});
    std::set<std::pair<int, int>> expected = {{20, 5}};
    for (int c = 0; c <= 10; ++c) expected.insert({c, 0});
    EXPECT_EQ(stamped, expected);
}

// Ctrl+Click Picks: the screen's character becomes current as a pick on the
// pattern table makes it (no table change, no step, no guard); off, it stamps.
TEST_F(ZoomGui, CtrlClickOnTheScreenPicksWhenChosen) {
    for (bool picks : {true, false}) {
        Remembered().clear();
        auto window = ShowMainWindow();
        if (picks) Item(*window, "ctrlPique")->trigger();
        EditorSession& session = window->session();
        session.set.NameTable[7][3] = 200;
        session.state.CurrentCharacter = 65;
        Click(*window, "cmd_Refresh");
        window->session().StartFreshHistory();
        WaitForMouseInput(*window);
        const auto names = session.set.NameTable;
        QTest::mousePress(Child(*window, "ECRAN"), Qt::LeftButton, Qt::ControlModifier, QPoint(8 * 7 + 2, 8 * 3 + 5));
        QTest::mouseRelease(Child(*window, "ECRAN"), Qt::LeftButton, Qt::ControlModifier, QPoint(8 * 7 + 2, 8 * 3 + 5));
        if (picks) {
            EXPECT_EQ(session.state.CurrentCharacter, 200);
            EXPECT_EQ(session.set.NameTable, names);
            EXPECT_FALSE(session.state.Modified);
            EXPECT_FALSE(session.CanUndo());
            EXPECT_EQ(LabelText(*window, "NOCARACTERE").toStdString(), session.ExpectedViews().noCaractere);
            ExpectViewsMatchTables(*window);
        } else {
            EXPECT_EQ(session.state.CurrentCharacter, 65);
            EXPECT_EQ(session.set.NameTable[7][3], 65);
        }
    }
}

// Changing the zoom is no document change: Modified, the undo history, the
// sprite panel, the current character and the window's top-left corner stay.
TEST_F(ZoomGui, ZoomKeepsTheDocumentAndItsHistory) {
    auto window = ShowMainWindow();
    Click(*window, "cmd_show_sprite");
    Press(Child(*window, "PATTERN"), Qt::LeftButton, QPoint(16 * 2 + 1, 16 * 3 + 1));
    Press(Child(*window, "CARACTERE"), Qt::LeftButton, QPoint(15, 25));
    Release(Child(*window, "CARACTERE"), Qt::LeftButton, QPoint(15, 25));
    EditorSession& session = window->session();
    ASSERT_TRUE(session.state.Modified);
    const QPoint topLeft = window->pos();
    ChooseZoom(*window, 3);
    EXPECT_TRUE(session.state.Modified);
    EXPECT_TRUE(window->spritePanelShown());
    EXPECT_EQ(session.state.CurrentCharacter, 19);
    EXPECT_EQ(window->pos(), topLeft);
    ExpectViewsShownAtZoom(*window, 3);
    Item(*window, "Annuler")->trigger();
    EXPECT_EQ(session.set.PatternTable[19][2], 0);
    Item(*window, "Retablir")->trigger();
    EXPECT_EQ(session.set.PatternTable[19][2], BitMask[1]);
    ExpectViewsShownAtZoom(*window, 3);  // the repaint of what changed, enlarged
    ChooseZoom(*window, 1);
    ExpectViewsMatchTables(*window);
}

// Dialogs, those of the program and any added later, are built at zoom 1 and
// shown at the window's zoom; a dialog left at 1x would go red.
TEST_F(ZoomGui, DialogsScaleWithTheWindow) {
    auto window = ShowMainWindow();
    ChooseZoom(*window, 2);
    ModalScript script({AnswerDialog("frmAbout",
                                     [](QWidget* about) {
                                         EXPECT_EQ(about->size(), QSize(2 * 382, 2 * 237));
                                         EXPECT_EQ(about->findChild<QWidget*>("cmdOK")->geometry(), QRect(2 * 283, 2 * 175, 2 * 84, 2 * 23));
                                         EXPECT_EQ(about->findChild<QWidget*>("lblTitle")->font().pixelSize(), 2 * 24);
                                         EXPECT_EQ(about->findChild<QWidget*>("lblVersion")->font().pixelSize(), 2 * 13);
                                         about->close();
                                     }),
                        [](QWidget* box) {
                            EXPECT_EQ(box->font().pixelSize(), 2 * 13);
                            qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
                        }});
    Item(*window, "Apropos")->trigger();
    ShowWarning(window.get(), QStringLiteral("A message"));
    EXPECT_TRUE(script.finished());

    // Every named control of each dialog at twice its zoom-1 place, size and
    // font (a font that takes its size from its parent included), pictures too.
    const std::vector<std::function<std::unique_ptr<QDialog>()>> dialogs = {
        [&] { return std::make_unique<Export2CDialog>(window->sharedPaths(), window.get()); },
        [&] { return std::make_unique<AboutBox>(window.get()); },
        [&] { return std::make_unique<OpenFcvFileDialog>(std::string(), window.get()); },
        [&] { return std::make_unique<CartridgeDialog>(window.get()); },
    };
    for (const auto& make : dialogs) {
        struct Seen {
            QRect geometry;
            int font;
            QSize picture;
        };
        std::map<QString, Seen> zoom1;
        SetDialogZoom(1);
        {
            auto dialog = make();
            dialog->show();
            for (QWidget* child : dialog->findChildren<QWidget*>())
                if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_"))
                    zoom1[child->objectName()] = {child->geometry(), child->font().pixelSize(),
                                                  qobject_cast<QLabel*>(child) ? qobject_cast<QLabel*>(child)->pixmap().size() : QSize()};
        }
        SetDialogZoom(2);
        auto dialog = make();
        const QSize size1 = dialog->size();
        dialog->show();
        EXPECT_EQ(dialog->size(), size1 * 2) << dialog->objectName().toStdString();
        for (const auto& [name, seen] : zoom1) {
            QWidget* child = dialog->findChild<QWidget*>(name);
            ASSERT_NE(child, nullptr);
            const std::string what = dialog->objectName().toStdString() + " " + name.toStdString();
            EXPECT_EQ(child->geometry(), QRect(seen.geometry.topLeft() * 2, seen.geometry.size() * 2)) << what;
            EXPECT_EQ(child->font().pixelSize(), seen.font * 2) << what;
            if (auto* label = qobject_cast<QLabel*>(child)) {
                EXPECT_EQ(label->pixmap().size(), seen.picture * 2) << what;
            }
        }
    }
    EXPECT_GT(DialogZoom(), 1);

    // A dialog this code has never seen.
    QDialog later(window.get());
    later.setFixedSize(200, 100);
    auto* button = new QPushButton(QStringLiteral("OK"), &later);
    button->setGeometry(10, 60, 80, 25);
    later.show();
    EXPECT_EQ(later.size(), QSize(400, 200));
    EXPECT_EQ(button->geometry(), QRect(20, 120, 160, 50));
    EXPECT_EQ(button->font().pixelSize(), 26);
    later.close();
}

// Only a choice in the View menu is remembered, and a new window starts with
// it; nothing is written at start, at exit, or by a forced zoom.
TEST_F(ZoomGui, OnlyViewMenuChoicesAreRemembered) {
    {
        auto window = ShowMainWindow();
        window->setZoom(3);  // as --zoom 3 does
        window->close();
    }
    EXPECT_TRUE(Remembered().allKeys().isEmpty());
    {
        auto window = ShowMainWindow();
        EXPECT_EQ(window->zoom(), 1);
        ChooseZoom(*window, 2);
        Item(*window, "grille")->trigger();
        Item(*window, "ctrlPique")->trigger();
    }
    auto window = ShowMainWindow();
    EXPECT_EQ(window->zoom(), 2);
    EXPECT_TRUE(Item(*window, "zoom2")->isChecked());
    EXPECT_TRUE(window->gridShown());
    EXPECT_TRUE(window->ctrlClickPicks());
    EXPECT_FALSE(window->connectStrokes());
    EXPECT_EQ(window->centralWidget()->size(), QSize(2 * 526, 2 * 412));
    // A remembered zoom the screen can no longer hold falls back to one it can.
    SetAvailableAreaLookup([](const QWidget*) { return QRect(0, 0, 1024, 768); });
    auto small = ShowMainWindow();
    EXPECT_EQ(small->zoom(), 1);
}

// The grid shows on the visible screen, character and sprite views at 2x and
// above only, in a colour of no view, and never reaches the images behind them.
TEST_F(ZoomGui, GridLinesAreOnTheVisibleViewsOnly) {
    auto window = ShowMainWindow();
    Click(*window, "cmd_show_sprite");
    Item(*window, "grille")->trigger();
    auto gridPixels = [&](const char* name) {
        const QImage picture = Grab(*window, name);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) count += picture.pixel(x, y) == kGridColor;
        return count;
    };
    for (const char* name : {"ECRAN", "CARACTERE", "SPRITE", "PATTERN"}) EXPECT_EQ(gridPixels(name), 0) << name << " at 1x";
    ChooseZoom(*window, 2);
    // One device pixel per line: 31 + 23 lines on the screen, 7 + 7 and 15 + 15 on the editors.
    EXPECT_EQ(gridPixels("ECRAN"), 31 * 384 + 23 * 512 - 31 * 23);
    EXPECT_EQ(gridPixels("CARACTERE"), 2 * 7 * 160 - 7 * 7);
    EXPECT_EQ(gridPixels("SPRITE"), 2 * 15 * 256 - 15 * 15);
    EXPECT_EQ(gridPixels("PATTERN"), 0);
    EXPECT_EQ(Grab(*window, "ECRAN").pixel(16, 5), kGridColor);  // between cells 0 and 1
    ExpectSessionViewsMatchTables(window->session());               // the images hold no grid
    Item(*window, "grille")->trigger();
    EXPECT_EQ(gridPixels("ECRAN"), 0);
}

// The --zoom option anywhere on the command line, and the text left for the
// command-line file rule.
TEST(ZoomOptionGui, TakesZoomOutOfTheArguments) {
    const struct {
        QStringList arguments;
        int zoom;
        QString rest;
        bool bad;
    } kCases[] = {
        {{"--zoom", "2", "art.dat"}, 2, "art.dat", false},
        {{"art.dat", "--zoom=4"}, 4, "art.dat", false},
        {{"my", "--zoom", "3", "art.dat"}, 3, "my art.dat", false},
        {{"art.dat"}, 0, "art.dat", false},
        {{"--zoom", "0"}, 0, "", true},
        {{"--zoom", "5"}, 0, "", true},
        {{"--zoom", "x"}, 0, "", true},
        {{"--zoom=22"}, 0, "", true},
        {{"--zoom="}, 0, "", true},
        {{"art.dat", "--zoom"}, 0, "", true},
    };
    for (const auto& c : kCases) {
        const ZoomOption option = TakeZoomOption(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(!option.error.isEmpty(), c.bad) << what;
        EXPECT_FALSE(option.error.contains('\n')) << what;
        if (c.bad) continue;
        EXPECT_EQ(option.zoom, c.zoom) << what;
        EXPECT_EQ(option.rest.join(' '), c.rest) << what;
    }
}

// The options the editor does not know, before Qt has taken its own (one
// dash) and on what it left; a file's text is never one.
TEST(ZoomOptionGui, NamesTheFirstUnknownOption) {
    const struct {
        QStringList rest;
        bool afterQt;
        const char* named;  // nullptr: no error
    } kCases[] = {
        {{"art.dat"}, false, nullptr},
        {{"my", "art.dat"}, true, nullptr},
        {{"-"}, true, nullptr},
        {{"-platform", "offscreen", "art.dat"}, false, nullptr},
        {{"--bogus"}, false, "unknown option '--bogus'"},
        {{"art.dat", "--bogus", "--worse"}, false, "unknown option '--bogus'"},
        {{"--"}, false, "unknown option '--'"},
        {{"-x"}, true, "unknown option '-x'"},
        {{"--help", "art.dat"}, false, "--help takes no other arguments"},
        {{"art.dat", "-h"}, false, "-h takes no other arguments"},
        {{"--version"}, false, "--version takes no other arguments"},  // after --zoom was taken out
    };
    for (const auto& c : kCases) {
        const QString error = UnknownOptionError(c.rest, c.afterQt);
        const std::string what = c.rest.join(' ').toStdString();
        if (!c.named) {
            EXPECT_TRUE(error.isEmpty()) << what << ": " << error.toStdString();
            continue;
        }
        EXPECT_EQ(error, QStringLiteral("tavik: %1; usage: tavik [--zoom K] [FILE.dat | FILE.tavik] (see tavik --help)").arg(QLatin1String(c.named)))
            << what;
    }
}

// tavik --zoom 2 art.dat: the file opens, the window at 2x.
TEST_F(ZoomGui, CommandLineFileOpensAtTheGivenZoom) {
    const ZoomOption option = TakeZoomOption({"--zoom", "2", QStringLiteral(TAVIK_FIXTURES "/dat/small-varied.dat")});
    auto window = std::make_unique<MainWindow>(option.rest.join(' '));
    window->setZoom(option.zoom);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->session().state.FirstActivation; }, 2000));
    EXPECT_EQ(window->zoom(), 2);
    EXPECT_EQ(window->centralWidget()->size(), QSize(2 * 526, 2 * 412));
    EXPECT_EQ(window->documentPath(), option.rest.join(' '));
    EXPECT_NE(window->session().set.NameTable, GraphicsSet().NameTable);
    ExpectViewsShownAtZoom(*window, 2);
}

// At a device pixel ratio of 1.5 (the run with TAVIK_TEST_SCALE=1.5) every
// device pixel of a view is one pixel's colour, placed by the rounding rule:
// a scaled drawImage would blend or misplace them.
TEST_F(ZoomGui, FractionalDevicePixelRatioShowsOnlyWholePixels) {
    auto window = ShowMainWindow();
    if (window->devicePixelRatioF() != 1.5) GTEST_SKIP() << "runs with TAVIK_TEST_SCALE=1.5";
    Click(*window, "cmd_show_sprite");
    std::mt19937 random(15);
    window->session().set = RandomSet(random);
    Click(*window, "cmd_Refresh");
    Press(Child(*window, "PATTERN"), Qt::LeftButton, QPoint(16 * 4 + 3, 16 * 5 + 3));
    for (int k : {1, 2, 3}) {
        window->setZoom(k);
        QApplication::processEvents();
        for (const char* name : {"ECRAN", "PATTERN", "CARACTERE", "SPRITE"}) {
            auto* widget = Child<SurfaceWidget>(*window, name);
            const Raster expected = widget->surface().visible();
            const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const double s = 1.5 * k;
            ASSERT_EQ(shown.width(), std::lround(expected.width() * s)) << name;
            std::vector<int> source(std::size_t(shown.width()));
            for (int i = 0; i < expected.width(); ++i)
                for (long d = std::lround(i * s); d < std::lround((i + 1) * s); ++d) source[std::size_t(d)] = i;
            int wrong = 0;
            for (int y = 0; y < shown.height(); ++y) {
                int row = 0;
                while (row + 1 < expected.height() && std::lround((row + 1) * s) <= y) ++row;
                for (int x = 0; x < shown.width(); ++x) wrong += Rgb32(shown.pixel(x, y)) != expected.pixel(source[std::size_t(x)], row);
            }
            EXPECT_EQ(wrong, 0) << name << " at zoom " << k;
        }
    }
}

}  // namespace tavik::testing
