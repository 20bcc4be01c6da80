/*
 * Lists a tool's cells in MoveList and sets their opacity to the removal mark. The two tests
 * reject an index out of range; UseHammer and UseBomb index without checking, so a passed test
 * must come first.
 */
#include "src/moves/hint_tool.h"

#include "src/board/geometry.h"

namespace moves {

namespace {

constexpr int kLastTakenKind = 14;  // boosters (15 and up) are set off, not taken

bool ValidCell(const board::Board& b, int cell) {
    return cell >= 0 && cell < b.CellCount();
}

void Mark(board::Board& b, int cell) {
    b.MoveList.push_back(cell);
    b.Cells[static_cast<std::size_t>(cell)].opacity = board::kOpacityRemovalMark;
}

}  // namespace

bool HammerCanTake(const board::Board& b, int cell) {
    if (!ValidCell(b, cell)) return false;
    const int kind = b.Cells[static_cast<std::size_t>(cell)].tag;
    return kind <= kLastTakenKind && kind != board::kKindEgg;
}

bool BombCanGoOn(const board::Board& b, int cell) {
    return ValidCell(b, cell) && b.Cells[static_cast<std::size_t>(cell)].IsChain();
}

void UseHammer(board::Board& b, int cell) {
    b.boardBackOpacity = board::kBoardBusy;
    Mark(b, cell);
}

void UseBomb(board::Board& b, int cell) {
    b.boardBackOpacity = board::kBoardBusy;
    const board::Point centre = b.Cells[static_cast<std::size_t>(cell)].position;
    for (int i = 0; i < b.CellCount(); ++i) {
        const board::Cell& c = b.Cells[static_cast<std::size_t>(i)];
        // A diagonal neighbour on the 74-unit grid is about 104.7 away, inside 105; the next cell
        // in line, at 148, is not. The chain itself, at distance 0, is marked too.
        if (c.tag <= kLastTakenKind && board::Distance(c.position, centre) <= kBombRadius) Mark(b, i);
    }
}

}  // namespace moves
