/*
 * Checks the main window against fixed expectations: control positions, pixels of the drawing
 * surfaces, labels, menus and shortcuts, the mouse input guard, and the queries over the document.
 * Most tests open their own window with ShowMainWindow, act on it through clicks, menus or direct
 * writes to session(), then read the widgets back. Direct writes bypass the editor's commands, so
 * a test that compares drawings afterwards presses the refresh button first. The layout test runs
 * one table of controls through ExpectLayout in the narrow and the wide mode, so both modes must
 * agree on every position in it.
 */
#include <QMenu>
#include <QMenuBar>

#include "GuiTestSupport.h"

using namespace tavik;
using namespace tavik::testing;

TEST(MainWindowGui, FirstActivationRefreshesEverything) {
    auto window = ShowMainWindow();
    ExpectViewsMatchTables(*window);
    // The label gives the character number in decimal and then in hex, so 32 reads "32 (0x20)".
    EXPECT_EQ(LabelText(*window, "NOCARACTERE"), "32 (0x20)");
    for (const char* name : {"LACOORX", "LACOORY", "LACARAC"}) EXPECT_EQ(LabelText(*window, name), "") << name;
    EXPECT_EQ(window->windowTitle(), "TAVIK");
    EXPECT_EQ(window->objectName(), "TAVIK");
    EXPECT_FALSE(Child<QPushButton>(*window, "cmd_paste_car")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*window, "cmd_paste_pattern")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(*window, "cmd_sprite_paste")->isEnabled());
    // isVisible() does not depend on whether a widget lies inside the window's area, so false here
    // means the button is really hidden, not merely out of sight to the right of the narrow
    // window.
    EXPECT_FALSE(Child<QPushButton>(*window, "cmd_prototype")->isVisible());
}

TEST(MainWindowGui, SurfacesAreDarkNavyBeforeTheFirstDrawing) {
    MainWindow window;  // never shown, so never activated
    for (const char* name : {"ECRAN", "PATTERN", "CARACTERE", "SPRITE"}) {
        const QImage image = Grab(window, name);
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 64)) << name;
        // Together with the first corner this covers both ends of the surface, so a fill that
        // stops short of the full width or height shows up.
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), qRgb(0, 0, 64)) << name;
    }
}

TEST(MainWindowGui, RefreshAllButtonLeavesExactlyOneOutline) {
    auto window = ShowMainWindow();
    window->session().state.CurrentCharacter = 200;
    // The bitmap is itself a closed frame: 0xFF sets the whole top and bottom rows, 0x81 only the
    // first and last bit of the rows between. The selection outline therefore has to be told from
    // the character's own edge by its grey, 102 in each channel.
    window->session().set.PatternTable[200] = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
    Click(*window, "cmd_Refresh");
    ExpectViewsMatchTables(*window);
    const QImage pattern = Grab(*window, "PATTERN");
    int outlined = 0;
    for (int n = 0; n < 256; ++n) {
        // Characters run down the columns, eight to a column, in cells of 16 pixels. Character 200
        // is at column 25, row 0, so x = 400 and y = 0; character 255 is at x = 496 and y = 112,
        // which ends exactly at the 512 x 128 surface.
        const int x = 16 * (n / 8), y = 16 * (n % 8);
        bool all = true;
        // Each step tests one pixel on the top, bottom, left and right edge, so a cell counts only
        // if its whole one-pixel border is grey. An outline partly drawn over or left incomplete
        // is not counted.
        for (int i = 0; i < 16; ++i)
            all = all && pattern.pixel(x + i, y) == qRgb(102, 102, 102) && pattern.pixel(x + i, y + 15) == qRgb(102, 102, 102) &&
                  pattern.pixel(x, y + i) == qRgb(102, 102, 102) && pattern.pixel(x + 15, y + i) == qRgb(102, 102, 102);
        outlined += all;
    }
    EXPECT_EQ(outlined, 1);
    // One pixel in from the corner is just inside the outline, so the character's own drawing must
    // still show there.
    EXPECT_EQ(pattern.pixel(16 * 25 + 1, 16 * 0 + 1), qRgb(84, 85, 237));  // inside character 200's cell: dark blue
    EXPECT_EQ(LabelText(*window, "NOCARACTERE"), "200 (0xC8)");
}

namespace {
// The geometry is relative to the client area. A null caption means the text is not checked; any
// other caption, even an empty one, requires the control to be a QPushButton, because ExpectLayout
// uses the result of the cast without testing it.
struct Placed {
    const char* name;
    QRect geometry;
    const char* caption;
};

// The sprite controls, from x = 536 on, lie beyond the narrow client width of 526 but keep the
// same geometry in both modes. COL0 to COL15 are left out because ExpectLayout computes their
// places.
const std::vector<Placed> kControls = {
    {"cmd_scroll_up", {16, 0, 256, 16}, ""},
    {"cmd_scroll_left", {0, 16, 16, 192}, ""},
    {"ECRAN", {16, 16, 256, 192}, nullptr},
    {"cmd_scroll_right", {272, 16, 16, 192}, ""},
    {"cmd_scroll_down", {16, 208, 256, 16}, ""},
    {"LACOORX", {63, 226, 40, 17}, nullptr},
    {"LACOORY", {104, 226, 40, 17}, nullptr},
    {"LACARAC", {145, 226, 80, 17}, nullptr},
    {"PATTERN", {8, 248, 512, 128}, nullptr},
    {"cmd_copy_pattern", {8, 376, 57, 33}, "Copy"},
    {"cmd_paste_pattern", {72, 376, 57, 33}, "Paste"},
    {"cmd_clear_pattern", {464, 376, 57, 33}, "Clear"},
    {"COLOR", {302, 8, 12, 160}, nullptr},
    {"COL17", {377, 17, 29, 11}, nullptr},
    {"COL16", {405, 17, 29, 11}, nullptr},
    {"cmd3_scroll_up", {366, 31, 80, 16}, ""},
    {"cmd3_scroll_left", {349, 48, 16, 80}, ""},
    {"CARACTERE", {366, 48, 80, 80}, nullptr},
    {"cmd3_scroll_right", {447, 48, 16, 80}, ""},
    {"cmd3_scroll_down", {366, 129, 80, 16}, ""},
    {"NOCARACTERE", {366, 148, 80, 17}, nullptr},
    {"cmd_copy_car", {468, 24, 49, 25}, "Copy"},
    {"cmd_paste_car", {468, 48, 49, 25}, "Paste"},
    {"cmd_clear_car", {468, 72, 49, 25}, "Clear"},
    {"cmd_carac_flipx", {468, 104, 49, 24}, "FlipX"},
    {"cmd_carac_flipy", {468, 127, 49, 24}, "FlipY"},
    {"cmd_show_sprite", {344, 184, 113, 25}, "Show Sprites"},
    {"cmd_Refresh", {344, 216, 113, 24}, "Refresh All"},
    {"cmd_sprite_clean", {552, 5, 64, 24}, "Clear"},
    {"cmd_sprite_color", {616, 5, 64, 24}, "Color"},
    {"cmd2_scroll_up", {552, 30, 128, 16}, ""},
    {"cmd2_scroll_left", {536, 46, 16, 128}, ""},
    {"SPRITE", {552, 46, 128, 128}, nullptr},
    {"cmd2_scroll_right", {680, 46, 16, 128}, ""},
    {"cmd2_scroll_down", {552, 174, 128, 16}, ""},
    {"NOSPRITE", {552, 191, 128, 17}, nullptr},
    {"cmd_sprite_previous", {552, 208, 72, 23}, "Previous"},
    {"cmd_sprite_next", {624, 208, 56, 23}, "Next"},
    {"cmd_sprite_copy", {700, 29, 57, 24}, "Copy"},
    {"cmd_sprite_paste", {700, 53, 57, 24}, "Paste"},
    {"cmd_sprite_flipx", {700, 85, 57, 24}, "FlipX"},
    {"cmd_sprite_flipy", {700, 109, 57, 24}, "FlipY"},
    {"cmd_sprite_rotate", {700, 141, 57, 24}, "Rotate"},
    {"cmd_hide_sprite", {552, 248, 129, 25}, "Hide Sprites"},
    {"cmd_prototype", {568, 288, 97, 24}, "Prototype"},
};

void ExpectLayout(MainWindow& window, int clientWidth) {
    QWidget* client = window.centralWidget();
    EXPECT_EQ(client->size(), QSize(clientWidth, 412));
    EXPECT_EQ(client->y(), window.menuBar()->height());  // the client area starts below the menu bar
    // QWidget::size() leaves out the window frame, so the menu bar and the client area must
    // account for the full height.
    EXPECT_EQ(window.size(), QSize(clientWidth, window.menuBar()->height() + 412));
    for (const Placed& control : kControls) {
        QWidget* widget = Child(window, control.name);
        // A failed ASSERT leaves only this function: the remaining rows go unchecked, but the
        // calling test carries on.
        ASSERT_NE(widget, nullptr) << control.name;
        EXPECT_EQ(widget->parentWidget(), client) << control.name;
        EXPECT_EQ(widget->geometry(), control.geometry) << control.name;
        if (control.caption) {
            EXPECT_EQ(qobject_cast<QPushButton*>(widget)->text(), control.caption) << control.name;
        }
    }
    // Odd numbers are on the left and even ones on the right: r = 0 gives COL1 and COL0 at y = 48,
    // r = 7 gives COL15 and COL14 at y = 118. The 13 x 11 boxes are spaced 12 and 10 apart, so
    // neighbours overlap by one pixel.
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(Child(window, QStringLiteral("COL%1").arg(2 * r + 1).toLatin1())->geometry(), QRect(320, 48 + 10 * r, 13, 11));
        EXPECT_EQ(Child(window, QStringLiteral("COL%1").arg(2 * r).toLatin1())->geometry(), QRect(332, 48 + 10 * r, 13, 11));
    }
}
}  // namespace

TEST(MainWindowGui, EveryControlSitsAtItsPlaceInBothModes) {
    auto window = ShowMainWindow();
    ExpectLayout(*window, 526);
    EXPECT_TRUE(Child(*window, "cmd_show_sprite")->isVisible());
    EXPECT_FALSE(window->spritePanelShown());

    Click(*window, "cmd_show_sprite");
    QApplication::processEvents();
    ExpectLayout(*window, 760);
    EXPECT_FALSE(Child(*window, "cmd_show_sprite")->isVisible());
    EXPECT_TRUE(window->spritePanelShown());

    // Going back to the narrow mode checks that the wide one leaves nothing behind in the window
    // size or the positions.
    Click(*window, "cmd_hide_sprite");
    QApplication::processEvents();
    ExpectLayout(*window, 526);
    EXPECT_TRUE(Child(*window, "cmd_show_sprite")->isVisible());
}

TEST(MainWindowGui, TheUserCannotResizeTheWindow) {
    auto window = ShowMainWindow();
    const QSize size = window->size();
    window->resize(900, 700);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), size);
    EXPECT_EQ(window->centralWidget()->size(), QSize(526, 412));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(MainWindowGui, LabelsAreCentredWhiteOnNavy) {
    auto window = ShowMainWindow();
    for (const char* name : {"LACOORX", "LACOORY", "LACARAC", "NOCARACTERE", "NOSPRITE"}) {
        QLabel* label = Child<QLabel>(*window, name);
        EXPECT_EQ(label->alignment(), Qt::AlignCenter) << name;
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 0, 128)) << name;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white)) << name;
        // Qt paints a child's Window colour only when this is set; without it the navy in the
        // palette would not appear.
        EXPECT_TRUE(label->autoFillBackground()) << name;
    }
}

// Every item with its caption; the usual keys on the document commands and
// on undo and redo, none elsewhere.
TEST(MainWindowGui, MenusCarryEveryItemAndTheUsualKeys) {
    auto window = ShowMainWindow();
    const struct { const char* name; const char* caption; const char* keys; } items[] = {
        {"Nouveau", "&New", "Ctrl+N"},        {"Ouvrir", "&Open", "Ctrl+O"},      {"OuvrirRecent", "Open &Recent", ""},
        {"Sauver", "&Save", "Ctrl+S"},
        {"SauverSous", "Save &As", "Ctrl+Shift+S"}, {"Fermer", "&Close", ""},     {"ShowPrintForm", "&Print", ""},
        {"ExporterC", "&Export to C", ""}, {"ExporterASM", "E&xport to ASM", ""}, {"ImporterImage", "&Import Image...", ""},
        {"ExporterJeu", "Export for &Game...", ""}, {"ConstruireCartouche", "&Build Cartridge...", ""}, {"Quitter", "&Quit", "Ctrl+Q"},
        {"Annuler", "&Undo", "Ctrl+Z"},    {"Retablir", "&Redo", "Ctrl+Shift+Z, Ctrl+Y"},
        {"font1", "Font #&1", ""},         {"font6", "Font #&6", ""},         {"morefont", "&More Font", ""},
        {"savefont", "Save &Pattern As Font", ""}, {"Apropos", "&?", ""},
        {"NouvelEcran", "&New Screen", "Ctrl+T"}, {"DupliquerEcran", "&Duplicate Screen", ""},
        {"RenommerEcran", "&Rename Screen...", ""}, {"SupprimerEcran", "De&lete Screen", ""},
        {"MonterEcran", "Move Screen &Up", ""}, {"DescendreEcran", "Move Screen Do&wn", ""},
        {"EcranPrecedent", "&Previous Screen", "Ctrl+PgUp"}, {"EcranSuivant", "Ne&xt Screen", "Ctrl+PgDown"},
        {"AfficherEcrans", "&Screens...", ""},
    };
    for (const auto& item : items) {
        QAction* action = window->findChild<QAction*>(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        // text() keeps the ampersands, so this also fixes the mnemonic letter of each item.
        EXPECT_EQ(action->text(), item.caption) << item.name;
        QStringList keys;
        // toString() defaults to the portable form, so the key names do not vary with the locale.
        // Order counts as well: Retablir must list Ctrl+Shift+Z before Ctrl+Y.
        for (const QKeySequence& key : action->shortcuts()) keys << key.toString();
        EXPECT_EQ(keys.join(", "), item.keys) << item.name;
    }
    QStringList bar;
    for (QAction* action : window->menuBar()->actions()) bar << action->text();
    EXPECT_EQ(bar, QStringList({"&File", "&Edit", "&View", "&Screens", "Fonts &Set", "&?"}));
    EXPECT_EQ(window->findChild<QMenu*>("Ecrans")->title(), "&Screens");
    QMenu* file = window->findChild<QMenu*>("Fichier");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), "&File");
    QStringList order;
    // Separators are actions too, so an unnamed one would add an empty string here and fail the
    // comparison.
    for (QAction* action : file->actions()) order << action->objectName();
    EXPECT_EQ(order, QStringList({"Nouveau", "Ouvrir", "OuvrirRecent", "Sauver", "SauverSous", "Fermer", "ShowPrintForm",
                                  "ExporterC", "ExporterASM", "ExporterJeu", "ImporterImage", "ConstruireCartouche",
                                  "Quitter"}));
    EXPECT_EQ(window->findChild<QMenu*>("Polices")->title(), "Fonts &Set");
    QAction* about = window->findChild<QAction*>("Apropos");
    EXPECT_EQ(about->menu(), nullptr);  // acts at once, no submenu
    EXPECT_TRUE(window->menuBar()->actions().contains(about));
}

TEST(MainWindowGui, MouseInputGuardFollowsTimerAndMenus) {
    auto window = ShowMainWindow();
    QTimer* timer1 = window->timer1();
    EXPECT_EQ(timer1->objectName(), "Timer1");
    EXPECT_EQ(timer1->interval(), 500);
    EXPECT_TRUE(timer1->isActive());
    EXPECT_FALSE(window->session().state.MouseInputReady);
    // 300 ms falls short of the 500 ms interval, so the flag must still be down.
    QTest::qWait(300);
    EXPECT_FALSE(window->session().state.MouseInputReady);
    WaitForMouseInput(*window);

    for (const char* menuName : {"Fichier", "Ecrans", "Polices"}) {
        QMenu* menu = window->findChild<QMenu*>(menuName);
        // popup() returns at once, unlike exec(), so the flag and the timer can be checked while
        // the menu is open.
        menu->popup(window->mapToGlobal(QPoint(0, 0)));
        EXPECT_FALSE(window->session().state.MouseInputReady) << menuName;
        EXPECT_TRUE(timer1->isActive()) << menuName;
        menu->close();
        // The flag has to be up again before the next menu; otherwise the check for false would
        // pass without that menu doing anything.
        WaitForMouseInput(*window);
    }
    // The script has to exist before the trigger, since it is what closes the modal box.
    // finished() is then checked with no wait, so the box must have been answered by the time
    // trigger() returns.
    ModalScript closeAbout({AnswerDialog("frmAbout", [](QWidget* box) { box->close(); })});
    window->findChild<QAction*>("Apropos")->trigger();
    EXPECT_TRUE(closeAbout.finished());
    EXPECT_FALSE(window->session().state.MouseInputReady);
    WaitForMouseInput(*window);
    // Picking and painting are not guarded; only screen placement reads the flag.
}

TEST(MainWindowGui, QueriesReadTheDocument) {
    auto window = ShowMainWindow();
    // The last valid character and row get a different value in each table, so swapped tables or a
    // limit one too low would show.
    window->session().set.PatternTable[255][7] = 0x3C;
    window->session().set.ColorTable[255][7] = 0x5E;
    EXPECT_EQ(window->lepattern(255, 7), 0x3C);
    EXPECT_EQ(window->lecolor(255, 7), 0x5E);
    // Character 256 and row 8 are each one past the end, and such queries must return 0.
    EXPECT_EQ(window->lepattern(256, 0), 0);
    EXPECT_EQ(window->lecolor(0, 8), 0);
    EXPECT_EQ(window->lepalette(0), 0x404040);
    EXPECT_EQ(window->lepalette(15), 0xFFFFFF);
}

TEST(MainWindowGui, CommandLineTextJoinsTheArguments) {
    EXPECT_EQ(MainWindow::CommandLineText({"tavik"}), "");
    // The program name is dropped and the rest joined with single spaces, so a path containing a
    // space survives even when the shell has split it in two.
    EXPECT_EQ(MainWindow::CommandLineText({"tavik", "/tmp/my", "art/LEVEL.DAT"}), "/tmp/my art/LEVEL.DAT");
}
