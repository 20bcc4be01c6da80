#pragma once
// Growing a path of chains from a start. Both searches return, among all paths that begin with the
// given cells, never repeat a cell and step each time to a cell that may extend the path, the
// longest one; among equally long ones, the first when compared index by index (at every fork the
// branch through the lower cell index wins a tie).
//
//   FindIdle:    the next cell touches the path's end and has the end's kind (any orientation).
//   FindDefault: the next cell touches the end, has the first cell's kind and rotation, and lies on
//                the end's row (rotation 0) or column (rotation 90); from a first cell at any other
//                rotation nothing extends the path.
//
// Both are pure functions of the cells' positions, tags and rotations. They are exact and fast even
// on a board of one colour (see bench/board). What they learn about a board is kept for the next
// search on the same board, per thread (path_search_cache.h); it never changes a result.
//
// The rest of this header is what the tap's path choice (path_choice.h) asks: lengths and bounds of
// lengths, and a chain's touching group.

#include "src/board/board.h"

#include <vector>

namespace board {

using Path = std::vector<int>;

Path FindIdle(const Board& board, Path path);
Path FindDefault(const Board& board, Path path);
// The same path as FindIdle, where another one from the same first cell, likely as long, is grown
// next: the work may then serve both (the table of all long paths from that cell, not of this first
// step's).
Path FindIdleBeforeAnother(const Board& board, Path path);

// Bounds on the size of the path FindIdle returns: atLeast <= size <= atMost.
struct LengthSpan {
    int atLeast = 0;
    int atMost = 0;
    bool Exact() const { return atLeast == atMost; }
};
// What the quick bounded search alone tells of it (exact when that settles it): for a caller that
// needs only some lengths exactly, such as a tap picking the longest of its neighbours' paths.
LengthSpan FindIdleLengthSpan(const Board& board, Path path);
// Exact when the size is at least `floor`; otherwise bounds below `floor`. `walkNext` tells that the
// path is likely grown next, which lets the work serve that too.
LengthSpan FindIdleLengthFrom(const Board& board, Path path, int floor, bool walkNext = false);
// A top for the size from the shape of the group alone: on a large group dearer than the span's
// (tens of microseconds) and often much lower, so worth asking before settling a length.
int FindIdleLengthTop(const Board& board, Path path);

// The chains FindIdle may step to first from `cell` (touching it, of its kind), in cell order, and
// how many chains its touching group holds, itself included.
struct IdleGroup {
    std::vector<int> neighbours;
    int size = 1;
};
IdleGroup FindIdleGroup(const Board& board, int cell);

}  // namespace board
