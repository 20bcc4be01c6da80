#pragma once
// The length of the longest path from one place through a region of a grid, computed row by row
// over the places' edges (a frontier of at most one plug per column), so its cost grows with the
// grid's size and width, not with the number of paths. The path search uses it to settle the
// hard cases where its bounds do not, such as one-colour groups full of pockets.

#include <cstdint>
#include <vector>

namespace board {

struct GridRegion {
    int cols = 0;                 // at most 15
    int rows = 0;
    std::vector<bool> open;       // cols x rows, row 0 first: places the path may use
};

// Cells of the longest simple path that starts at `start` (an open place; not counted) and steps
// between orthogonal neighbours through open places. 0 when no neighbour is open.
int LongestGridPath(const GridRegion& region, int start);

}  // namespace board
