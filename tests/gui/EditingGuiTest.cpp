/*
 * Drives a real main window with synthetic mouse events and button clicks, then compares the
 * session's tables, the label texts and pictures grabbed from the widgets. A test goes from a
 * pointer position to a cell or pixel, from there to the table entry it should change, and back to
 * the views that show it. Tables written directly need cmd_Refresh before a picture is compared,
 * because such a write bypasses the window. Tests that stamp on ECRAN first call
 * WaitForMouseInput, since stamps are refused until then; the other surfaces need no wait.
 */
#include "GuiTestSupport.h"

#include "view/Render.h"

using namespace tavik;
using namespace tavik::testing;

namespace {

// GoogleTest builds a new fixture for each test, so the window, its tables and the input guard
// start afresh. The guard test depends on this: it must run while the window is still young.
class EditingGui : public ::testing::Test {
protected:
    // The window is created in the initializer list because the lookups in the body need its
    // widgets.
    EditingGui() : window(ShowMainWindow()) {
        ecran = Child<SurfaceWidget>(*window, "ECRAN");
        pattern = Child<SurfaceWidget>(*window, "PATTERN");
        caractere = Child<SurfaceWidget>(*window, "CARACTERE");
    }

    EditorSession& session() { return window->session(); }
    // Goes through the session's palette, so expected pixels follow the colours in use instead of
    // fixed RGB values.
    Rgb32 Color(int n) { return DisplayColor(session().palette, n); }
    void ClickAt(QWidget* widget, Qt::MouseButton button, QPoint at) {
        Press(widget, button, at);
        Release(widget, button, at);
    }
    // Picks character n on the pattern table.
    void Pick(int n) { ClickAt(pattern, Qt::LeftButton, {16 * (n / 8) + 5, 16 * (n % 8) + 5}); }

    // Owns the main window; the raw pointers below are borrowed from it and must not be used after
    // it is reset.
    std::unique_ptr<MainWindow> window;
    SurfaceWidget* ecran = nullptr;
    SurfaceWidget* pattern = nullptr;
    SurfaceWidget* caractere = nullptr;
};

}  // namespace

TEST_F(EditingGui, ScreenStampIsRefusedUntilTheTimerHasTicked) {
    // Pick turns 65 into column 8, row 1 of the pattern table, a click at (133, 21).
    Pick(65);  // picking is not guarded
    ASSERT_EQ(session().state.CurrentCharacter, 65);
    ASSERT_FALSE(session().state.MouseInputReady) << "still within the first 500 ms";
    // Screen cells are 8 pixels wide, so (12, 12) lies in cell (1, 1) and (20, 12) in cell (2, 1).
    // The press and the drag are both tried, and both cells must keep 32.
    ClickAt(ecran, Qt::LeftButton, {12, 12});
    Move(ecran, Qt::LeftButton, {20, 12});
    EXPECT_EQ(session().set.NameTable[1][1], 32);
    EXPECT_EQ(session().set.NameTable[2][1], 32);
    EXPECT_FALSE(session().state.Modified);
    EXPECT_EQ(LabelText(*window, "LACOORX"), "X=2") << "the labels follow the pointer all the same";

    // The same click is repeated after the wait, which shows that the guard, not the position,
    // caused the refusal.
    WaitForMouseInput(*window);
    ClickAt(ecran, Qt::LeftButton, {12, 12});
    EXPECT_EQ(session().set.NameTable[1][1], 65);
    EXPECT_TRUE(session().state.Modified);
    ExpectViewsMatchTables(*window);
}

TEST_F(EditingGui, EveryButtonStampsAndADragStampsEachReportedCell) {
    WaitForMouseInput(*window);
    // With all its bits set, character 65 shows only its foreground, colour 4, and so stands out
    // from the cells around it in colour 1.
    session().set.PatternTable[65].fill(0xFF);
    Click(*window, "cmd_Refresh");
    Pick(65);
    // The last pixel of the screen: 255 / 8 = 31 and 191 / 8 = 23.
    ClickAt(ecran, Qt::RightButton, {255, 191});
    ClickAt(ecran, Qt::MiddleButton, {1, 1});  // QTest moves a null position to the centre
    EXPECT_EQ(session().set.NameTable[31][23], 65);
    EXPECT_EQ(session().set.NameTable[0][0], 65);
    const QImage shown = Grab(*window, "ECRAN");
    EXPECT_EQ(shown.pixel(250, 190), Color(4));
    EXPECT_EQ(shown.pixel(3, 3), Color(4));
    // Pixel (9, 3) belongs to cell (1, 0), next to the stamped corner, and must stay background.
    EXPECT_EQ(shown.pixel(9, 3), Color(1));
    ExpectViewsMatchTables(*window);

    // Row 12 (100 / 8), starting in column 0. The moves report columns 1 and 5, then two positions
    // outside; columns 2 to 4 are skipped and stay 32, as nothing fills the gap between two
    // reports.
    Press(ecran, Qt::LeftButton, {4, 100});
    for (QPoint at : {QPoint(12, 100), QPoint(40, 100), QPoint(300, 100), QPoint(-20, 100)}) Move(ecran, Qt::LeftButton, at);
    Release(ecran, Qt::LeftButton, {-20, 100});
    for (int column = 0; column < 8; ++column)
        EXPECT_EQ(session().set.NameTable[column][12], column == 0 || column == 1 || column == 5 ? 65 : 32) << column;
    // Column 31 is where x = 300 would land if it were clamped. Clamping -20 would give column 0,
    // already stamped by the press, so only the right side is told apart here.
    EXPECT_EQ(session().set.NameTable[31][12], 32) << "moves outside the screen are ignored";
    ExpectViewsMatchTables(*window);
}

TEST_F(EditingGui, CursorLabelsReportTheCellUnderThePointer) {
    // No refresh follows: the label takes its character from the table, not from the picture.
    session().set.NameTable[31][23] = 65;
    Move(ecran, Qt::NoButton, {255, 191});
    EXPECT_EQ(LabelText(*window, "LACOORX"), "X=31");
    EXPECT_EQ(LabelText(*window, "LACOORY"), "Y=23");
    EXPECT_EQ(LabelText(*window, "LACARAC"), "C=65 (0x41)");
    // x = 256 is one past the last column, so the labels keep the cell reported before.
    Move(ecran, Qt::NoButton, {256, 0});
    EXPECT_EQ(LabelText(*window, "LACOORX"), "X=31");
    EXPECT_EQ(LabelText(*window, "LACOORY"), "Y=23");
    Move(ecran, Qt::NoButton, {0, 0});
    EXPECT_EQ(LabelText(*window, "LACOORX"), "X=0");
    EXPECT_EQ(LabelText(*window, "LACARAC"), "C=32 (0x20)");
}

// A stamp shows in LACARAC at once, not at the next move: a press where the
// pointer rests and a drag onto a cell.
TEST_F(EditingGui, CursorCharacterLabelShowsAStampAtOnce) {
    WaitForMouseInput(*window);
    Pick(65);
    Move(ecran, Qt::NoButton, {12, 12});
    ASSERT_EQ(LabelText(*window, "LACARAC"), "C=32 (0x20)");
    // The pointer has not moved since the label read 32, so only the stamp itself can update it.
    ClickAt(ecran, Qt::LeftButton, {12, 12});
    EXPECT_EQ(session().set.NameTable[1][1], 65);
    EXPECT_EQ(LabelText(*window, "LACARAC"), "C=65 (0x41)") << "after a press";

    Pick(66);
    Press(ecran, Qt::LeftButton, {100, 100});
    // 140 / 8 = 17, so the drag ends on cell (17, 12), which becomes the cell the labels report.
    Move(ecran, Qt::LeftButton, {140, 100});
    EXPECT_EQ(LabelText(*window, "LACOORX"), "X=17");
    EXPECT_EQ(LabelText(*window, "LACARAC"), "C=66 (0x42)") << "after a drag onto the cell";
    Release(ecran, Qt::LeftButton, {140, 100});

    // A stamp elsewhere leaves the label alone.
    Pick(67);
    // This puts 67 in cell (0, 0), while the label still reports cell (17, 12) and its 66.
    ClickAt(ecran, Qt::LeftButton, {4, 4});
    EXPECT_EQ(LabelText(*window, "LACARAC"), "C=66 (0x42)");
}

TEST_F(EditingGui, PaintingAPixelChangesEveryScreenCellShowingTheCharacter) {
    session().set.NameTable[5][5] = 65;
    Click(*window, "cmd_Refresh");
    ASSERT_EQ(session().state.CurrentCharacter, 32);

    // The left button sets the pixel and the right one clears it again, so the second pass relies
    // on the first.
    for (auto [button, pixelColor] : {std::pair{Qt::LeftButton, 4}, {Qt::RightButton, 1}}) {
        // Editor pixels are 10 wide: 75 / 10 = 7. The leftmost pixel is bit 0x80, so pixel 7 is
        // bit 0x01.
        ClickAt(caractere, button, {75, 5});  // pixel (7, 0)
        EXPECT_EQ(session().set.PatternTable[32][0], button == Qt::LeftButton ? 0x01 : 0x00);
        const QImage shown = Grab(*window, "ECRAN");
        // Looks at the top right pixel of each cell, the one just painted. Cell (5, 5) holds
        // character 65, which was not edited, and must stay in colour 1.
        for (int column = 0; column < 32; ++column)
            for (int row = 0; row < 24; ++row)
                ASSERT_EQ(shown.pixel(8 * column + 7, 8 * row), column == 5 && row == 5 ? Color(1) : Color(pixelColor))
                    << column << "," << row;
        EXPECT_EQ(Grab(*window, "CARACTERE").pixel(75, 5), Color(pixelColor));
        // The pattern table draws characters at double size, so pixel 7 starts 14 to the right.
        EXPECT_EQ(Grab(*window, "PATTERN").pixel(PatternCellX(32) + 14, PatternCellY(32) + 1), Color(pixelColor));
        ExpectViewsMatchTables(*window);
    }
}

// Unlike the screen, this editor clamps positions outside it. In row 0 the drag reports pixels 0,
// 2 and 7, the last from x = 300: 0x80 + 0x20 + 0x01 = 0xA1. The move to (300, 300) then paints
// pixel (7, 7).
TEST_F(EditingGui, ADragPaintsReportedPixelsAndClampsToTheEdge) {
    Press(caractere, Qt::LeftButton, {5, 5});
    Move(caractere, Qt::LeftButton, {25, 5});
    Move(caractere, Qt::LeftButton, {300, 5});
    Move(caractere, Qt::LeftButton, {300, 300});
    Release(caractere, Qt::LeftButton, {300, 300});
    // Without a button this hover over pixel (4, 4) must paint nothing, hence the zero in row 4.
    Move(caractere, Qt::NoButton, {45, 45});
    EXPECT_EQ(session().set.PatternTable[32][0], 0xA1);
    EXPECT_EQ(session().set.PatternTable[32][7], 0x01);
    EXPECT_EQ(session().set.PatternTable[32][4], 0x00);
    ExpectViewsMatchTables(*window);
}

TEST_F(EditingGui, BothButtonsHeldPaintNothing) {
    // Both diagonals walked below cross set and clear pixels of this pattern, so painting or
    // erasing would each leave a difference.
    session().set.PatternTable[32] = {0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F};
    Click(*window, "cmd_Refresh");
    const GraphicsSet before = session().set;
    const QImage shown = Grab(*window, "CARACTERE");
    for (int p = 0; p < 80; p += 4) {
        Move(caractere, Qt::LeftButton | Qt::RightButton, {p, p});
        Move(caractere, Qt::MiddleButton, {79 - p, p});
    }
    ClickAt(caractere, Qt::MiddleButton, {5, 5});
    EXPECT_TRUE(session().set == before);
    EXPECT_FALSE(session().state.Modified);
    EXPECT_TRUE(Grab(*window, "CARACTERE") == shown);
    ExpectViewsMatchTables(*window);
}

TEST_F(EditingGui, ColorPickerCoversAllSixteenColours) {
    QWidget* picker = Child(*window, "COLOR");
    ASSERT_EQ(session().state.SelectedSwatch, 1);
    // The bar has 16 colours of 10 pixels: y = 0 gives colour 0, 159 gives 15 and 145 gives 14.
    // Swatch 1 changes the high half of row 0 only, so 0x01 is followed by 0xF1.
    ClickAt(picker, Qt::LeftButton, {6, 0});
    EXPECT_EQ(session().set.ColorTable[32][0], 0x01);
    EXPECT_EQ(Child<SwatchWidget>(*window, "COL1")->color(), QColor(64, 64, 64));
    ExpectViewsMatchTables(*window);
    ClickAt(picker, Qt::RightButton, {6, 159});
    EXPECT_EQ(session().set.ColorTable[32][0], 0xF1);
    EXPECT_EQ(Child<SwatchWidget>(*window, "COL1")->color(), QColor(255, 255, 255));
    ExpectViewsMatchTables(*window);

    ClickAt(Child(*window, "COL16"), Qt::LeftButton, {3, 3});
    EXPECT_EQ(session().state.SelectedSwatch, 16);
    ClickAt(picker, Qt::LeftButton, {6, 145});
    // Swatch 16 sets the low half in all eight rows; the high halves stay, 0xF in row 0 from the
    // click before and 4 in the others.
    for (int r = 0; r < 8; ++r) EXPECT_EQ(session().set.ColorTable[32][r], r == 0 ? 0xFE : 0x4E) << r;
    EXPECT_EQ(Grab(*window, "ECRAN").pixel(100, 100), Color(14));
    ExpectViewsMatchTables(*window);
}

TEST_F(EditingGui, APatternDragBeyondTheRightEdgeEndsOnColumn31) {
    Press(pattern, Qt::LeftButton, {100, 40});  // column 6, row 2
    EXPECT_EQ(session().state.CurrentCharacter, 50);
    // The row stays 2, as 44 / 16 = 2, while x = 700 and 900 clamp to column 31, giving character
    // 250.
    for (QPoint at : {QPoint(300, 40), QPoint(511, 40), QPoint(700, 40), QPoint(900, 44)}) Move(pattern, Qt::LeftButton, at);
    Release(pattern, Qt::LeftButton, {900, 44});
    EXPECT_EQ(session().state.CurrentCharacter, 2 + 8 * 31);
    EXPECT_EQ(LabelText(*window, "NOCARACTERE"), "250 (0xFA)");
    const QImage shown = Grab(*window, "PATTERN");
    // Opposite corners of the cell at column 31, row 2: 31 * 16 = 496 and 2 * 16 = 32. The old
    // outline of character 50, at (96, 32), must be gone.
    EXPECT_EQ(shown.pixel(496, 32), kSelectionOutlineColor);
    EXPECT_EQ(shown.pixel(511, 47), kSelectionOutlineColor);
    EXPECT_NE(shown.pixel(96, 32), kSelectionOutlineColor);
    EXPECT_FALSE(session().state.Modified);
    ExpectViewsMatchTables(*window);
}

TEST_F(EditingGui, CharacterAndTableButtonsKeepTheViewsExact) {
    EditorSession& s = session();
    s.set.PatternTable[32] = {0x80, 0xC1, 0x22, 0x14, 0x0F, 0x30, 0x41, 0x03};
    // Gives the rows different colours, from 0xF1 in row 0 to 0x88 in row 7, so that moving or
    // flipping rows shows in the colours too.
    for (int r = 0; r < 8; ++r) s.set.ColorTable[32][r] = Byte(0x10 * (15 - r) + r + 1);
    s.set.NameTable[3][3] = 9;
    Click(*window, "cmd_Refresh");
    auto* pasteCar = Child<QPushButton>(*window, "cmd_paste_car");
    auto* pastePattern = Child<QPushButton>(*window, "cmd_paste_pattern");

    // Both copies are taken before the loop edits anything. There, each paste comes right after
    // the matching clear, so it has something to restore.
    Click(*window, "cmd_copy_car");
    Click(*window, "cmd_copy_pattern");
    EXPECT_TRUE(pasteCar->isEnabled());
    EXPECT_TRUE(pastePattern->isEnabled());
    EXPECT_FALSE(s.state.Modified);

    for (const char* button : {"cmd_carac_flipx", "cmd_carac_flipy", "cmd3_scroll_up", "cmd3_scroll_down", "cmd3_scroll_left",
                               "cmd3_scroll_right", "cmd_clear_car", "cmd_paste_car", "cmd_scroll_up", "cmd_scroll_down",
                               "cmd_scroll_left", "cmd_scroll_right", "cmd_clear_pattern", "cmd_paste_pattern"}) {
        SCOPED_TRACE(button);
        // Reset for each button, so that none passes on a flag left by the one before.
        s.state.Modified = false;
        Click(*window, button);
        EXPECT_TRUE(s.state.Modified);
        ExpectViewsMatchTables(*window);
    }

    Pick(9);
    Click(*window, "cmd_paste_car");
    // Comparing with character 32 works because the loop ended with cmd_paste_pattern, which put
    // back the rows that cmd_copy_car had copied.
    EXPECT_EQ(s.set.PatternTable[9], s.set.PatternTable[32]);
    EXPECT_EQ(s.set.ColorTable[9], s.set.ColorTable[32]);
    ExpectViewsMatchTables(*window);
}
