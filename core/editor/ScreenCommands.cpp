// The screens of the document: the set's name table is the current screen,
// the other screens wait in project.screens.
#include <algorithm>

#include "editor/EditorSession.h"
#include "picture/PictureImport.h"
#include "project/ProjectOps.h"
#include "view/Render.h"

namespace tavik {

namespace {

constexpr Byte kBlankCharacter = 32;

std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// While a screen is current its cells live in the name table, and its entry in project.screens may
// be out of date. This fills that entry from the given table, which may also be the set as it was
// when a step began.
std::vector<ProjectScreen> EditorSession::screensWith(const GraphicsSet& table) const {
    std::vector<ProjectScreen> screens = project.screens;
    screens[std::size_t(currentScreen_)].cells = ScreenCellsOf(table);
    return screens;
}

// The result does not depend on which screen is shown: the current cells are written into their
// entry, and the name table of the copy is then set to the first screen.
Project EditorSession::WholeProject() const {
    Project whole = project;
    whole.set = set;
    whole.screens[std::size_t(currentScreen_)].cells = ScreenCellsOf(set);
    SetNameTable(whole.set, whole.screens.front().cells);  // as the project file's reader leaves it
    return whole;
}

void EditorSession::StartSingleScreen() {
    project = ProjectOfSet(set);
    currentScreen_ = 0;
    currentMap_ = -1;
    currentMetatile_ = 0;
    projectFile_ = false;
}

// The loaded name table is replaced by the cells of the first screen, so that the set and
// currentScreen_ agree from the start.
void EditorSession::StartProject(const Project& loaded) {
    project = loaded;
    set = loaded.set;
    currentScreen_ = 0;
    currentMap_ = project.maps.empty() ? -1 : 0;
    currentMetatile_ = 0;
    SetNameTable(set, project.screens.front().cells);
    projectFile_ = true;
}

// Builds a phrase for what the document holds beyond the set and one plain screen; it is empty
// when there is nothing more. Two screens and three maps, with nothing else, give "the other
// screen and 3 maps". The screen's name is mentioned only when it is the sole screen and not
// called "screen0".
std::string EditorSession::DatLeavesOut() const {
    std::vector<std::string> parts;
    const ProjectScreen& current = project.screens[std::size_t(currentScreen_)];
    if (project.screens.size() == 2) parts.push_back("the other screen");
    if (project.screens.size() > 2) parts.push_back("the other " + Counted(project.screens.size() - 1, "screen", "screens"));
    if (project.screens.size() == 1 && current.name != "screen0") parts.push_back("the screen's name \"" + current.name + "\"");
    if (!current.sprites.empty()) parts.push_back("the sprites placed on the screen");
    if (!project.metatiles.tiles.empty()) parts.push_back(Counted(project.metatiles.tiles.size(), "metatile", "metatiles"));
    if (!project.maps.empty()) parts.push_back(Counted(project.maps.size(), "map", "maps"));
    if (!project.objects.empty()) parts.push_back(Counted(project.objects.size(), "sprite object", "sprite objects"));
    if (!project.bitmaps.empty()) parts.push_back(Counted(project.bitmaps.size(), "bitmap", "bitmaps"));
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

// The cells of the screen being left must be stored before the name table is overwritten, or its
// edits would be lost. The index is not checked here, and the views are not redrawn: both are up
// to the caller.
void EditorSession::switchScreen(int index) {
    if (index == currentScreen_) return;
    project.screens[std::size_t(currentScreen_)].cells = ScreenCellsOf(set);
    currentScreen_ = index;
    SetNameTable(set, project.screens[std::size_t(index)].cells);
}

// Must run before the screen list or currentScreen_ changes, because screensWith writes into the
// entry of the current screen. It uses the set from the start of the step, so cells edited earlier
// in the same step are kept as they were before it.
void EditorSession::noteScreensBefore() {
    if (stepOpen_ && !stepScreensBefore_) stepScreensBefore_ = screensWith(stepBefore_);
    state.Modified = true;
}

ScreenCells EditorSession::CellsOfScreen(int index) const {
    return index == currentScreen_ ? ScreenCellsOf(set) : project.screens[std::size_t(index)].cells;
}

// Another screen is drawn from a copy of the set with only the name table exchanged, so the shown
// document stays untouched.
void EditorSession::DrawScreenPicture(int index, Raster& out) const {
    GraphicsSet shown = set;
    if (index != currentScreen_) SetNameTable(shown, project.screens[std::size_t(index)].cells);
    tavik::DrawScreen(out, palette, shown);
}

namespace {

// The first name screenN no screen, map, object or bitmap has.
std::string FreshScreenName(const Project& project) {
    for (int n = 0;; ++n)
        if (std::string name = "screen" + std::to_string(n); NameRefusal(project, name).empty()) return name;
}

}  // namespace

// Inserts the screen right after the current one and makes it current: with screen 1 current, the
// new one becomes 2 and the old 2 becomes 3. The note comes first, then the cells of the screen
// being left are stored, since the name table is about to be overwritten.
void EditorSession::insertScreen(ProjectScreen screen) {
    noteScreensBefore();
    project.screens[std::size_t(currentScreen_)].cells = ScreenCellsOf(set);
    const auto at = std::size_t(currentScreen_ + 1);
    project.screens.insert(project.screens.begin() + std::ptrdiff_t(at), std::move(screen));
    currentScreen_ = int(at);
    SetNameTable(set, project.screens[at].cells);
    RefreshAll();
}

void EditorSession::NewScreen() {
    ProjectScreen screen{FreshScreenName(project), {}, {}};
    screen.cells.fill(kBlankCharacter);
    insertScreen(std::move(screen));
}

void EditorSession::DuplicateScreen() {
    ProjectScreen screen = project.screens[std::size_t(currentScreen_)];
    screen.name = FreshScreenName(project);
    // The copied entry may hold old cells, so the live ones are taken from the set.
    screen.cells = ScreenCellsOf(set);
    insertScreen(std::move(screen));
}

picture::ProjectImportReport EditorSession::ImportScreen(const picture::RgbaImage& image,
                                                         const picture::ImportOptions& options, const std::string& name) {
    // The import works on a copy of the project, so a failed one leaves the document and the open
    // step as they were. A name that is empty or refused is replaced by a fresh one instead of
    // stopping the import.
    Project whole = WholeProject();
    const std::string screenName = !name.empty() && NameRefusal(whole, name).empty() ? name : FreshScreenName(whole);
    picture::ProjectImportReport report = picture::ImportPictureIntoProject(image, options, whole, screenName);
    if (!report.imported) return report;
    noteScreensBefore();
    project.screens[std::size_t(currentScreen_)].cells = ScreenCellsOf(set);
    // Only the last screen of the copy is taken over. The set that follows carries the name table
    // of the copy, which is why the cells of the imported screen are loaded right after it.
    project.screens.push_back(std::move(whole.screens.back()));
    currentScreen_ = ScreenCount() - 1;
    set = whole.set;  // the new characters; the rest of the set is as it was
    SetNameTable(set, project.screens.back().cells);
    RefreshAll();
    return report;
}

std::string EditorSession::RenameScreen(const std::string& name) {
    std::string& current = project.screens[std::size_t(currentScreen_)].name;
    if (std::string refusal = NameRefusal(project, name, current); !refusal.empty()) return refusal;
    noteScreensBefore();
    current = name;
    return {};
}

std::string EditorSession::DeleteScreen() {
    if (project.screens.size() == 1) return "The last screen cannot be deleted: a document holds at least one screen";
    // The cells of the screen being deleted are not stored in its entry; the note keeps them for
    // undo when a step is open.
    noteScreensBefore();
    project.screens.erase(project.screens.begin() + currentScreen_);
    // The same index now means the screen that followed. Deleting the last of three moves from 2
    // to 1.
    currentScreen_ = std::min(currentScreen_, int(project.screens.size()) - 1);
    SetNameTable(set, project.screens[std::size_t(currentScreen_)].cells);
    RefreshAll();
    return {};
}

// The live cells are stored first because the entry changes its place in the list. The name table
// stays the same, as the same screen remains current, so nothing is redrawn. A move past either
// end does nothing.
void EditorSession::moveScreen(int by) {
    const int to = currentScreen_ + by;
    if (to < 0 || to >= ScreenCount()) return;
    noteScreensBefore();
    project.screens[std::size_t(currentScreen_)].cells = ScreenCellsOf(set);
    std::swap(project.screens[std::size_t(currentScreen_)], project.screens[std::size_t(to)]);
    currentScreen_ = to;
}

void EditorSession::MoveScreenUp() { moveScreen(-1); }
void EditorSession::MoveScreenDown() { moveScreen(1); }

// Choosing a screen neither notes a change nor marks the document as modified. The range check
// also stops PreviousScreen and NextScreen at the ends, without wrapping.
void EditorSession::SelectScreen(int index) {
    if (index < 0 || index >= ScreenCount() || index == currentScreen_) return;
    switchScreen(index);
    RefreshAll();
}

void EditorSession::PreviousScreen() { SelectScreen(currentScreen_ - 1); }
void EditorSession::NextScreen() { SelectScreen(currentScreen_ + 1); }

}  // namespace tavik
