/*
 * Gathers the edits between BeginStep and EndStep into one undo step and moves the document back
 * and forth through the history. BeginStep copies the set and empties the notes; editing commands
 * then note the old screens, metatiles and maps before they change them; EndStep hands old and new
 * state to the history. Undo and Redo close an open step first, so they work on recorded steps.
 */
#include "editor/EditorSession.h"

#include <algorithm>

namespace tavik {

void EditorSession::BeginStep(std::string name) {
    // A step already open continues under its first name and with its first copies, so nested
    // calls end up as one step.
    if (stepOpen_) return;
    stepBefore_ = set;
    stepName_ = std::move(name);
    stepOpen_ = true;
    stepScreen_ = currentScreen_;
    stepScreensBefore_.reset();
    stepMetatilesBefore_.reset();
    stepMapsBefore_.reset();
    stepCells_.clear();
    stepMap_ = currentMap_;
}

ProjectChange EditorSession::projectChange() {
    ProjectChange change;
    change.mapBefore = stepMap_;
    change.mapAfter = currentMap_;
    // Undoing a stroke shows the map it painted.
    if (!stepMapsBefore_ && !stepCells_.empty()) change.mapBefore = stepCells_.back().map;
    if (stepMetatilesBefore_) {
        change.metatilesBefore = std::move(stepMetatilesBefore_);
        change.metatilesAfter = project.metatiles;
    }
    if (stepMapsBefore_) {
        change.mapsBefore = std::move(stepMapsBefore_);
        change.mapsAfter = project.maps;
    } else {
        // Each cell once, with the byte it had first and the one it has now.
        std::stable_sort(stepCells_.begin(), stepCells_.end(), [](const MapCellChange& a, const MapCellChange& b) {
            return a.map != b.map ? a.map < b.map : a.cell < b.cell;
        });
        // std::unique keeps the first entry of each cell, and the stable sort left the entries of
        // a cell in painting order, so the kept one has the byte from before the step.
        const auto last = std::unique(stepCells_.begin(), stepCells_.end(), [](const MapCellChange& a, const MapCellChange& b) {
            return a.map == b.map && a.cell == b.cell;
        });
        stepCells_.erase(last, stepCells_.end());
        // The kept entry knows only the result of the first painting. A cell painted 0 to 3 and
        // then 3 to 7 is recorded as 0 to 7, with the 7 read from the map.
        for (MapCellChange& cell : stepCells_) cell.after = project.maps[std::size_t(cell.map)].cells[cell.cell];
        change.cells = std::move(stepCells_);
    }
    // A moved-from optional still counts as holding a value, so these resets are needed for the
    // notes to read as empty.
    stepMetatilesBefore_.reset();
    stepMapsBefore_.reset();
    stepCells_.clear();
    return change;
}

// Passes to the history only what was noted during the step. The history compares the states
// itself, so a step that changed nothing is not recorded.
void EditorSession::EndStep() {
    if (!stepOpen_) return;
    stepOpen_ = false;
    if (projectNoted()) {
        ProjectChange change = projectChange();
        std::optional<ScreenListChange> list;
        if (stepScreensBefore_) list = ScreenListChange{std::move(*stepScreensBefore_), screensWith(set)};
        stepScreensBefore_.reset();
        history.record(std::move(stepName_), stepBefore_, set, stepScreen_, currentScreen_, list ? &*list : nullptr, &change);
        return;
    }
    if (!stepScreensBefore_) {
        history.record(std::move(stepName_), stepBefore_, set, stepScreen_, currentScreen_);
        return;
    }
    ScreenListChange list{std::move(*stepScreensBefore_), screensWith(set)};
    stepScreensBefore_.reset();
    history.record(std::move(stepName_), stepBefore_, set, stepScreen_, currentScreen_, &list);
}

namespace {

// A note counts as a change without comparing contents; the tables are compared only when nothing
// was noted.
bool OpenStepChanged(const EditorSession& session, const GraphicsSet& before, bool noted) {
    return session.StepOpen() && (noted || !SameTables(session.set, before));
}

}  // namespace

// An open step with changes counts too, because Undo closes and records it before going back.
bool EditorSession::CanUndo() const {
    return history.canUndo() || OpenStepChanged(*this, stepBefore_, stepScreensBefore_.has_value() || projectNoted());
}

std::string EditorSession::UndoName() const {
    if (OpenStepChanged(*this, stepBefore_, stepScreensBefore_.has_value() || projectNoted())) return stepName_;
    return history.undoName();
}

namespace {

// The history names a character or sprite only if all byte changes of the step belong to it;
// otherwise the selection stays.
void Select(EditorSession& session, const StepTarget& target) {
    if (target.character) session.state.CurrentCharacter = *target.character;
    if (target.sprite) session.state.CurrentSprite = *target.sprite;
}

}  // namespace

void EditorSession::Undo() {
    EndStep();
    const std::optional<StepScreens> screens = history.undoScreens();
    if (!screens) return;
    // The runs of the step lead back from the name table as it was when the step ended, so the
    // screen current at that moment must be in the set before they are applied.
    if (screens->switches()) switchScreen(screens->after);
    if (screens->list) project.screens = screens->list->before;
    // Must come before history.undo, which moves the position: both this call and undoScreens look
    // up the step that is still the last one done.
    const std::optional<StepMaps> maps = history.undoProject(project.metatiles, project.maps);
    const auto target = history.undo(set);
    // The runs have already brought back the cells of this screen, so only the index changes.
    // Calling switchScreen here would store those cells under the wrong screen.
    if (screens->switches()) currentScreen_ = screens->before;
    if (maps) currentMap_ = maps->before;
    clampMapAndMetatile();
    Select(*this, *target);
    state.Modified = !history.atClean();
    RefreshAll();
}

void EditorSession::Redo() {
    // If the open step changed something, recording it drops the undone steps, and there is
    // nothing left to redo.
    EndStep();
    const std::optional<StepScreens> screens = history.redoScreens();
    if (!screens) return;
    // The mirror of Undo: the screen from the start of the step must be in the set before the new
    // bytes are applied.
    if (screens->switches()) switchScreen(screens->before);
    if (screens->list) project.screens = screens->list->after;
    const std::optional<StepMaps> maps = history.redoProject(project.metatiles, project.maps);
    const auto target = history.redo(set);
    if (screens->switches()) currentScreen_ = screens->after;
    if (maps) currentMap_ = maps->after;
    clampMapAndMetatile();
    Select(*this, *target);
    state.Modified = !history.atClean();
    RefreshAll();
}

void EditorSession::StartFreshHistory() {
    stepOpen_ = false;
    stepScreensBefore_.reset();
    stepMetatilesBefore_.reset();
    stepMapsBefore_.reset();
    stepCells_.clear();
    history.clear();
}

void EditorSession::MarkSaved() {
    // The open step is closed first, so that the clean mark lies after its changes and not before
    // them.
    EndStep();
    history.markClean();
}

}  // namespace tavik
