#pragma once
// The two hint tools' effect on the board: the hammer takes out one cell of the player's choice,
// the bomb the chain it is placed on and every cell around it. Both mark their cells and leave the
// board busy; the booster blast that follows (after the tool's animation) does the rest.

#include "src/board/board.h"

namespace moves {

// The hammer lands at the end of its swing, the bomb goes off a second after it is placed.
inline constexpr float kHammerBlastDelay = 1.55f;
inline constexpr float kBombBlastDelay = 1.0f;
inline constexpr float kBombRadius = 105.0f;  // the chain and its eight neighbours on the 74-unit grid

// The hammer takes any cell but an egg and the boosters; the bomb must be placed on a chain.
bool HammerCanTake(const board::Board& board, int cell);
bool BombCanGoOn(const board::Board& board, int cell);

// Busy board, the cells marked and put into MoveList. The caller checked the cell.
void UseHammer(board::Board& board, int cell);
void UseBomb(board::Board& board, int cell);

}  // namespace moves
