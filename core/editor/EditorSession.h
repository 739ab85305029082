#pragma once
// Everything the main window owns and every action its handlers take, free of
// any toolkit: the window's event handlers call one method and then repaint
// from the surfaces and texts kept here.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editor/Clipboards.h"
#include "editor/MouseButtons.h"
#include "editor/UndoHistory.h"
#include "model/GraphicsSet.h"
#include "project/Project.h"
#include "project/ProjectOps.h"
#include "view/Raster.h"

namespace tavik {

struct FcvLoad;
namespace picture {
struct ImportOptions;
struct ProjectImportReport;
struct RgbaImage;
}  // namespace picture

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
    int stepScreen_ = 0;  // the current screen when the step opened
    // The screen list as it was when the step opened, noted by the first
    // screen command of the step.
    std::optional<std::vector<ProjectScreen>> stepScreensBefore_;
    int currentScreen_ = 0;
    bool projectFile_ = false;
    // The metatiles and maps as they were when the step opened, noted by the
    // first command of the step that changes them; map cells a stroke paints
    // are logged one by one instead (stepCells_), unless the list was noted.
    std::optional<MetatileSet> stepMetatilesBefore_;
    std::optional<std::vector<TileMap>> stepMapsBefore_;
    std::vector<MapCellChange> stepCells_;
    int stepMap_ = -1;
    int currentMap_ = -1;  // -1 when there is no map
    int currentMetatile_ = 0;

    // Keeps the name table in the current screen's entry of project.screens
    // and loads screen index's cells into the name table (no undo step).
    void switchScreen(int index);
    // Before a change of the screen list: notes it for the step, sets Modified.
    void noteScreensBefore();
    // Inserts screen after the current one and makes it current.
    void insertScreen(ProjectScreen screen);
    void moveScreen(int by);
    // The screen list with the current screen's cells taken from table.
    std::vector<ProjectScreen> screensWith(const GraphicsSet& table) const;
    // Before a change of the metatiles or of the map list (every map at
    // once): notes them for the step, sets Modified.
    void noteMetatilesBefore();
    void noteMapsBefore();
    // One map cell, logged for the step.
    void setMapCell(int map, int mx, int my, int tile);
    bool projectNoted() const { return stepMetatilesBefore_ || stepMapsBefore_ || !stepCells_.empty(); }
    ProjectChange projectChange();
    // Keeps the current map and metatile inside their lists.
    void clampMapAndMetatile();

public:
    EditorSession();  // start-up: palette, reset, initial editing state, built-in fonts

    // The characters, sprites and the current screen's cells: every table
    // operation works on this set.
    GraphicsSet set;
    // The rest of the document: the screens with their names, the metatiles,
    // maps, objects and bitmaps. Its set is not used, and the current
    // screen's cells in screens are only brought up to date by a switch:
    // the set's name table holds them. WholeProject gives the document.
    Project project;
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

    // The document as a project: project with the set's characters and
    // sprites and the current screen's cells (the set's name table is the
    // first screen's, as the project file's reader gives it).
    Project WholeProject() const;
    // A new document's or a DAT file's: one screen "screen0" of the set's
    // name table, nothing else; not a project.
    void StartSingleScreen();
    // A project read from a file; its first screen becomes current.
    void StartProject(const Project& loaded);
    // Whether the document is a project: read from or saved to a project
    // file, or holding what a DAT file cannot (more than one screen, a
    // renamed screen, placed sprites, metatiles, maps, objects, bitmaps).
    bool IsProject() const { return projectFile_ || !DatLeavesOut().empty(); }
    void SetProjectFile(bool projectFile) { projectFile_ = projectFile; }
    // What a DAT file of the current screen leaves out, for a warning
    // ("the other 2 screens, 4 metatiles"); empty when nothing.
    std::string DatLeavesOut() const;

    // Screens. The new, duplicated or moved screen becomes current; each of
    // these is an undo step when run inside one. Switching is none.
    int CurrentScreen() const { return currentScreen_; }
    int ScreenCount() const { return int(project.screens.size()); }
    const std::string& ScreenName() const { return ScreenNameOf(currentScreen_); }
    const std::string& ScreenNameOf(int index) const { return project.screens[std::size_t(index)].name; }
    void NewScreen();        // after the current one, every cell character 32
    void DuplicateScreen();  // a copy after the current one
    // The refusal of NameRefusal, or empty when renamed.
    std::string RenameScreen(const std::string& name);
    // Refused (with the reason) for the last screen; the next one becomes
    // current, or the previous one for the last.
    std::string DeleteScreen();
    void MoveScreenUp();
    void MoveScreenDown();
    void PreviousScreen();
    void NextScreen();
    void SelectScreen(int index);
    // The picture as a new screen after the others, sharing the characters
    // (ImportPictureIntoProject); it is named name when that is free, else
    // as New Screen names one, and becomes current. A refused picture changes
    // nothing.
    picture::ProjectImportReport ImportScreen(const picture::RgbaImage& image, const picture::ImportOptions& options,
                                              const std::string& name);
    // The cells of screen index as they are now.
    ScreenCells CellsOfScreen(int index) const;
    // Screen index drawn with the current characters into out (256 x 192).
    void DrawScreenPicture(int index, Raster& out) const;

    // Maps and metatiles (core/editor/MapCommands.cpp, MetatileCommands.cpp).
    // Each command is an undo step when run inside one; a refusal (its
    // reason returned) changes nothing. Selecting a map or a metatile is no
    // step. Rename, Delete and Resize act on the current map.
    int CurrentMap() const { return currentMap_; }
    int MapCount() const { return int(project.maps.size()); }
    void SelectMap(int index);
    // A map of width x height map cells of metatile 0 after the others; it
    // becomes current. While the project has no metatiles, metatileWidth x
    // metatileHeight (1..4; 0 keeps the size) sets their size, and a blank
    // metatile (every character 0) is made so that the map has one to show.
    std::string NewMap(const std::string& name, int width, int height, int metatileWidth = 0, int metatileHeight = 0);
    std::string RenameMap(const std::string& name);
    // The next map becomes current, or the previous one for the last.
    std::string DeleteMap();
    // Keeps the top-left cells; new cells hold metatile 0.
    std::string ResizeMap(int width, int height);
    // Painting: cells outside the map and metatiles that do not exist are
    // ignored; the painted map becomes current. A stroke is one step from
    // press to release (BeginStep, the cells, EndStep).
    void PaintMapCell(int map, int mx, int my, int tile);
    // Both ends and the cells between them (ForEachCellBetween).
    void PaintMapLine(int map, int x0, int y0, int x1, int y1, int tile);
    // The rectangle of the two corners, in any order, clipped to the map.
    void FillMapRect(int map, int x0, int y0, int x1, int y1, int tile);
    // The metatile of a cell, which becomes the current metatile; -1 (and
    // nothing selected) outside the map.
    int PickMapCell(int map, int mx, int my);

    int CurrentMetatile() const { return currentMetatile_; }
    int MetatileCount() const { return int(project.metatiles.tiles.size()); }
    void SelectMetatile(int index);
    // New (every character 0) and Duplicate (of the current one) append a
    // metatile, which becomes current; at most kMaxMetatiles.
    std::string NewMetatile();
    std::string DuplicateMetatile();
    // Refused while a map uses the current metatile, naming the maps; the
    // higher metatiles move down one in every map.
    std::string DeleteMetatile();
    void SetMetatileCharacter(int tile, int column, int row, int character);
    // ProjectOps' MetatilesFromScreen of the current screen; the new map
    // becomes current.
    MetatilesFromScreenResult MetatilesFromScreen(const std::string& mapName);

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
    // in the state of the last New, Open or Save. A step that changed a
    // screen's cells or the screen list first makes current the screen it
    // left, so that the change shows; one that changed maps makes current
    // the map it leaves current.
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
