#pragma once
// The autoplay's player: the rules' greedy bot, asked for the cell to tap on a ready board.

#include "src/board/board.h"

namespace play {

// The cell the greedy bot taps on `board`, or -1 when it sees no move.
int BotChooseTap(const board::Board& board);

}  // namespace play
