#include "editor/EditorSession.h"

namespace tavik {

void EditorSession::BeginStep(std::string name) {
    if (stepOpen_) return;
    stepBefore_ = set;
    stepName_ = std::move(name);
    stepOpen_ = true;
    stepScreen_ = currentScreen_;
    stepScreensBefore_.reset();
}

void EditorSession::EndStep() {
    if (!stepOpen_) return;
    stepOpen_ = false;
    if (!stepScreensBefore_) {
        history.record(std::move(stepName_), stepBefore_, set, stepScreen_, currentScreen_);
        return;
    }
    ScreenListChange list{std::move(*stepScreensBefore_), screensWith(set)};
    stepScreensBefore_.reset();
    history.record(std::move(stepName_), stepBefore_, set, stepScreen_, currentScreen_, &list);
}

namespace {

bool OpenStepChanged(const EditorSession& session, const GraphicsSet& before, bool screensNoted) {
    return session.StepOpen() && (screensNoted || !SameTables(session.set, before));
}

}  // namespace

bool EditorSession::CanUndo() const {
    return history.canUndo() || OpenStepChanged(*this, stepBefore_, stepScreensBefore_.has_value());
}

std::string EditorSession::UndoName() const {
    if (OpenStepChanged(*this, stepBefore_, stepScreensBefore_.has_value())) return stepName_;
    return history.undoName();
}

namespace {

void Select(EditorSession& session, const StepTarget& target) {
    if (target.character) session.state.CurrentCharacter = *target.character;
    if (target.sprite) session.state.CurrentSprite = *target.sprite;
}

}  // namespace

void EditorSession::Undo() {
    EndStep();
    const std::optional<StepScreens> screens = history.undoScreens();
    if (!screens) return;
    if (screens->switches()) switchScreen(screens->after);
    if (screens->list) project.screens = screens->list->before;
    const auto target = history.undo(set);
    if (screens->switches()) currentScreen_ = screens->before;
    Select(*this, *target);
    state.Modified = !history.atClean();
    RefreshAll();
}

void EditorSession::Redo() {
    EndStep();
    const std::optional<StepScreens> screens = history.redoScreens();
    if (!screens) return;
    if (screens->switches()) switchScreen(screens->before);
    if (screens->list) project.screens = screens->list->after;
    const auto target = history.redo(set);
    if (screens->switches()) currentScreen_ = screens->after;
    Select(*this, *target);
    state.Modified = !history.atClean();
    RefreshAll();
}

void EditorSession::StartFreshHistory() {
    stepOpen_ = false;
    stepScreensBefore_.reset();
    history.clear();
}

void EditorSession::MarkSaved() {
    EndStep();
    history.markClean();
}

}  // namespace tavik
