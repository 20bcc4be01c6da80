#pragma once
// The length of the longest path from one place through a region of a grid, computed row by row
// over the places' edges (a frontier of at most one plug per column), so its cost grows with the
// grid's size and width, not with the number of paths. The path search uses it to settle the
// hard cases where its bounds do not, such as one-colour groups full of pockets.

#include <cstdint>
#include <vector>

namespace board {

struct GridRegion {
    int cols = 0;  // at most 15
    int rows = 0;
    std::vector<bool> open;  // cols x rows, row 0 first: places the path may use
};

// A longest simple path that starts at `start` (an open place) and steps between orthogonal
// neighbours through open places: its places after the start, in order (empty when no neighbour
// is open). Among several longest ones it returns any. With `atLeast`, paths that cannot reach
// that many places are not followed, which is much faster when few places may be left out: the
// result is then a longest path if that has at least `atLeast` places, else something shorter.
std::vector<int> LongestGridPath(const GridRegion& region, int start, int atLeast = 0);

}  // namespace board
