#include "src/board/path_search.h"

#include "src/board/cell_set.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

// The longest path through a one-colour group is a longest-simple-path problem, exponential if
// walked naively: a tap on a big group would freeze the game. We search the same tree, in the same
// order (lower cell index first at every fork), but
//   - a state is just (end cell, the cells still reachable from it): two ways of arriving at the
//     same state have the same best continuation, so results are memoised on that pair;
//   - each state has an upper bound on how far the path can still go (cells reachable, the
//     checkerboard parity of the grid, and dead ends, of which a path can use only one), so a
//     branch that cannot beat the best found so far is skipped, and a fork stops as soon as one
//     branch reaches its bound.
// Both keep the tie-break intact: a branch is skipped only when it cannot be strictly longer than
// an earlier (lower-index) one.

namespace board {
namespace {

enum class Rule { Idle, Default };

// Which cell may follow which, for one search: `next[e]` are the cells that may extend a path
// ending in e. Only cells that could ever join the path get entries.
struct Graph {
    std::array<CellSet, CellSet::kCapacity> next{};
    CellSet colourA;        // one side of the grid's checkerboard (when the graph has two sides)
    bool bipartite = true;  // false for odd layouts (two cells on one place), which turns parity off
};

bool CanJoin(const Board& board, Rule rule, int first, int end, int cell) {
    const Cell& c = board.Cells[cell];
    const Cell& e = board.Cells[end];
    if (rule == Rule::Idle)
        return c.tag == e.tag;
    const Cell& f = board.Cells[first];
    return c.tag == f.tag && c.rotation == f.rotation;
}

bool Steps(const Board& board, Rule rule, int first, int from, int to) {
    if (from == to || !board.Touching(from, to))
        return false;
    if (rule == Rule::Idle)
        return board.Cells[to].tag == board.Cells[from].tag;
    const Cell& f = board.Cells[first];
    const Cell& a = board.Cells[from];
    const Cell& b = board.Cells[to];
    if (b.tag != f.tag || b.rotation != f.rotation)
        return false;
    return f.rotation == 90.f ? b.position.x == a.position.x : b.position.y == a.position.y;
}

// Cells that may join the path at all (besides its end), and their steps.
CellSet BuildGraph(const Board& board, Rule rule, const Path& path, Graph& graph) {
    const int first = path.front();
    const int end = path.back();
    const int n = board.CellCount();
    CellSet members;
    for (int j = 0; j < n; ++j)
        if (CanJoin(board, rule, first, end, j))
            members.Insert(j);

    CellSet nodes = members;
    nodes.Insert(end);
    for (CellSet from = nodes; !from.Empty();) {
        const int a = from.PopFirst();
        for (CellSet to = members; !to.Empty();) {
            const int b = to.PopFirst();
            if (Steps(board, rule, first, a, b))
                graph.next[a].Insert(b);
        }
    }

    // Two-colour the undirected graph; on the grid this is the checkerboard.
    std::array<std::int8_t, CellSet::kCapacity> side{};
    side.fill(-1);
    std::array<int, CellSet::kCapacity> queue{};
    for (CellSet roots = nodes; !roots.Empty();) {
        const int root = roots.PopFirst();
        if (side[root] >= 0)
            continue;
        side[root] = 0;
        int head = 0, tail = 0;
        queue[tail++] = root;
        while (head < tail) {
            const int a = queue[head++];
            for (CellSet around = nodes; !around.Empty();) {
                const int b = around.PopFirst();
                if (!graph.next[a].Contains(b) && !graph.next[b].Contains(a))
                    continue;
                if (side[b] < 0) {
                    side[b] = static_cast<std::int8_t>(1 - side[a]);
                    queue[tail++] = b;
                } else if (side[b] == side[a]) {
                    graph.bipartite = false;
                }
            }
        }
    }
    for (CellSet all = nodes; !all.Empty();) {
        const int a = all.PopFirst();
        if (side[a] == 0)
            graph.colourA.Insert(a);
    }
    return members;
}

// Memo of best continuations, keyed on (end, reachable cells). Entries of earlier searches are
// told apart by a stamp, so a search starts without clearing the table.
class Memo {
public:
    struct Entry {
        CellSet reach;
        std::uint32_t stamp = 0;
        std::int16_t end = -1;
        std::int16_t length = 0;  // cells the best continuation adds
        std::int16_t step = -1;   // its first cell, -1 when none
    };

    void NewSearch() {
        if (++stamp_ == 0) {
            std::fill(entries_.begin(), entries_.end(), Entry{});
            stamp_ = 1;
        }
    }

    const Entry* Find(int end, CellSet reach) const {
        std::size_t i = Hash(end, reach);
        for (int probe = 0; probe < kProbes; ++probe, i = (i + 1) & kMask) {
            const Entry& e = entries_[i];
            if (e.stamp != stamp_)
                return nullptr;
            if (e.end == end && e.reach == reach)
                return &e;
        }
        return nullptr;
    }

    void Store(int end, CellSet reach, int length, int step) {
        std::size_t i = Hash(end, reach);
        std::size_t slot = i;
        for (int probe = 0; probe < kProbes; ++probe, i = (i + 1) & kMask) {
            if (entries_[i].stamp != stamp_) {
                slot = i;
                break;
            }
        }
        // A full run of probes overwrites its first entry: the memo only ever saves work.
        entries_[slot] = Entry{reach, stamp_, static_cast<std::int16_t>(end), static_cast<std::int16_t>(length),
                               static_cast<std::int16_t>(step)};
    }

private:
    static constexpr std::size_t kSize = std::size_t{1} << 16;
    static constexpr std::size_t kMask = kSize - 1;
    static constexpr int kProbes = 8;

    static std::size_t Hash(int end, CellSet reach) {
        std::uint64_t h = reach.low * 0x9E3779B97F4A7C15ull;
        h ^= (reach.high + static_cast<std::uint64_t>(end) * 0xC2B2AE3D27D4EB4Full) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        return static_cast<std::size_t>(h) & kMask;
    }

    std::vector<Entry> entries_ = std::vector<Entry>(kSize);
    std::uint32_t stamp_ = 0;
};

class Search {
public:
    Search(const Graph& graph, Memo& memo) : graph_(graph), memo_(memo) {}

    // Cells reachable from `end` through `open` cells.
    CellSet Reach(int end, CellSet open) const {
        CellSet reached;
        CellSet frontier = graph_.next[end] & open;
        while (!frontier.Empty()) {
            reached |= frontier;
            CellSet grown;
            while (!frontier.Empty())
                grown |= graph_.next[frontier.PopFirst()];
            frontier = (grown & open).Minus(reached);
        }
        return reached;
    }

    // No path from `end` through `reach` adds more cells than this.
    int Bound(int end, CellSet reach) const {
        const int total = reach.Count();
        int bound = total;
        if (graph_.bipartite) {
            // Steps alternate sides, starting on the side opposite the end.
            const bool endOnA = graph_.colourA.Contains(end);
            const int same = (endOnA ? reach & graph_.colourA : reach.Minus(graph_.colourA)).Count();
            const int other = total - same;
            bound = std::min(bound, other > same ? 2 * same + 1 : 2 * other);
        }
        // A cell with one way in and none on can only be the last one.
        int deadEnds = 0;
        for (CellSet cells = reach; !cells.Empty();) {
            const int c = cells.PopFirst();
            const int ways = (graph_.next[c] & reach).Count() + (graph_.next[end].Contains(c) ? 1 : 0);
            if (ways <= 1)
                ++deadEnds;
        }
        if (deadEnds > 1)
            bound = std::min(bound, total - (deadEnds - 1));
        return bound;
    }

    // Length of the best continuation from `end` through `reach`; memoises its first step.
    int Best(int end, CellSet reach) {
        CellSet steps = graph_.next[end] & reach;
        if (steps.Empty())
            return 0;
        if (const Memo::Entry* known = memo_.Find(end, reach))
            return known->length;
        const int bound = Bound(end, reach);
        int best = -1;
        int bestStep = -1;
        while (!steps.Empty()) {
            const int step = steps.PopFirst();
            CellSet rest = reach;
            rest.Erase(step);
            rest = Reach(step, rest);
            if (1 + Bound(step, rest) <= best)
                continue;
            const int length = 1 + Best(step, rest);
            if (length > best) {
                best = length;
                bestStep = step;
                if (best == bound)
                    break;
            }
        }
        memo_.Store(end, reach, best, bestStep);
        return best;
    }

    int BestStep(int end, CellSet reach) {
        const int length = Best(end, reach);
        if (length == 0)
            return -1;
        if (const Memo::Entry* known = memo_.Find(end, reach))
            return known->step;
        // Evicted meanwhile: the lowest step that reaches the best length.
        for (CellSet steps = graph_.next[end] & reach; !steps.Empty();) {
            const int step = steps.PopFirst();
            CellSet rest = reach;
            rest.Erase(step);
            rest = Reach(step, rest);
            if (1 + Bound(step, rest) >= length && 1 + Best(step, rest) == length)
                return step;
        }
        return -1;
    }

private:
    const Graph& graph_;
    Memo& memo_;
};

// Boards beyond the bit sets' reach (the game never builds one): the plain exhaustive walk, which
// by construction keeps the tie-break.
void GrowPlain(const Board& board, Rule rule, Path& path, std::vector<bool>& used, Path& best) {
    const int end = path.back();
    bool grew = false;
    for (int j = 0; j < board.CellCount(); ++j) {
        if (used[j] || !Steps(board, rule, path.front(), end, j))
            continue;
        grew = true;
        used[j] = true;
        path.push_back(j);
        GrowPlain(board, rule, path, used, best);
        path.pop_back();
        used[j] = false;
    }
    if (!grew && path.size() > best.size())
        best = path;
}

bool IsSearchable(const Board& board, const Path& path) {
    if (path.empty())
        return false;
    for (int cell : path)
        if (cell < 0 || cell >= board.CellCount())
            return false;
    return true;
}

Path Grow(const Board& board, Rule rule, Path path) {
    if (!IsSearchable(board, path))
        return path;
    if (rule == Rule::Default) {
        const float r = board.Cells[path.front()].rotation;
        if (r != 0.f && r != 90.f)
            return path;
    }

    if (board.CellCount() > CellSet::kCapacity) {
        std::vector<bool> used(board.CellCount(), false);
        for (int cell : path)
            used[cell] = true;
        Path best;
        GrowPlain(board, rule, path, used, best);
        return best;
    }

    auto graph = std::make_unique<Graph>();
    CellSet open = BuildGraph(board, rule, path, *graph);
    for (int cell : path)
        open.Erase(cell);

    thread_local Memo memo;
    memo.NewSearch();
    Search search(*graph, memo);

    int end = path.back();
    CellSet reach = search.Reach(end, open);
    for (int step = search.BestStep(end, reach); step >= 0; step = search.BestStep(end, reach)) {
        path.push_back(step);
        reach.Erase(step);
        reach = search.Reach(step, reach);
        end = step;
    }
    return path;
}

}  // namespace

Path FindIdle(const Board& board, Path path) { return Grow(board, Rule::Idle, std::move(path)); }

Path FindDefault(const Board& board, Path path) { return Grow(board, Rule::Default, std::move(path)); }

}  // namespace board
