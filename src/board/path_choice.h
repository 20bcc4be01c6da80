#pragma once
// Which cells a tap on a chain takes out: FindIdle from the chain through each touching chain of
// its kind, in cell order, merged into one move list.

#include "src/board/board.h"
#include "src/board/path_search.h"

#include <functional>
#include <utility>
#include <vector>

namespace board {

struct TapChoice {
    bool wrong = false;  // no touching chain of the tapped kind: no move is spent
    // The paths grown through the touching neighbours, in cell order: both of one or two
    // neighbours; of three or more, the two the move joins (the others' lengths decide which).
    // Growing stops at the first path that takes in the tapped chain's whole group: the others
    // can add nothing to the move.
    std::vector<Path> candidates;
    std::vector<int> moveList;  // the merged cells, path first; empty on a wrong tap
};

// The candidates merged: one or two are joined in order without repeats; of three or more, a
// longest one first, then (searching from the last backwards) one of the second-largest length.
std::vector<int> MergeCandidates(const std::vector<Path>& candidates);

// Of three or more candidate lengths, the two the merge joins: the first of the largest length,
// and the last of the second entry when the lengths are sorted from longest down.
std::pair<std::size_t, std::size_t> PickLongestAndSecond(const std::vector<int>& lengths);

// The same pick when only bounds of the lengths are known: `settle(i, floor, deciding)` must narrow
// span i, either as far as `floor` asks (exact if its length is at least `floor`, else its top
// below it) or at least by lowering its top; asked again, it goes on. `deciding` tells that the
// answer likely makes that span's path one the move joins. Spans are settled only
// as far as the pick depends on them; the result is PickLongestAndSecond of the exact lengths.
std::pair<std::size_t, std::size_t> PickLongestAndSecond(
    std::vector<LengthSpan>& spans, const std::function<void(std::size_t, int, bool)>& settle);

// The choice for a tap on cell `tapped` (a chain). Reads the board only.
TapChoice ChooseTapPath(const Board& board, int tapped);
// The same choice, always by the search: for a caller that knows the chain's group holds more than
// three chains (ChooseTapPath first tries a group of two or three without one).
TapChoice SearchTapPath(const Board& board, int tapped);

}  // namespace board
