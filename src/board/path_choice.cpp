#include "src/board/path_choice.h"

#include "src/board/path_search_graph.h"

#include <algorithm>
#include <array>
#include <functional>

namespace board {
namespace {

void AppendNew(std::vector<int>& list, const Path& path) {
    for (int cell : path)
        if (std::find(list.begin(), list.end(), cell) == list.end()) list.push_back(cell);
}

// A group of two or three chains needs no search, and most taps are on one: the pair, or in
// three a pair through each of the middle chain's neighbours (joined in cell order), or from an
// end the one path through all three. Found by the same step test the search uses; false when the
// group is larger (or its three all touch, which only happens off the grid), and the search decides.
bool SmallGroupChoice(const Board& board, int tapped, TapChoice& choice) {
    std::array<int, 3> group{tapped, -1, -1};
    std::array<std::array<int, 2>, 3> beside{};  // each member's neighbours in the group, cell order
    std::array<int, 3> degree{};
    int size = 1;
    for (int head = 0; head < size; ++head) {
        const int from = group[static_cast<std::size_t>(head)];
        for (int j = 0; j < board.CellCount(); ++j) {
            if (!path_search::Steps(board, path_search::Rule::Idle, tapped, from, j)) continue;
            int at = 0;
            while (at < size && group[static_cast<std::size_t>(at)] != j) ++at;
            if (at == size) {
                if (size == 3) return false;
                group[static_cast<std::size_t>(size++)] = j;
            }
            int& d = degree[static_cast<std::size_t>(head)];
            if (d == 2) return false;
            beside[static_cast<std::size_t>(head)][static_cast<std::size_t>(d++)] = j;
        }
    }
    if (size < 2 || (size == 3 && degree[0] + degree[1] + degree[2] == 6)) return false;
    choice.wrong = false;
    choice.candidates.clear();
    if (size == 2) {
        choice.candidates.push_back({tapped, group[1]});
    } else if (degree[0] == 2) {
        choice.candidates.push_back({tapped, beside[0][0]});
        choice.candidates.push_back({tapped, beside[0][1]});
        choice.moveList = {tapped, beside[0][0], beside[0][1]};
        return true;
    } else {
        const int middle = beside[0][0];
        const int m = middle == group[1] ? 1 : 2;
        const std::array<int, 2>& around = beside[static_cast<std::size_t>(m)];
        choice.candidates.push_back({tapped, middle, around[0] == tapped ? around[1] : around[0]});
    }
    choice.moveList = choice.candidates.back();
    return true;
}

}  // namespace

std::pair<std::size_t, std::size_t> PickLongestAndSecond(const std::vector<int>& lengths) {
    // When two or more share the longest length, that joins the first and the last of them.
    std::vector<int> sorted = lengths;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    const std::size_t first =
        static_cast<std::size_t>(std::find(lengths.begin(), lengths.end(), sorted[0]) - lengths.begin());
    const std::size_t second =
        lengths.size() - 1 -
        static_cast<std::size_t>(std::find(lengths.rbegin(), lengths.rend(), sorted[1]) - lengths.rbegin());
    return {first, second};
}

std::pair<std::size_t, std::size_t> PickLongestAndSecond(
    std::vector<LengthSpan>& spans, const std::function<void(std::size_t, int, bool)>& settle) {
    const std::size_t none = spans.size();
    // The largest length among the spans other than `left out`, settling spans that might reach
    // above the longest known until none can: the highest top first, and among equal tops the one
    // asked least so far, so that each is narrowed cheaply before any is settled at length; then
    // the one the search after this meets first (from the front for the longest, from the back
    // for the second). In the second round a span that reaches the largest is likely joined.
    std::vector<int> asked(spans.size(), 0);
    auto largest = [&](std::size_t leftOut) {
        const bool second = leftOut != none;
        for (;;) {
            int best = -1;
            for (std::size_t i = 0; i < spans.size(); ++i)
                if (i != leftOut) best = std::max(best, spans[i].atLeast);
            std::size_t highest = none;
            for (std::size_t i = 0; i < spans.size(); ++i) {
                if (i == leftOut || spans[i].atMost <= best) continue;
                if (highest == none || spans[i].atMost > spans[highest].atMost ||
                    (spans[i].atMost == spans[highest].atMost &&
                     (asked[i] < asked[highest] || (asked[i] == asked[highest] && second))))
                    highest = i;
            }
            if (highest == none) return best;
            ++asked[highest];
            settle(highest, best + 1, second);
        }
    };
    // Whether span i's length is `level`, none being above it.
    auto reaches = [&](std::size_t i, int level) {
        while (spans[i].atMost >= level && spans[i].atLeast < level) settle(i, level, true);
        return spans[i].atLeast == level;
    };
    const int longest = largest(none);
    std::size_t first = 0;
    while (!reaches(first, longest)) ++first;
    // The second entry is the longest length again if another span has it, else the largest of
    // the rest (worked out only then: it may settle more lengths).
    auto lastReaching = [&](int level) {
        for (std::size_t i = spans.size(); i-- > 0;)
            if (i != first && reaches(i, level)) return i;
        return none;
    };
    std::size_t second = lastReaching(longest);
    if (second == none) second = lastReaching(largest(first));
    return {first, second == none ? first : second};  // (first twice: fewer than two spans)
}

std::vector<int> MergeCandidates(const std::vector<Path>& candidates) {
    std::vector<int> cells;
    if (candidates.size() <= 2) {
        for (const Path& path : candidates) AppendNew(cells, path);
        return cells;
    }
    std::vector<int> lengths;
    for (const Path& path : candidates) lengths.push_back(static_cast<int>(path.size()));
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
    if (SmallGroupChoice(board, tapped, choice)) return choice;
    return SearchTapPath(board, tapped);
}

TapChoice SearchTapPath(const Board& board, int tapped) {
    TapChoice choice;
    if (tapped < 0 || tapped >= board.CellCount()) {
        choice.wrong = true;
        return choice;
    }
    const IdleGroup found = FindIdleGroup(board, tapped);
    const std::vector<int>& neighbours = found.neighbours;
    choice.wrong = neighbours.empty();
    if (choice.wrong) return choice;
    // A path through the whole group is a longest one and, found first, the one the move starts
    // with; whatever the other neighbours give lies inside it, so the move is that path alone.
    const int group = found.size;
    auto alone = [&](Path path) {
        choice.candidates.push_back(std::move(path));
        choice.moveList = choice.candidates.back();
        return choice;
    };

    if (neighbours.size() <= 2) {
        // With two, the second path is grown next and often as long: the first's work may serve it.
        Path first = neighbours.size() == 2 ? FindIdleBeforeAnother(board, {tapped, neighbours[0]})
                                            : FindIdle(board, {tapped, neighbours[0]});
        if (neighbours.size() == 1 || static_cast<int>(first.size()) == group) return alone(std::move(first));
        choice.candidates.push_back(std::move(first));
        choice.candidates.push_back(FindIdle(board, {tapped, neighbours[1]}));
        choice.moveList = MergeCandidates(choice.candidates);
        return choice;
    }

    // Three or more: their lengths pick the two paths the move joins; only those are grown, and
    // only the lengths the pick depends on are settled exactly. A span is first only topped by the
    // group's shape, which may be enough to leave it alone, and the quick search tries again for
    // the lower top.
    std::vector<LengthSpan> lengths;
    std::vector<bool> topped(neighbours.size(), false);
    auto settle = [&](std::size_t i, int floor, bool deciding) {
        if (!topped[i]) {
            topped[i] = true;
            const int top = FindIdleLengthTop(board, {tapped, neighbours[i]});
            if (top < lengths[i].atMost) {
                const LengthSpan quick = FindIdleLengthSpan(board, {tapped, neighbours[i]});
                lengths[i] = {std::max(lengths[i].atLeast, quick.atLeast),
                              std::max(std::min(top, quick.atMost), lengths[i].atLeast)};
                return;
            }
        }
        const LengthSpan settled = FindIdleLengthFrom(board, {tapped, neighbours[i]}, floor, deciding);
        lengths[i] = {std::max(lengths[i].atLeast, settled.atLeast),
                      std::min(lengths[i].atMost, settled.atMost)};
    };
    for (std::size_t i = 0; i < neighbours.size(); ++i) {
        lengths.push_back(FindIdleLengthSpan(board, {tapped, neighbours[i]}));
        // Every earlier one falls short of the whole group: the first that takes it in is the move.
        if (lengths[i].atMost == group && !lengths[i].Exact()) settle(i, group, true);
        if (lengths[i].atLeast == group) return alone(FindIdle(board, {tapped, neighbours[i]}));
    }
    const auto [first, second] = PickLongestAndSecond(lengths, settle);
    const bool asLong =
        lengths[first].Exact() && lengths[second].Exact() && lengths[first].atMost == lengths[second].atMost;
    Path longest = asLong ? FindIdleBeforeAnother(board, {tapped, neighbours[first]})
                          : FindIdle(board, {tapped, neighbours[first]});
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
