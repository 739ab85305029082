// Recording a step: the changed runs are found 8 bytes at a time and tables
// that did not change are skipped; whatever the alignment and length of a
// run, the step restores both states and names the one character or sprite it
// touched.

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "editor/UndoHistory.h"

using namespace tavik;

namespace {

// Byte k of the five tables in the history's order.
Byte& At(GraphicsSet& set, int k) {
    if (k < 2048) return set.PatternTable[k / 8][k % 8];
    if (k < 4096) return set.ColorTable[(k - 2048) / 8][k % 8];
    if (k < 4864) return set.NameTable[(k - 4096) / 24][(k - 4096) % 24];
    if (k < 6912) return set.SpritePatternTable[(k - 4864) / 32][(k - 4864) % 32];
    return set.SpriteColorTable[k - 6912];
}

struct Recorded {
    bool restores = false;
    std::optional<int> character, sprite;
};

// Records the change of the given runs (offset, length), undoes and redoes it.
Recorded RecordRuns(const std::vector<std::pair<int, int>>& runs) {
    GraphicsSet before;
    for (int k = 0; k < kSetBytes; ++k) At(before, k) = Byte(k * 7 + 3);
    GraphicsSet after = before;
    for (auto [offset, length] : runs)
        for (int k = offset; k < offset + length; ++k) At(after, k) ^= Byte(0x5A);
    UndoHistory history;
    Recorded result;
    if (!history.record("Edit", before, after)) return result;
    GraphicsSet set = after;
    const std::optional<StepTarget> target = history.undo(set);
    const bool undone = set == before;
    history.redo(set);
    result.restores = undone && set == after && target;
    if (target) {
        result.character = target->character;
        result.sprite = target->sprite;
    }
    return result;
}

}  // namespace

// A fault in the word-at-a-time search (a difference in the tail of a table
// or just past a word boundary missed, a run cut short or run on) loses or
// garbles bytes on undo or redo.
TEST(UndoRecording, RunsOfEveryAlignmentAndLengthComeBack) {
    for (int table : {0, 2048, 4096, 4864, 6912})
        for (int start = 0; start < 24; ++start)
            for (int length = 1; length <= 20; ++length) {
                const int end = table == 6912 ? kSetBytes : table + 2048;
                const int offset = std::min(table + start, end - length);
                EXPECT_TRUE(RecordRuns({{offset, length}}).restores) << "offset " << offset << " length " << length;
            }
    // The last bytes of every table, alone and together.
    for (int last : {2047, 4095, 4863, 6911, 6975}) EXPECT_TRUE(RecordRuns({{last, 1}}).restores) << last;
    EXPECT_TRUE(RecordRuns({{2047, 1}, {4095, 1}, {4863, 1}, {6911, 1}, {6975, 1}}).restores);
    EXPECT_TRUE(RecordRuns({{0, kSetBytes}}).restores) << "every byte";
}

// The step names its character or sprite only while every change belongs to
// it; a run straddling two of them, or two tables, names none.
TEST(UndoRecording, NamesTheOneCharacterOrSpriteTouched) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> runs;
        std::optional<int> character, sprite;
    };
    const std::vector<Case> cases = {
        {"one pattern row", {{8 * 9 + 3, 1}}, 9, std::nullopt},
        {"two rows apart in one character", {{8 * 9, 1}, {8 * 9 + 7, 1}}, 9, std::nullopt},
        {"a whole character", {{8 * 200, 8}}, 200, std::nullopt},
        {"pattern and colour of one character", {{8 * 40 + 1, 2}, {2048 + 8 * 40 + 5, 3}}, 40, std::nullopt},
        {"a run over two characters", {{8 * 9 + 6, 4}}, std::nullopt, std::nullopt},
        {"the last pattern row and the first colour row", {{2047, 2}}, std::nullopt, std::nullopt},
        {"a screen cell", {{4096 + 100, 1}}, std::nullopt, std::nullopt},
        {"a sprite's rows", {{4864 + 32 * 5 + 3, 20}}, std::nullopt, 5},
        {"a sprite's pattern and colour", {{4864 + 32 * 63, 32}, {6912 + 63, 1}}, std::nullopt, 63},
        {"a run over two sprites", {{4864 + 32 * 5 + 30, 4}}, std::nullopt, std::nullopt},
        {"two sprite colours", {{6912 + 1, 2}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const Recorded recorded = RecordRuns(c.runs);
        EXPECT_TRUE(recorded.restores) << c.what;
        EXPECT_EQ(recorded.character, c.character) << c.what;
        EXPECT_EQ(recorded.sprite, c.sprite) << c.what;
    }
}

TEST(UndoRecording, SameTablesComparesEveryTable) {
    GraphicsSet a;
    EXPECT_TRUE(SameTables(a, a));
    for (int k : {0, 2047, 2048, 4095, 4096, 4863, 4864, 6911, 6912, 6975}) {
        GraphicsSet b = a;
        At(b, k) = 1;
        EXPECT_FALSE(SameTables(a, b)) << k;
    }
}
