#pragma once
// The undo history of the graphics set and the project's screens. A step
// keeps only the bytes it changed (runs of old and new bytes, packed into one
// arena shared by all steps), so a single-pixel step costs a few dozen bytes;
// a step that added, removed, renamed or moved screens also keeps the screen
// list before and after. Map cells a step painted are kept the same way, as
// runs of old and new bytes in the arena; a step that changed the metatiles
// or the map list (a new, deleted or resized map) keeps the metatiles and
// the maps it changed, before and after.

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

// One map cell a step changed: the map's index, the cell's (row by row).
struct MapCellChange {
    int map;
    std::uint32_t cell;
    Byte before, after;
};

// What a step changed of a project's metatiles and maps. The lists, when
// given, replace the cells: mapsBefore and mapsAfter hold every map.
struct ProjectChange {
    std::optional<MetatileSet> metatilesBefore, metatilesAfter;  // both or neither
    std::optional<std::vector<TileMap>> mapsBefore, mapsAfter;   // both or neither
    std::vector<MapCellChange> cells;  // by map then cell, each cell once
    int mapBefore = -1, mapAfter = -1;  // the current map before and after the step
};

// The current map before and after a step, when it changed metatiles or maps.
struct StepMaps {
    int before = -1;
    int after = -1;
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
                ScreenListChange* list = nullptr, ProjectChange* change = nullptr);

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
    // Undoes or redoes the metatiles and maps of the step the next undo or
    // redo applies; call before undo(set) or redo(set). nullopt when that step
    // left them as they were.
    std::optional<StepMaps> undoProject(MetatileSet& metatiles, std::vector<TileMap>& maps) const;
    std::optional<StepMaps> redoProject(MetatileSet& metatiles, std::vector<TileMap>& maps) const;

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
    // The metatiles and maps of a step that changed them.
    struct ProjectRecord {
        std::size_t step;  // in steps_
        int mapBefore, mapAfter;
        std::uint32_t cellsBegin, cellsEnd;  // in arena_: u16 map, u32 cell, u32 length, old bytes, new bytes
        std::optional<MetatileSet> metatilesBefore, metatilesAfter;
        // The maps from mapsAt on that differ, before and after; the maps
        // before and after them are the same in both lists and not kept.
        std::size_t mapsAt = 0;
        std::optional<std::vector<TileMap>> mapsBefore, mapsAfter;
    };
    StepScreens screensOf(std::size_t step) const;
    const ProjectRecord* projectRecordOf(std::size_t step) const;
    std::optional<StepMaps> applyProject(std::size_t step, MetatileSet& metatiles, std::vector<TileMap>& maps,
                                         bool forward) const;
    void recordProject(ProjectChange& change);
    void dropRedoSteps();

    void apply(const Step& step, GraphicsSet& set, bool forward) const;
    std::uint16_t internName(std::string name);

    std::vector<Step> steps_;
    std::vector<std::uint8_t> arena_;  // runs: u16 offset, u16 length, old bytes, new bytes
    std::vector<std::string> names_;   // the few distinct step names
    std::vector<ScreenRecord> screenRecords_;  // in step order
    std::vector<ProjectRecord> projectRecords_;  // in step order
    std::size_t position_ = 0;         // steps_[0, position_) are done
    std::optional<std::size_t> clean_ = 0;
};

}  // namespace tavik
