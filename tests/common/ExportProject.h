#pragma once
// The small project the project export tests write: the new document's
// characters and sprites, two screens, three 2 x 2 metatiles and one 3 x 2
// map, every value easy to find in the files.

#include "model/GraphicsSet.h"
#include "project/Project.h"

namespace tavik::test_support {

inline Project ExportProject() {
    Project project = ProjectOfSet(NewGraphicsSet());
    ProjectScreen& title = project.screens[0];
    title.name = "title";
    title.cells.fill(0x20);
    title.cells[0] = 0x01;                        // first byte
    title.cells[ScreenCellIndex(31, 0)] = 0x02;   // row 0 ends before row 1
    title.cells[ScreenCellIndex(0, 1)] = 0x03;
    title.cells[ScreenCellIndex(31, 23)] = 0x04;  // last byte
    ProjectScreen room{"Room2", {}, {}};
    for (int row = 0; row < kScreenRows; ++row)  // row r: 8r, 8r + 1, ..., 8r + 7, four columns each
        for (int column = 0; column < kScreenColumns; ++column)
            room.cells[ScreenCellIndex(column, row)] = Byte(row * 8 + column / 4);
    project.screens.push_back(room);
    project.metatiles.tiles = {{0x20, 0x20, 0x20, 0x20}, {0x01, 0x02, 0x03, 0x04}, {0x05, 0x06, 0x07, 0x08}};
    project.maps.push_back({"world", 3, 2, {0, 1, 2, 2, 1, 0}});
    return project;
}

}  // namespace tavik::test_support
