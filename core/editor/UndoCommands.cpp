/*
 * Brackets edits into undo steps: BeginStep copies the set, and EndStep gives that copy and the
 * current set to the history, which keeps the difference. Undo, Redo and MarkSaved close an open
 * step first, so pending edits are recorded before the history is used. After an undo or redo,
 * Modified tells whether the set is away from its clean state.
 */
#include "editor/EditorSession.h"

namespace tavik {

void EditorSession::BeginStep(std::string name) {
    // A begin inside an open step keeps the first snapshot and name, so the edits up to EndStep
    // form one step.
    if (stepOpen_) return;
    stepBefore_ = set;
    stepName_ = std::move(name);
    stepOpen_ = true;
}

void EditorSession::EndStep() {
    if (!stepOpen_) return;
    stepOpen_ = false;
    history.record(std::move(stepName_), stepBefore_, set);
}

bool EditorSession::CanUndo() const { return history.canUndo() || (stepOpen_ && !SameTables(set, stepBefore_)); }

std::string EditorSession::UndoName() const {
    if (stepOpen_ && !SameTables(set, stepBefore_)) return stepName_;
    return history.undoName();
}

namespace {

void Select(EditorSession& session, const StepTarget& target) {
    // An empty target leaves the selection as it is.
    if (target.character) session.state.CurrentCharacter = *target.character;
    if (target.sprite) session.state.CurrentSprite = *target.sprite;
}

}  // namespace

void EditorSession::Undo() {
    EndStep();
    const auto target = history.undo(set);
    if (!target) return;
    Select(*this, *target);
    state.Modified = !history.atClean();
    RefreshAll();
}

void EditorSession::Redo() {
    // If the open step holds changes, recording it drops the redoable steps, and the redo below
    // finds none.
    EndStep();
    const auto target = history.redo(set);
    if (!target) return;
    Select(*this, *target);
    state.Modified = !history.atClean();
    RefreshAll();
}

void EditorSession::StartFreshHistory() {
    // The open step is dropped unrecorded, so a later EndStep does nothing.
    stepOpen_ = false;
    history.clear();
}

void EditorSession::MarkSaved() {
    EndStep();
    history.markClean();
}

}  // namespace tavik
