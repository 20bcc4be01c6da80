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

// How many chains of the tapped chain's kind touch it, directly or through each other, itself
// included.
std::size_t GroupSize(const Board& board, int tapped) {
    const int tag = board.Cells[tapped].tag;
    std::vector<bool> seen(board.Cells.size(), false);
    std::vector<int> queue{tapped};
    seen[tapped] = true;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int from = queue[head];
        for (int j = 0; j < board.CellCount(); ++j) {
            if (!seen[j] && board.Cells[j].tag == tag && board.Touching(from, j)) {
                seen[j] = true;
                queue.push_back(j);
            }
        }
    }
    return queue.size();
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
    std::vector<int> neighbours;
    for (int j = 0; j < board.CellCount(); ++j)
        if (j != tapped && board.Cells[j].tag == c.tag && board.Touching(tapped, j))
            neighbours.push_back(j);
    const std::size_t group = GroupSize(board, tapped);
    for (int j : neighbours) {
        choice.candidates.push_back(FindIdle(board, {tapped, j}));
        // A path through the whole group is a longest one and, found first, the one the move
        // starts with; whatever the other neighbours give lies inside it. So when it is the first
        // path, or the merge takes a longest and a second one, the move is this path alone.
        const bool leads = choice.candidates.size() == 1 || neighbours.size() >= 3;
        if (leads && choice.candidates.back().size() == group) {
            choice.moveList = choice.candidates.back();
            return choice;
        }
    }
    choice.wrong = choice.candidates.empty();
    choice.moveList = MergeCandidates(choice.candidates);
    return choice;
}

}  // namespace board
