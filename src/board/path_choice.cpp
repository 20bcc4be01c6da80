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

std::pair<std::size_t, std::size_t> PickLongestAndSecond(const std::vector<int>& lengths) {
    // When two or more share the longest length, that joins the first and the last of them.
    std::vector<int> sorted = lengths;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const std::size_t first = static_cast<std::size_t>(std::find(lengths.begin(), lengths.end(), sorted[0]) - lengths.begin());
    const std::size_t second =
        lengths.size() - 1 - static_cast<std::size_t>(std::find(lengths.rbegin(), lengths.rend(), sorted[1]) - lengths.rbegin());
    return {first, second};
}

std::vector<int> MergeCandidates(const std::vector<Path>& candidates) {
    std::vector<int> cells;
    if (candidates.size() <= 2) {
        for (const Path& path : candidates)
            AppendNew(cells, path);
        return cells;
    }
    std::vector<int> lengths;
    for (const Path& path : candidates)
        lengths.push_back(static_cast<int>(path.size()));
    const auto [first, second] = PickLongestAndSecond(lengths);
    AppendNew(cells, candidates[first]);
    AppendNew(cells, candidates[second]);
    return cells;
}

TapChoice ChooseTapPath(const Board& board, int tapped) {
    TapChoice choice;
    if (tapped < 0 || tapped >= board.CellCount()) {
        choice.wrong = true;
        return choice;
    }
    const IdleGroup found = FindIdleGroup(board, tapped);
    const std::vector<int>& neighbours = found.neighbours;
    choice.wrong = neighbours.empty();
    if (choice.wrong)
        return choice;
    // A path through the whole group is a longest one and, found first, the one the move starts
    // with; whatever the other neighbours give lies inside it, so the move is that path alone.
    const int group = found.size;
    auto alone = [&](Path path) {
        choice.candidates.push_back(std::move(path));
        choice.moveList = choice.candidates.back();
        return choice;
    };

    if (neighbours.size() <= 2) {
        Path first = FindIdle(board, {tapped, neighbours[0]});
        if (neighbours.size() == 1 || static_cast<int>(first.size()) == group)
            return alone(std::move(first));
        choice.candidates.push_back(std::move(first));
        choice.candidates.push_back(FindIdle(board, {tapped, neighbours[1]}));
        choice.moveList = MergeCandidates(choice.candidates);
        return choice;
    }

    // Three or more: their lengths pick the two paths the move joins; only those are grown.
    std::vector<int> lengths;
    for (int j : neighbours) {
        lengths.push_back(FindIdleLength(board, {tapped, j}));
        if (lengths.back() == group)
            return alone(FindIdle(board, {tapped, j}));
    }
    const auto [first, second] = PickLongestAndSecond(lengths);
    Path longest = FindIdle(board, {tapped, neighbours[first]});
    Path other = FindIdle(board, {tapped, neighbours[second]});
    AppendNew(choice.moveList, longest);
    AppendNew(choice.moveList, other);
    if (first < second) {
        choice.candidates.push_back(std::move(longest));
        choice.candidates.push_back(std::move(other));
    } else {
        choice.candidates.push_back(std::move(other));
        choice.candidates.push_back(std::move(longest));
    }
    return choice;
}

}  // namespace board
