#pragma once
// A board as text, for test fixtures and the tool (the format is described in docs/board-format.md):
//
//   # optional comment lines
//   size 4 3
//   0- 0| b5 ..
//   e1 bl* jg lb
//   bm rk- rk| fn
//
// Rows are written top row first; cell indices count slots bottom row first, left to right, with
// holes ("..") skipped. Positions follow the grid size's origin and the 74-unit pitch.

#include "src/board/board.h"

#include <string>
#include <string_view>

namespace board {

inline constexpr int kMaxTextCols = 8;
inline constexpr int kMaxTextRows = 9;

struct BoardTextResult {
    bool ok = false;
    Board board;        // ready for taps; level members hold the obstacle lists the text implies
    std::string error;  // "<source>:<line>:<column>: <what>" when not ok
};

BoardTextResult ParseBoardText(std::string_view text, std::string_view sourceName = "board");

// What lies on each grid place, in the same format. A place without a cell is written as a hole.
std::string FormatBoardText(const Board& board);

// The token for one cell ("2|", "b5", "e3", ...), without the grass mark; "??" for an unknown kind.
std::string CellToken(const Cell& cell);

}  // namespace board
