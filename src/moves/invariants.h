#pragma once
// What must hold on a board after every end of move, whatever was tapped. The fuzzer and the
// tests check these.

#include "src/moves/move_rules.h"

#include <string>
#include <vector>

namespace moves {

// Faults found on `rules`' board, one line each; empty when all hold. `cellCount` is the number of
// cells the level started with.
std::vector<std::string> CheckEndOfMove(const MoveRules& rules, int cellCount);

}  // namespace moves
