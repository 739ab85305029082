/*
 * Checks item names and converts between a graphics set's name table, indexed by column then row,
 * and a screen's flat array of cells stored row by row, the form in which a new project gets its
 * first screen.
 */
#include "project/Project.h"

namespace tavik {

bool IsProjectName(std::string_view name) {
    if (name.empty() || name.size() > kMaxProjectNameLength) return false;
    // Spelled-out ASCII ranges keep the answer independent of the locale and refuse accented
    // letters, which a C identifier could not portably hold.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0])) return false;
    for (const char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9')) return false;
    return true;
}

ScreenCells ScreenCellsOf(const GraphicsSet& set) {
    ScreenCells cells{};
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column)
            cells[ScreenCellIndex(column, row)] = set.NameTable[column][row];
    return cells;
}

void SetNameTable(GraphicsSet& set, const ScreenCells& cells) {
    for (int row = 0; row < kScreenRows; ++row)
        for (int column = 0; column < kScreenColumns; ++column)
            set.NameTable[column][row] = cells[ScreenCellIndex(column, row)];
}

Project ProjectOfSet(const GraphicsSet& set) {
    Project project;
    project.set = set;
    project.screens.push_back(ProjectScreen{"screen0", ScreenCellsOf(set), {}});
    return project;
}

}  // namespace tavik
