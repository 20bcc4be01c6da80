#include "src/moves/hint_tool.h"

#include "src/board/geometry.h"
#include "src/board/kind_table.h"

namespace moves {

namespace {

bool ValidCell(const board::Board& b, int cell) {
    return cell >= 0 && cell < b.CellCount();
}

void Mark(board::Board& b, int cell) {
    b.MoveList.push_back(cell);
    b.Cells[static_cast<std::size_t>(cell)].marked = true;
}

}  // namespace

bool HammerCanTake(const board::Board& b, int cell) {
    if (!ValidCell(b, cell)) return false;
    // Chains and the obstacle kinds the table lets it take; boosters are set off, not taken.
    const board::Cell& c = b.Cells[static_cast<std::size_t>(cell)];
    if (c.IsChain()) return true;
    const board::ObstacleKind* kind = board::FindObstacleKind(c.tag);
    return kind && kind->onCell && kind->hammerTakes;
}

bool BombCanGoOn(const board::Board& b, int cell) {
    return ValidCell(b, cell) && b.Cells[static_cast<std::size_t>(cell)].IsChain();
}

void UseHammer(board::Board& b, int cell) {
    b.boardBackOpacity = board::kBoardBusy;
    Mark(b, cell);
}

// The bomb tool takes every cell of its block but the boosters, which it leaves.
void UseBomb(board::Board& b, int cell) {
    b.boardBackOpacity = board::kBoardBusy;
    const board::Point centre = b.Cells[static_cast<std::size_t>(cell)].position;
    for (int i = 0; i < b.CellCount(); ++i) {
        const board::Cell& c = b.Cells[static_cast<std::size_t>(i)];
        if (!c.IsBooster() && board::Distance(c.position, centre) <= kBombRadius) Mark(b, i);
    }
}

}  // namespace moves
