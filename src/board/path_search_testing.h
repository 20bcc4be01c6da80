#pragma once
// The path search by other routes to the same answers, for the tests that check each route against
// the literal walk. The bounded search settles nearly every question on a small group itself, so
// without these the row-by-row count and the path table would hardly ever be asked there.

#include "src/board/path_search.h"

namespace board {

// The size of the path FindIdle returns, without choosing it.
int FindIdleLength(const Board& board, Path path);
// FindIdle with every question on a grid settled by the row-by-row count rather than the bounded
// search first.
Path FindIdleCountingFirst(const Board& board, Path path);
// FindIdle and FindIdleLength with every question on a grid asked of the start's path table
// (grid_path_table.h) from the first.
Path FindIdleByTable(const Board& board, Path path);
int FindIdleLengthByTable(const Board& board, Path path);

}  // namespace board
