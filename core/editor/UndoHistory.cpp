/*
 * Stores undo steps as runs of changed bytes instead of copies of the set. Recording compares two
 * sets and appends the old and new bytes of each differing stretch to one shared arena; undo and
 * redo copy one side back. Changes to screens, metatiles and maps hang on separate records, sorted
 * by step number. position_ divides the done steps from the undone ones, and a new step drops the
 * undone ones first. The lookups of screens and project changes use position_, so callers need
 * them before undo or redo moves it.
 */
#include "editor/UndoHistory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace tavik {

namespace {

// The code below treats each table as one flat stretch of bytes starting at its first row, which
// holds only if the arrays have no padding.
static_assert(sizeof(GraphicsSet::PatternTable) == 2048 && sizeof(GraphicsSet::ColorTable) == 2048 &&
                  sizeof(GraphicsSet::NameTable) == 768 && sizeof(GraphicsSet::SpritePatternTable) == 2048 &&
                  sizeof(GraphicsSet::SpriteColorTable) == 64,
              "the tables are packed byte arrays");

// The five tables are laid end to end in one range of offsets, each starting where the one before
// ends: 4096 + 768 = 4864, and 4864 + 2048 = 6912. The range ends at 6976, so an offset fits in
// the 16 bits of a run header.
constexpr int kColorOffset = 2048;
constexpr int kNameOffset = 4096;
constexpr int kSpritePatternOffset = 4864;
constexpr int kSpriteColorOffset = 6912;

struct Table {
    int offset;
    Byte* data;
    int size;
};

std::array<Table, 5> Tables(GraphicsSet& set) {
    return {{{0, set.PatternTable.front().data(), 2048},
             {kColorOffset, set.ColorTable.front().data(), 2048},
             {kNameOffset, set.NameTable.front().data(), 768},
             {kSpritePatternOffset, set.SpritePatternTable.front().data(), 2048},
             {kSpriteColorOffset, set.SpriteColorTable.data(), 64}}};
}

// Lets one list of tables serve both cases. The pointers obtained from a const set must only be
// read, as record and SameTables do.
std::array<Table, 5> Tables(const GraphicsSet& set) { return Tables(const_cast<GraphicsSet&>(set)); }

// Writes the low byte first, so 4864 (0x1300) is stored as 0x00, 0x13. The arena has no alignment,
// which is why numbers go in and out byte by byte. Only values from 0 to 65535 survive.
void PutU16(std::uint8_t* out, int value) {
    out[0] = std::uint8_t(value & 0xFF);
    out[1] = std::uint8_t(value >> 8);
}
int GetU16(const std::uint8_t* at) { return at[0] | (at[1] << 8); }
void PutU32(std::uint8_t* out, std::uint32_t value) {
    PutU16(out, int(value & 0xFFFF));
    PutU16(out + 2, int(value >> 16));
}
std::uint32_t GetU32(const std::uint8_t* at) { return std::uint32_t(GetU16(at)) | (std::uint32_t(GetU16(at + 2)) << 16); }
// Two bytes for the map, four for the first cell and four for the length; the old bytes and then
// the new ones follow.
constexpr std::size_t kCellRunHeader = 10;

// A note alone is no change: the copies must differ. Whoever fills in a "before" must fill in its
// "after" as well, since it is read without a test.
bool Changes(const ProjectChange& change) {
    return (change.metatilesBefore && *change.metatilesBefore != *change.metatilesAfter) ||
           (change.mapsBefore && *change.mapsBefore != *change.mapsAfter) ||
           std::any_of(change.cells.begin(), change.cells.end(), [](const MapCellChange& c) { return c.before != c.after; });
}

// Which character or sprite a changed offset belongs to.
std::optional<int> CharacterOf(int offset) {
    // The remainder folds the pattern and colour tables onto each other: offsets 16 and 2064 both
    // give 16, so shape and colours of one character count as the same character. Name table
    // offsets belong to none.
    if (offset < kNameOffset) return (offset % kColorOffset) / kCharacterRows;
    return std::nullopt;
}
std::optional<int> SpriteOf(int offset) {
    // A sprite has one byte in this table, so offset 6915 is sprite 3.
    if (offset >= kSpriteColorOffset) return offset - kSpriteColorOffset;
    if (offset >= kSpritePatternOffset) return (offset - kSpritePatternOffset) / kSpriteBytes;
    return std::nullopt;
}

// Narrows the target by one changed offset: a step keeps a character (or a
// sprite) only while every change belongs to it.
void Narrow(StepTarget& target, bool first, int offset) {
    // The first change sets the value, and a different one clears it for good: an empty value
    // never equals a later number, and so it is reset again. The flag is needed because an empty
    // value alone could mean either no change so far or a disagreement.
    auto narrow = [&](std::optional<int>& kept, std::optional<int> of) {
        if (first) kept = of;
        else if (kept != of) kept.reset();
    };
    narrow(target.character, CharacterOf(offset));
    narrow(target.sprite, SpriteOf(offset));
}

// undoName and redoName return references, so the empty name must outlive the call.
const std::string kNoName;

// memcpy reads a word from any address; a direct read through a wider pointer would need alignment
// that a byte position does not guarantee.
std::uint64_t Load8(const Byte* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The first offset from i on at which the two tables differ (size when
// none), compared 32 bytes at a time (one branch for four words), then 8.
int FirstDifference(const Byte* a, const Byte* b, int i, int size) {
    // The XOR of equal words is zero, so the OR of all four is zero only when all 32 bytes match.
    // The bound i + 32 <= size keeps the reads inside the table, and the shorter loops finish the
    // rest and find the exact byte.
    while (i + 32 <= size && ((Load8(a + i) ^ Load8(b + i)) | (Load8(a + i + 8) ^ Load8(b + i + 8)) |
                              (Load8(a + i + 16) ^ Load8(b + i + 16)) | (Load8(a + i + 24) ^ Load8(b + i + 24))) == 0)
        i += 32;
    while (i + 8 <= size && Load8(a + i) == Load8(b + i)) i += 8;
    while (i < size && a[i] == b[i]) ++i;
    return i;
}

}  // namespace

// Steps with the same name share one entry and keep only its 16-bit index. Entries are not
// removed, not even by clear(), so the indices stay valid.
std::uint16_t UndoHistory::internName(std::string name) {
    const auto found = std::find(names_.begin(), names_.end(), name);
    if (found != names_.end()) return std::uint16_t(found - names_.begin());
    names_.push_back(std::move(name));
    return std::uint16_t(names_.size() - 1);
}

// Records the changes of the set alone. A run is a 16-bit offset, a 16-bit length, the old bytes
// and the new bytes. If bytes 10 to 12 of the colour table change, the run has offset 2058 and
// length 3 and takes 4 + 2 * 3 = 10 bytes.
bool UndoHistory::record(std::string name, const GraphicsSet& before, const GraphicsSet& after) {
    const auto old = Tables(before);
    const auto now = Tables(after);
    // A table that did not change is skipped whole.
    std::array<bool, 5> changed{};
    bool any = false;
    for (std::size_t t = 0; t < old.size(); ++t) any |= changed[t] = std::memcmp(old[t].data, now[t].data, std::size_t(old[t].size)) != 0;
    if (!any) return false;  // nothing changed: no step, the redo steps stay

    // Must come before the start of the new step is read from the arena size, because dropping
    // steps shortens the arena.
    if (position_ < steps_.size()) dropRedoSteps();
    const auto begin = std::uint32_t(arena_.size());
    StepTarget target;
    bool first = true;
    for (std::size_t t = 0; t < old.size(); ++t) {
        if (!changed[t]) continue;
        const Table& a = old[t];
        const Table& b = now[t];
        // Each run is a stretch in which every byte differs, and the search goes on behind it.
        // Since i and j stay below the table's size, a run never crosses into the next table,
        // which apply and screensOf rely on.
        for (int i = FirstDifference(a.data, b.data, 0, a.size); i < a.size; i = FirstDifference(a.data, b.data, i, a.size)) {
            int j = i + 1;
            while (j < a.size && a.data[j] != b.data[j]) ++j;
            const std::size_t length = std::size_t(j - i), at = arena_.size();
            arena_.resize(at + 4 + 2 * length);
            // Taken after the resize, which may move the arena in memory.
            std::uint8_t* out = arena_.data() + at;
            PutU16(out, a.offset + i);
            PutU16(out + 2, j - i);
            std::memcpy(out + 4, a.data + i, length);
            std::memcpy(out + 4 + length, b.data + i, length);
            // Within one table the character (or sprite) of an offset only
            // grows: the run's first and last bytes narrow as all its bytes would.
            Narrow(target, first, a.offset + i);
            Narrow(target, false, a.offset + j - 1);
            first = false;
            i = j;
        }
    }
    steps_.push_back({begin, std::uint32_t(arena_.size()), internName(std::move(name)), target});
    position_ = steps_.size();
    return true;
}

// Call only when there are undone steps. With five steps and position 3, the arena is cut back to
// the start of step 3, and the records of steps 3 and 4 go. The arena must be cut while steps_
// still holds that start; the records are in step order, so removing them from the back is enough.
void UndoHistory::dropRedoSteps() {
    // The steps that could have been redone go, with their bytes and screens.
    arena_.resize(steps_[position_].begin);
    while (!screenRecords_.empty() && screenRecords_.back().step >= position_) screenRecords_.pop_back();
    while (!projectRecords_.empty() && projectRecords_.back().step >= position_) projectRecords_.pop_back();
    steps_.resize(position_);
    // A clean mark equal to position_ is the present state and stays.
    if (clean_ && *clean_ > position_) clean_.reset();  // that state can no longer be reached
}

// Adds the screen list and project changes to what the shorter record stores. Both pointers may be
// null; what is kept is moved out of them, so the caller must not use their contents afterwards.
// Returns false, with the undone steps intact, when nothing differs.
bool UndoHistory::record(std::string name, const GraphicsSet& before, const GraphicsSet& after, int beforeScreen,
                         int afterScreen, ScreenListChange* list, ProjectChange* change) {
    // Both comparisons are made before anything is moved out of list or change.
    const bool listChanged = list && list->before != list->after;
    const bool projectChanged = change && Changes(*change);
    if (!record(name, before, after)) {
        if (!listChanged && !projectChanged) return false;
        // Only the screen list changed: a step without runs.
        if (position_ < steps_.size()) dropRedoSteps();
        // Start and end are equal, so undo and redo find no bytes to copy for this step.
        const auto at = std::uint32_t(arena_.size());
        steps_.push_back({at, at, internName(std::move(name)), StepTarget{}});
        position_ = steps_.size();
    }
    // A step that stays on screen 0 and leaves the list alone gets no record; screensOf then
    // returns its result without screens from a record.
    if (beforeScreen != 0 || afterScreen != 0 || listChanged) {
        std::optional<ScreenListChange> kept;
        if (listChanged) kept = std::move(*list);
        screenRecords_.push_back({steps_.size() - 1, beforeScreen, afterScreen, std::move(kept)});
    }
    if (projectChanged) recordProject(*change);
    return true;
}

// The step must already be in steps_, because the record takes the number of the last one. The
// cells must be sorted by map and cell, without duplicates, for neighbours to join into runs;
// projectChange delivers them so.
void UndoHistory::recordProject(ProjectChange& change) {
    // The cell runs follow the step's runs of the set, before the next step's.
    const auto begin = std::uint32_t(arena_.size());
    const std::vector<MapCellChange>& cells = change.cells;
    for (std::size_t i = 0; i < cells.size();) {
        if (cells[i].before == cells[i].after) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // A run goes on while the next entry is the next cell of the same map and really changed.
        // Changed cells 40, 41 and 43 make two runs: 40 to 41 with 10 + 4 bytes, and 43 with 10 +
        // 2.
        while (j < cells.size() && cells[j].map == cells[i].map && cells[j].cell == cells[i].cell + (j - i) &&
               cells[j].before != cells[j].after)
            ++j;
        const std::size_t length = j - i, at = arena_.size();
        arena_.resize(at + kCellRunHeader + 2 * length);
        std::uint8_t* out = arena_.data() + at;
        PutU16(out, cells[i].map);
        PutU32(out + 2, cells[i].cell);
        PutU32(out + 6, std::uint32_t(length));
        for (std::size_t k = 0; k < length; ++k) {
            out[kCellRunHeader + k] = cells[i + k].before;
            out[kCellRunHeader + length + k] = cells[i + k].after;
        }
        i = j;
    }
    // The cell runs lie behind the end of the step's own runs, so apply never reads them. Without
    // changed cells both bounds are equal.
    ProjectRecord record{steps_.size() - 1, change.mapBefore, change.mapAfter, begin, std::uint32_t(arena_.size()), {}, {}, 0, {}, {}};
    if (change.metatilesBefore && *change.metatilesBefore != *change.metatilesAfter) {
        record.metatilesBefore = std::move(change.metatilesBefore);
        record.metatilesAfter = std::move(change.metatilesAfter);
    }
    if (change.mapsBefore && *change.mapsBefore != *change.mapsAfter) {
        // Only the maps that differ: a new, renamed or resized map keeps
        // that map, not every map of the project.
        std::vector<TileMap>& before = *change.mapsBefore;
        std::vector<TileMap>& after = *change.mapsAfter;
        // Trims the equal maps at the front and then at the back. Inserting X into A, B, C after A
        // leaves first = 1, endBefore = 1 and endAfter = 2: nothing before, X after. The tests
        // against first keep the two trims from overlapping when equal maps stand side by side.
        std::size_t first = 0, endBefore = before.size(), endAfter = after.size();
        while (first < endBefore && first < endAfter && before[first] == after[first]) ++first;
        while (endBefore > first && endAfter > first && before[endBefore - 1] == after[endAfter - 1]) --endBefore, --endAfter;
        const auto kept = [](std::vector<TileMap>& maps, std::size_t from, std::size_t to) {
            return std::vector<TileMap>(std::make_move_iterator(maps.begin() + std::ptrdiff_t(from)),
                                        std::make_move_iterator(maps.begin() + std::ptrdiff_t(to)));
        };
        record.mapsAt = first;
        // This may be an empty list, as for a new map, but it is still set; applyProject tells by
        // that whether the maps changed.
        record.mapsBefore = kept(before, first, endBefore);
        record.mapsAfter = kept(after, first, endAfter);
    }
    projectRecords_.push_back(std::move(record));
}

const UndoHistory::ProjectRecord* UndoHistory::projectRecordOf(std::size_t step) const {
    // The binary search works because records are appended with the newest step number and dropped
    // only from the end.
    const auto record = std::lower_bound(projectRecords_.begin(), projectRecords_.end(), step,
                                         [](const ProjectRecord& r, std::size_t s) { return r.step < s; });
    return record != projectRecords_.end() && record->step == step ? &*record : nullptr;
}

std::optional<StepMaps> UndoHistory::applyProject(std::size_t step, MetatileSet& metatiles, std::vector<TileMap>& maps,
                                                  bool forward) const {
    const ProjectRecord* record = projectRecordOf(step);
    // Without a record there is nothing to apply, and the empty result tells the caller to keep
    // its current map.
    if (!record) return std::nullopt;
    if (record->metatilesBefore) metatiles = forward ? *record->metatilesAfter : *record->metatilesBefore;
    if (record->mapsBefore) {
        // Only the length of "from" is used: that many maps are replaced at mapsAt. This is right
        // only if the maps are exactly as the step left them, or as they were before it when
        // redoing, so steps must be applied one by one in order.
        const std::vector<TileMap>& from = forward ? *record->mapsBefore : *record->mapsAfter;
        const std::vector<TileMap>& to = forward ? *record->mapsAfter : *record->mapsBefore;
        const auto at = maps.begin() + std::ptrdiff_t(record->mapsAt);
        maps.insert(maps.erase(at, at + std::ptrdiff_t(from.size())), to.begin(), to.end());
    }
    const std::uint8_t* at = arena_.data() + record->cellsBegin;
    const std::uint8_t* end = arena_.data() + record->cellsEnd;
    while (at < end) {
        const std::uint32_t cell = GetU32(at + 2), length = GetU32(at + 6);
        // The old bytes come first and the new ones "length" bytes later, so the direction only
        // shifts the source.
        std::memcpy(maps[std::size_t(GetU16(at))].cells.data() + cell, at + kCellRunHeader + (forward ? length : 0), length);
        at += kCellRunHeader + 2 * std::size_t(length);
    }
    return StepMaps{record->mapBefore, record->mapAfter};
}

// Looks up the last done step without moving position_, so it must be called before undo, which
// does move it.
std::optional<StepMaps> UndoHistory::undoProject(MetatileSet& metatiles, std::vector<TileMap>& maps) const {
    if (!canUndo()) return std::nullopt;
    return applyProject(position_ - 1, metatiles, maps, false);
}

// The step to redo is the one at position_, so this must likewise come before redo.
std::optional<StepMaps> UndoHistory::redoProject(MetatileSet& metatiles, std::vector<TileMap>& maps) const {
    if (!canRedo()) return std::nullopt;
    return applyProject(position_, metatiles, maps, true);
}

bool SameTables(const GraphicsSet& a, const GraphicsSet& b) {
    const auto x = Tables(a);
    const auto y = Tables(b);
    for (std::size_t t = 0; t < x.size(); ++t)
        if (std::memcmp(x[t].data, y[t].data, std::size_t(x[t].size)) != 0) return false;
    return true;
}

// Copies one side of each run back into the table its offset falls in. The runs of a step do not
// overlap, so their order does not matter in either direction.
void UndoHistory::apply(const Step& step, GraphicsSet& set, bool forward) const {
    const auto tables = Tables(set);
    const std::uint8_t* at = arena_.data() + step.begin;
    const std::uint8_t* end = arena_.data() + step.end;
    while (at < end) {
        const int offset = GetU16(at);
        const int length = GetU16(at + 2);
        const std::uint8_t* bytes = at + 4 + (forward ? length : 0);
        for (const Table& table : tables)
            if (offset >= table.offset && offset < table.offset + table.size) {
                std::memcpy(table.data + (offset - table.offset), bytes, std::size_t(length));
                break;
            }
        at += 4 + 2 * length;
    }
}

std::optional<StepTarget> UndoHistory::undo(GraphicsSet& set) {
    if (!canUndo()) return std::nullopt;
    // The position goes down first: with position 3, step 2 is undone and becomes the next one to
    // redo.
    const Step& step = steps_[--position_];
    apply(step, set, false);
    return step.target;
}

std::optional<StepTarget> UndoHistory::redo(GraphicsSet& set) {
    if (!canRedo()) return std::nullopt;
    const Step& step = steps_[position_++];
    apply(step, set, true);
    return step.target;
}

// Collects what the caller must know about screens before it applies a step. The list is a pointer
// into the records, not a copy, so it must be used before the history is cleared or another step
// is recorded.
StepScreens UndoHistory::screensOf(std::size_t index) const {
    StepScreens screens;
    const auto record = std::lower_bound(screenRecords_.begin(), screenRecords_.end(), index,
                                         [](const ScreenRecord& r, std::size_t step) { return r.step < step; });
    if (record != screenRecords_.end() && record->step == index) {
        screens.before = record->before;
        screens.after = record->after;
        if (record->list) screens.list = &*record->list;
    }
    const Step& step = steps_[index];
    // Walks from header to header, 4 bytes plus two copies of the run. Testing the start of a run
    // is enough, as a run stays within one table.
    for (const std::uint8_t* at = arena_.data() + step.begin; at < arena_.data() + step.end; at += 4 + 2 * GetU16(at + 2))
        if (const int offset = GetU16(at); offset >= kNameOffset && offset < kSpritePatternOffset) screens.cells = true;
    return screens;
}

std::optional<StepScreens> UndoHistory::undoScreens() const {
    if (!canUndo()) return std::nullopt;
    return screensOf(position_ - 1);
}

std::optional<StepScreens> UndoHistory::redoScreens() const {
    if (!canRedo()) return std::nullopt;
    return screensOf(position_);
}

const std::string& UndoHistory::undoName() const { return canUndo() ? names_[steps_[position_ - 1].nameIndex] : kNoName; }
const std::string& UndoHistory::redoName() const { return canRedo() ? names_[steps_[position_].nameIndex] : kNoName; }

// The buffers are shrunk as well, since clear alone keeps their capacity. The names stay for
// reuse. Position and clean mark both become 0, so the state at this moment counts as the saved
// one.
void UndoHistory::clear() {
    steps_.clear();
    steps_.shrink_to_fit();
    arena_.clear();
    arena_.shrink_to_fit();
    screenRecords_.clear();
    screenRecords_.shrink_to_fit();
    projectRecords_.clear();
    projectRecords_.shrink_to_fit();
    position_ = 0;
    clean_ = 0;
}

// An estimate from capacities, not an exact count. Every metatile is counted at the largest size
// allowed, and some parts, such as the names of screens and maps, are not counted separately.
std::size_t UndoHistory::memoryUsed() const {
    std::size_t bytes = sizeof(*this) + steps_.capacity() * sizeof(Step) + arena_.capacity();
    for (const std::string& name : names_) bytes += sizeof(name) + name.capacity();
    bytes += screenRecords_.capacity() * sizeof(ScreenRecord);
    for (const ScreenRecord& record : screenRecords_)
        if (record.list)
            for (const auto* screens : {&record.list->before, &record.list->after}) bytes += screens->capacity() * sizeof(ProjectScreen);
    bytes += projectRecords_.capacity() * sizeof(ProjectRecord);
    for (const ProjectRecord& record : projectRecords_) {
        if (record.metatilesBefore)
            for (const auto* tiles : {&record.metatilesBefore->tiles, &record.metatilesAfter->tiles})
                bytes += tiles->capacity() * (sizeof(std::vector<Byte>) + kMaxMetatileSide * kMaxMetatileSide);
        if (record.mapsBefore)
            for (const auto* maps : {&*record.mapsBefore, &*record.mapsAfter})
                for (const TileMap& map : *maps) bytes += sizeof(TileMap) + map.cells.capacity();
    }
    return bytes;
}

}  // namespace tavik
