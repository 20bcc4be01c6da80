#include "src/board/path_choice.h"

#include <algorithm>
#include <functional>

namespace board {
namespace {

void AppendNew(std::vector<int>& list, const Path& path) {
    for (int cell : path)
        if (std::find(list.begin(), list.end(), cell) == list.end())
            list.push_back(cell);
}

}  // namespace

std::vector<int> MergeCandidates(const std::vector<Path>& candidates) {
    std::vector<int> cells;
    if (candidates.size() <= 2) {
        for (const Path& path : candidates)
            AppendNew(cells, path);
        return cells;
    }
    // Three or more: the first longest one, then the last one of the second entry of the lengths
    // sorted from longest down. When two or more share the longest length, that joins the first
    // and the last of them.
    std::vector<std::size_t> lengths;
    for (const Path& path : candidates)
        lengths.push_back(path.size());
    std::sort(lengths.begin(), lengths.end(), std::greater<>());
    const auto first = std::find_if(candidates.begin(), candidates.end(),
                                    [&](const Path& p) { return p.size() == lengths[0]; });
    AppendNew(cells, *first);
    const auto second = std::find_if(candidates.rbegin(), candidates.rend(),
                                     [&](const Path& p) { return p.size() == lengths[1]; });
    AppendNew(cells, *second);
    return cells;
}

TapChoice ChooseTapPath(const Board& board, int tapped) {
    TapChoice choice;
    if (tapped < 0 || tapped >= board.CellCount()) {
        choice.wrong = true;
        return choice;
    }
    const Cell& c = board.Cells[tapped];
    for (int j = 0; j < board.CellCount(); ++j) {
        if (j == tapped || board.Cells[j].tag != c.tag || !board.Touching(tapped, j))
            continue;
        choice.candidates.push_back(FindIdle(board, {tapped, j}));
    }
    choice.wrong = choice.candidates.empty();
    choice.moveList = MergeCandidates(choice.candidates);
    return choice;
}

}  // namespace board
