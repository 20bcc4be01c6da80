#pragma once
// The path search exactly as the game's rules first describe it: collect the extending cells in
// index order; one of them is appended; at a fork every branch is grown recursively and the first
// longest result wins. Exponential, so only for boards it can finish: it is the oracle the fast
// search is compared against.

#include "src/board/board.h"
#include "src/board/path_search.h"

namespace board::testing {

Path LiteralFindIdle(const Board& board, Path path);
Path LiteralFindDefault(const Board& board, Path path);

}  // namespace board::testing
