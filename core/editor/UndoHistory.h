#pragma once
// The undo history of the graphics set and the project's screens. A step
// keeps only the bytes it changed (runs of old and new bytes, packed into one
// arena shared by all steps), so a single-pixel step costs a few dozen bytes;
// a step that added, removed, renamed or moved screens also keeps the screen
// list before and after.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/GraphicsSet.h"
#include "project/Project.h"

namespace tavik {

// The five tables seen as one sequence of bytes: pattern table, colour table
// (both character by character), name table (column by column), sprite
// patterns, sprite colours.
constexpr int kSetBytes = 2048 + 2048 + 768 + 2048 + 64;

// What one step touched, when it was a single character or sprite.
struct StepTarget {
    std::optional<int> character;  // pattern or colour rows of one character only
    std::optional<int> sprite;     // pattern or colour of one sprite only
};

// The screen list before and after a step that changed it. In both lists
// the current screen's cells are those of the set's name table then.
struct ScreenListChange {
    std::vector<ProjectScreen> before, after;
};

// Which screen was current before and after a step (the set's name table
// holds the current screen's cells), and whether the step changed cells or
// the screen list: undoing or redoing it must first make the screen it left
// current again.
struct StepScreens {
    int before = 0;
    int after = 0;
    bool cells = false;                      // the name table changed
    const ScreenListChange* list = nullptr;  // the screen list changed
    bool switches() const { return cells || list; }
};

// Whether the five tables of the two sets are equal, byte for byte.
bool SameTables(const GraphicsSet& a, const GraphicsSet& b);

class UndoHistory {
public:
    // Adds a step holding the differences between the two states; returns
    // false (and adds nothing) when they are equal. Drops the steps that could
    // have been redone.
    bool record(std::string name, const GraphicsSet& before, const GraphicsSet& after);
    // The same for a step of a project: beforeScreen and afterScreen are the
    // current screens (whose cells are the name tables of before and after);
    // list, when given, the screen list's change, kept when the lists differ.
    bool record(std::string name, const GraphicsSet& before, const GraphicsSet& after, int beforeScreen, int afterScreen,
                ScreenListChange* list = nullptr);

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    // The name of the step the next undo or redo applies ("" when none).
    const std::string& undoName() const;
    const std::string& redoName() const;

    // Undoes or redoes one step on the set; nothing when there is none.
    // Returns what the step touched.
    std::optional<StepTarget> undo(GraphicsSet& set);
    std::optional<StepTarget> redo(GraphicsSet& set);
    // The screens of the step the next undo or redo applies (nullopt when none).
    std::optional<StepScreens> undoScreens() const;
    std::optional<StepScreens> redoScreens() const;

    // A fresh history (New, Open, Close); the set as it is now is clean.
    void clear();
    // The set as it is now is the saved state (Save).
    void markClean() { clean_ = position_; }
    // No state counts as saved any more, until the next markClean.
    void forgetClean() { clean_.reset(); }
    // Whether the set is in the state of the last clear or markClean.
    bool atClean() const { return clean_ == position_; }

    std::size_t steps() const { return steps_.size(); }
    // Bytes held by the history, for the benchmarks.
    std::size_t memoryUsed() const;

private:
    struct Step {
        std::uint32_t begin;  // in arena_
        std::uint32_t end;
        std::uint16_t nameIndex;  // in names_
        StepTarget target;
    };
    // The screens of a step that left the first screen or changed the list;
    // the other steps (every step of a one-screen document) keep none, so
    // that they cost what they did before there were screens.
    struct ScreenRecord {
        std::size_t step;  // in steps_
        int before, after;
        std::optional<ScreenListChange> list;
    };
    StepScreens screensOf(std::size_t step) const;
    void dropRedoSteps();

    void apply(const Step& step, GraphicsSet& set, bool forward) const;
    std::uint16_t internName(std::string name);

    std::vector<Step> steps_;
    std::vector<std::uint8_t> arena_;  // runs: u16 offset, u16 length, old bytes, new bytes
    std::vector<std::string> names_;   // the few distinct step names
    std::vector<ScreenRecord> screenRecords_;  // in step order
    std::size_t position_ = 0;         // steps_[0, position_) are done
    std::optional<std::size_t> clean_ = 0;
};

}  // namespace tavik
