#pragma once
// Everything the main window owns and every action its handlers take, free of
// any toolkit: the window's event handlers call one method and then repaint
// from the surfaces and texts kept here.

#include <array>
#include <string>

#include "editor/Clipboards.h"
#include "editor/MouseButtons.h"
#include "editor/UndoHistory.h"
#include "model/GraphicsSet.h"
#include "view/Raster.h"

namespace tavik {

struct FcvLoad;

// The four views and the small displays of the main window.
struct Views {
    Surface ecran{256, 192};
    Surface pattern{512, 128};
    Surface caractere{80, 80};
    Surface sprite{128, 128};
    // Colours shown by the row swatches COL(0..15): COL(2r) background, COL(2r+1) foreground of row r.
    std::array<Rgb32, 16> swatch{};
    std::string noCaractere;  // NOCARACTERE
    std::string noSprite;     // NOSPRITE
    std::string laCoorX, laCoorY, laCarac;  // LACOORX, LACOORY, LACARAC
    int cursorColumn = -1, cursorRow = -1;  // the cell those three report, -1 before any
};

class EditorSession {
private:
    GraphicsSet stepBefore_;
    std::string stepName_;
    bool stepOpen_ = false;

public:
    EditorSession();  // start-up: palette, reset, initial editing state, built-in fonts

    GraphicsSet set;
    EditState state;
    Palette palette;
    Views views;

    CharacterClipboard characterClipboard;
    PatternTableClipboard patternTableClipboard;
    SpriteClipboard spriteClipboard{};

    // Enabled state of the three Paste buttons.
    bool pasteCharacterEnabled = false;
    bool pastePatternEnabled = true;
    bool pasteSpriteEnabled = false;

    // View operations.
    void DrawScreen();
    void DrawPatternTable();
    void DrawPatternCell(int n);
    void DrawCharacterView();
    void PlotScreenPixel(int x, int y, int s);
    void DrawSpriteView();
    void RefreshAll();

    // Screen and pattern-table editing.
    void ScreenMouseMove(unsigned buttons, int x, int y);
    void ScreenMouseDown(unsigned buttons, int x, int y);
    void PlaceCharacter(int column, int row);
    void PatternMouse(unsigned buttons, int x, int y);

    // Character painting and colour rows.
    void CharacterMouse(unsigned buttons, int x, int y);
    void SelectSwatch(int index);
    void ChooseColor(int y);

    // Character and pattern-table buttons.
    void FlipCharacterX();
    void FlipCharacterY();
    void ClearCharacter();
    void CopyCharacter();
    void PasteCharacter();
    void ShiftCharacterUp();
    void ShiftCharacterDown();
    void ShiftCharacterLeft();
    void ShiftCharacterRight();
    void ClearPatternTable();
    void CopyPatternTable();
    void PastePatternTable();

    // Screen scrolling bars.
    void ScrollScreenUp();
    void ScrollScreenDown();
    void ScrollScreenLeft();
    void ScrollScreenRight();

    // Sprite editor. Pointer positions may be fractional (high-DPI screens).
    void SpriteMouse(unsigned buttons, double x, double y);
    void NextSprite();
    void PreviousSprite();
    void CycleSpriteColor();
    void ClearSprite();

    // Sprite operations.
    void CopySprite();
    void PasteSprite();
    void FlipSpriteX();
    void FlipSpriteY();
    void RotateSprite();
    void ShiftSpriteUp();
    void ShiftSpriteDown();
    void ShiftSpriteLeft();
    void ShiftSpriteRight();

    // Fonts: only the patterns of the characters a font holds change, and
    // Modified stays as it was.
    void LoadBuiltInFont(int font);  // 0..5, characters 33..90
    // A font file; a refused file changes nothing.
    FcvLoad LoadFontFile(const std::string& path);

    // Undo and redo. Every action runs inside a step: BeginStep notes the
    // tables as they are, EndStep records what changed since as one step of
    // the history (nothing when nothing changed). A mouse stroke is one step
    // from press to release; BeginStep while a step is open keeps that step.
    UndoHistory history;
    void BeginStep(std::string name);
    void EndStep();
    bool StepOpen() const { return stepOpen_; }
    // What Undo would undo: the open step when it has changed the tables
    // (a stroke not yet released), else the history's last step.
    bool CanUndo() const;
    std::string UndoName() const;
    // Closes an open step, then undoes or redoes one step: the tables come
    // back byte for byte, every view is redrawn, the one character or sprite
    // the step changed becomes the current one, and Modified is clear exactly
    // in the state of the last New, Open or Save.
    void Undo();
    void Redo();
    // New, Open and Close start a fresh history; Save marks the clean state.
    void StartFreshHistory();
    void MarkSaved();
    // After a change that leaves no saved state behind (a picture import):
    // every undo and redo sets Modified until the next Save.
    void ForgetSavedState() { history.forgetClean(); }

    // What a fresh RefreshAll would draw from the tables right now (the
    // images and the outline), without touching this session's views.
    Views ExpectedViews() const;
};

std::string CharacterLabel(int n);  // "32 (0x20)"

}  // namespace tavik
