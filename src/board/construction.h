#pragma once
// Building a level's board from its record: the slots with the holes of the shaped levels, one
// cell per slot (obstacles by the first matching list, chains of random colour and rotation
// elsewhere), and the grass. Randomness comes only from the engine passed in: per chain cell, in
// slot order, one colour draw then one rotation draw; obstacles draw nothing. So a seed reproduces
// a board.

#include "src/board/board.h"
#include "src/board/level_record.h"

#include <random>
#include <span>
#include <vector>

namespace board {

// Full-grid indices (column + row x columns) a shaped level leaves out; empty for other levels.
std::span<const int> ShapedLevelHoles(int levelNumber);

// Index of the backdrop picture "PA_Back%i.png": the shaped levels have their own, all others 0.
int BackdropIndex(int levelNumber);

// Scale of the backdrop: 1 for a shaped level's own picture, else cols / 8 by rows / 9.
Point BackdropScale(int levelNumber, int cols, int rows);

// Slot positions for a grid size and level: origin + (74 c, 74 r), holes removed.
std::vector<Point> BuildSlots(int levelNumber, int cols, int rows);

// Fills the level members from the record (goals, colours, obstacle lists, moves) as the level
// lookup does: colours fall back to all five, an unknown grid size to 8 x 9.
Board BoardFromRecord(const LevelRecord& record, int levelNumber);

// The complete board of a level: BoardFromRecord, then slots, cells and grass. Busy on return.
// `catalogueShape` false: the level number names no shaped level (a level pack's levels), so the
// board is the full grid.
Board ConstructBoard(const LevelRecord& record, int levelNumber, std::mt19937& random,
                     bool catalogueShape = true);

}  // namespace board
