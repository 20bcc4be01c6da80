#include "src/board/path_search.h"

#include "src/board/cell_set.h"
#include "src/board/grid_degree_bound.h"
#include "src/board/grid_longest_path.h"
#include "src/board/grid_path_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

// The longest path through a one-colour group is a longest-simple-path problem, exponential if
// walked naively: a tap on a big group would freeze the game. We answer the same question in two
// steps that keep the tie-break exact:
//   1. the length L of the longest continuation;
//   2. the path itself, one cell at a time: the lowest-index next cell from which a continuation
//      of the remaining length still exists. That is by construction the path that wins every
//      tie at every fork.
// Both steps ask one question, "does a path of n more cells exist from this end through these
// cells?". A state is just (end, cells still reachable): arriving at it in different ways gives
// the same answer, so "no" answers are memoised on that pair. Each state has upper bounds (cells
// reachable, checkerboard parity, dead ends, cut cells, corridors), so most "no" answers are
// immediate; "yes" answers come from a depth-first try in a cheap order, and the path it finds
// (the witness) answers for its own next cell in step 2, so only lower cells need a question.
// When a question keeps the search busy on a grid, it is handed to the table of the start's long
// paths (grid_path_table.h), which then answers the rest of the walk and the other paths from the
// same start (a tap's neighbours); elsewhere the row-by-row count of grid_longest_path.h settles it.

namespace board {
namespace {

enum class Rule { Idle, Default };

// At most one member, without counting them all.
bool AtMostOne(CellSet s) {
    return (s.low & (s.low - 1)) == 0 && (s.high & (s.high - 1)) == 0 && (s.low == 0 || s.high == 0);
}

// Which cell may follow which, for one search: `next[e]` are the cells that may extend a path
// ending in e. Only cells that could ever join the path get entries.
struct Graph {
    std::array<CellSet, CellSet::kCapacity> next{};
    CellSet colourA;         // one side of the grid's checkerboard (when the graph has two sides)
    bool bipartite = true;   // false for odd layouts (two cells on one place), which turns parity off
    bool symmetric = false;  // every step may be taken both ways (the idle rule's steps)

    // When the cells lie on one grid of places and step exactly between neighbouring places (any
    // resting board), the place of each cell, for the row-by-row count of GridLongestPath.
    bool onGrid = false;
    std::array<std::int8_t, CellSet::kCapacity> column{};
    std::array<std::int8_t, CellSet::kCapacity> row{};

    // When each cell's index is its place on a grid `gridCols` places wide (a board without
    // holes) and the steps are exactly those between neighbouring places, a set's neighbours are
    // its bits shifted (see Beside): whole sets grow and count their cells' ways at once.
    int gridCols = 0;                       // 0 when not so
    CellSet gridCells;                      // the cells of the graph
    CellSet notFirstColumn, notLastColumn;  // the indices that have a place left / right of them
};

// A set's cells moved k places up or down the index order (0 < k < 64).
CellSet ShiftedUp(CellSet s, int k) {
    return {s.low << k, s.high << k | s.low >> (64 - k)};
}
CellSet ShiftedDown(CellSet s, int k) {
    return {s.low >> k | s.high << (64 - k), s.high >> k};
}

// On a graph with gridCols set: per side, the indices whose neighbour on that side of the grid is
// in `s` (only the indices of the graph's cells are cells).
struct Beside {
    CellSet left, right, below, above;

    Beside() = default;
    Beside(const Graph& graph, CellSet s)
        : left(ShiftedUp(s, 1) & graph.notFirstColumn),
          right(ShiftedDown(s, 1) & graph.notLastColumn),
          below(ShiftedUp(s, graph.gridCols)),
          above(ShiftedDown(s, graph.gridCols)) {}

    CellSet Any() const { return left | right | below | above; }
    CellSet TwoOrMore() const {
        return (left & right) | (below & above) | ((left | right) & (below | above));
    }
};

// On a graph with gridCols set: `seed` and every cell of `within` joined to it through `within`.
// (Always inlined: the search grows sets in its innermost loop.)
[[gnu::always_inline]] inline CellSet GrownByGrid(const Graph& graph, CellSet seed, CellSet within) {
    for (;;) {
        const CellSet grown = (seed | Beside(graph, seed).Any()) & within;
        if (grown == seed) return seed;
        seed = grown;
    }
}

// Sets gridCols when the graph's steps are exactly those between neighbouring indices of a grid
// `cols` places wide.
void IndexGrid(Graph& graph, CellSet nodes, int cols) {
    if (!graph.onGrid || cols < 2 || cols > 32) return;
    // The steps are those between neighbouring places (onGrid); they are those between neighbouring
    // indices when every index is its place's row times `cols` plus its column, both counted from
    // the same corner for all cells (no row wrapping past the grid's edge).
    const int first = nodes.First();
    const int offset = first - (graph.row[first] * cols + graph.column[first]);
    if (offset < 0) return;
    for (CellSet all = nodes; !all.Empty();) {
        const int a = all.PopFirst();
        if (a - (graph.row[a] * cols + graph.column[a]) != offset || graph.column[a] + offset % cols >= cols)
            return;
    }
    graph.notFirstColumn = {~std::uint64_t{0}, ~std::uint64_t{0}};
    graph.notLastColumn = graph.notFirstColumn;
    for (int i = 0; i < CellSet::kCapacity; i += cols) {
        graph.notFirstColumn.Erase(i);
        if (i + cols - 1 < CellSet::kCapacity) graph.notLastColumn.Erase(i + cols - 1);
    }
    graph.gridCols = cols;
    graph.gridCells = nodes;
}

// Places the cells of `nodes` on a grid when their positions and steps allow it.
void PlaceOnGrid(const Board& board, CellSet nodes, Graph& graph) {
    if (nodes.Empty()) return;
    float minX = 0.f, minY = 0.f;
    bool firstCell = true;
    for (CellSet all = nodes; !all.Empty();) {
        const Point p = board.Cells[all.PopFirst()].position;
        minX = firstCell ? p.x : std::min(minX, p.x);
        minY = firstCell ? p.y : std::min(minY, p.y);
        firstCell = false;
    }
    std::array<std::int16_t, 16 * 16> taken{};
    for (CellSet all = nodes; !all.Empty();) {
        const int cell = all.PopFirst();
        const Point p = board.Cells[cell].position;
        const float c = std::round((p.x - minX) / kCellPitch);
        const float r = std::round((p.y - minY) / kCellPitch);
        if (c > 14.f || r > 15.f || minX + c * kCellPitch != p.x || minY + r * kCellPitch != p.y) return;
        graph.column[cell] = static_cast<std::int8_t>(c);
        graph.row[cell] = static_cast<std::int8_t>(r);
        std::int16_t& place = taken[static_cast<std::size_t>(r * 16.f + c)];
        if (place != 0) return;  // two cells on one place
        place = static_cast<std::int16_t>(cell + 1);
    }
    // Steps must be exactly the moves between neighbouring places (which makes them go both ways).
    for (CellSet from = nodes; !from.Empty();) {
        const int a = from.PopFirst();
        CellSet beside;
        const int c = graph.column[a];
        const int r = graph.row[a];
        const int around[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
        for (const auto& place : around) {
            if (place[0] < 0 || place[0] > 15 || place[1] < 0 || place[1] > 15) continue;
            const int cell = taken[static_cast<std::size_t>(place[1] * 16 + place[0])] - 1;
            if (cell >= 0) beside.Insert(cell);
        }
        if (!(beside == graph.next[a])) return;
    }
    graph.onGrid = true;
}

// Cells of a graph on the grid laid out as a region for the row-by-row count and the path table:
// the smallest box around them, on its side when it is wider than high (the count's cost grows
// steeply with the width of its frontier; a path is a path either way).
struct GridPlacing {
    GridRegion region;
    std::vector<int> cellAt;                        // per place, -1 for none
    std::array<int, CellSet::kCapacity> placeOf{};  // per cell of the region
};

GridPlacing PlaceOnRegion(const Graph& graph, CellSet cells) {
    int minC = 15, minR = 15, maxC = 0, maxR = 0;
    for (CellSet all = cells; !all.Empty();) {
        const int cell = all.PopFirst();
        minC = std::min<int>(minC, graph.column[cell]);
        maxC = std::max<int>(maxC, graph.column[cell]);
        minR = std::min<int>(minR, graph.row[cell]);
        maxR = std::max<int>(maxR, graph.row[cell]);
    }
    const bool turned = maxC - minC > maxR - minR;
    GridPlacing grid;
    GridRegion& region = grid.region;
    region.cols = turned ? maxR - minR + 1 : maxC - minC + 1;
    region.rows = turned ? maxC - minC + 1 : maxR - minR + 1;
    region.open.assign(static_cast<std::size_t>(region.cols * region.rows), false);
    grid.cellAt.assign(region.open.size(), -1);
    grid.placeOf.fill(-1);
    for (CellSet all = cells; !all.Empty();) {
        const int cell = all.PopFirst();
        const int c = graph.column[cell] - minC;
        const int r = graph.row[cell] - minR;
        const int place = turned ? c * region.cols + r : r * region.cols + c;
        region.open[static_cast<std::size_t>(place)] = true;
        grid.cellAt[static_cast<std::size_t>(place)] = cell;
        grid.placeOf[static_cast<std::size_t>(cell)] = place;
    }
    return grid;
}

bool CanJoin(const Board& board, Rule rule, int first, int end, int cell) {
    const Cell& c = board.Cells[cell];
    const Cell& e = board.Cells[end];
    if (rule == Rule::Idle) return c.tag == e.tag;
    const Cell& f = board.Cells[first];
    return c.tag == f.tag && c.rotation == f.rotation;
}

bool Steps(const Board& board, Rule rule, int first, int from, int to) {
    const Point p = board.Cells[from].position;
    const Point q = board.Cells[to].position;
    // Cells further apart than the touch distance along either axis never touch; this spares
    // the distance for most pairs.
    if (from == to || std::abs(p.x - q.x) > kTouchDistance || std::abs(p.y - q.y) > kTouchDistance ||
        !board.Touching(from, to))
        return false;
    if (rule == Rule::Idle) return board.Cells[to].tag == board.Cells[from].tag;
    const Cell& f = board.Cells[first];
    const Cell& a = board.Cells[from];
    const Cell& b = board.Cells[to];
    if (b.tag != f.tag || b.rotation != f.rotation) return false;
    return f.rotation == 90.f ? b.position.x == a.position.x : b.position.y == a.position.y;
}

// Cells that may join the path at all (besides its end), and their steps.
CellSet BuildGraph(const Board& board, Rule rule, const Path& path, Graph& graph) {
    const int first = path.front();
    const int end = path.back();
    const int n = board.CellCount();
    CellSet members;
    for (int j = 0; j < n; ++j)
        if (CanJoin(board, rule, first, end, j)) members.Insert(j);

    CellSet nodes = members;
    nodes.Insert(end);
    for (CellSet from = nodes; !from.Empty();) {
        const int a = from.PopFirst();
        for (CellSet to = members; !to.Empty();) {
            const int b = to.PopFirst();
            if (Steps(board, rule, first, a, b)) graph.next[a].Insert(b);
        }
    }

    // Two-colour the undirected graph; on the grid this is the checkerboard.
    std::array<CellSet, CellSet::kCapacity> around{};
    for (CellSet from = nodes; !from.Empty();) {
        const int a = from.PopFirst();
        around[a] |= graph.next[a];
        for (CellSet to = graph.next[a]; !to.Empty();) around[to.PopFirst()].Insert(a);
    }
    graph.symmetric = true;
    for (CellSet all = nodes; !all.Empty();) {
        const int a = all.PopFirst();
        if (!(around[a] == graph.next[a])) graph.symmetric = false;
    }
    std::array<std::int8_t, CellSet::kCapacity> side{};
    side.fill(-1);
    std::array<int, CellSet::kCapacity> queue{};
    for (CellSet roots = nodes; !roots.Empty();) {
        const int root = roots.PopFirst();
        if (side[root] >= 0) continue;
        side[root] = 0;
        int head = 0, tail = 0;
        queue[tail++] = root;
        while (head < tail) {
            const int a = queue[head++];
            for (CellSet next = around[a]; !next.Empty();) {
                const int b = next.PopFirst();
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
        if (side[a] == 0) graph.colourA.Insert(a);
    }
    if (rule == Rule::Idle) {
        PlaceOnGrid(board, nodes, graph);
        IndexGrid(graph, nodes, board.GridCols);
    }
    return members;
}

// What is known about the best continuation of a state (end, reachable cells): it adds at least
// `atLeast` and at most `atMost` cells. Entries of earlier searches are told apart by a stamp, so a
// search starts without clearing the table.
class Memo {
  public:
    struct Known {
        int atLeast = 0;
        int atMost = CellSet::kCapacity;
    };

    void NewSearch() {
        ++searches_;
        if (++stamp_ == 0) {
            std::fill(entries_.begin(), entries_.end(), Entry{});
            stamp_ = 1;
        }
    }

    // Which search the table is learning for (never repeats).
    std::uint64_t Searches() const { return searches_; }

    Known Find(int end, CellSet reach) const {
        std::size_t i = Hash(end, reach);
        for (int probe = 0; probe < kProbes; ++probe, i = (i + 1) & kMask) {
            const Entry& e = entries_[i];
            if (e.stamp != stamp_) break;
            if (e.end == end && e.reach == reach) return {e.atLeast, e.atMost};
        }
        return {};
    }

    void Learn(int end, CellSet reach, Known known) {
        std::size_t i = Hash(end, reach);
        std::size_t slot = i;  // a full run of probes overwrites its first entry: the memo only saves work
        for (int probe = 0; probe < kProbes; ++probe, i = (i + 1) & kMask) {
            Entry& e = entries_[i];
            if (e.stamp != stamp_) {
                slot = i;
                break;
            }
            if (e.end == end && e.reach == reach) {
                known.atLeast = std::max<int>(known.atLeast, e.atLeast);
                known.atMost = std::min<int>(known.atMost, e.atMost);
                slot = i;
                break;
            }
        }
        entries_[slot] =
            Entry{reach, stamp_, static_cast<std::int16_t>(end), static_cast<std::int16_t>(known.atLeast),
                  static_cast<std::int16_t>(known.atMost)};
    }

  private:
    struct Entry {
        CellSet reach;
        std::uint32_t stamp = 0;
        std::int16_t end = -1;
        std::int16_t atLeast = 0;
        std::int16_t atMost = 0;
    };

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
    std::uint64_t searches_ = 0;
};

// A few results about states (end, reach) of one graph, the oldest replaced first: a number and
// a path each.
template <std::size_t N>
class KeptStates {
  public:
    struct Known {
        int end = -1;
        CellSet reach;
        int number = 0;
        Path path;
    };

    // The first kept result for (end, reach) that `accept` takes, or null.
    template <typename Accept>
    const Known* Find(int end, CellSet reach, Accept accept) const {
        for (const Known& k : kept_)
            if (k.end == end && k.reach == reach && accept(k)) return &k;
        return nullptr;
    }

    // A place for a new result, its path emptied.
    Known& Keep(int end, CellSet reach, int number) {
        Known& k = kept_[next_];
        next_ = (next_ + 1) % N;
        k.end = end;
        k.reach = reach;
        k.number = number;
        k.path.clear();
        return k;
    }

  private:
    std::array<Known, N> kept_;
    std::size_t next_ = 0;
};

// The last row-by-row counts of one graph (the number: the cells each was asked for): the walk
// asks again for the state it counted, and a tap's two paths and the bot's taps on one board meet
// the same states.
using CountMemo = KeptStates<8>;

// The last longest continuations found (the number: the length; the path: one such continuation,
// reversed): a tap asks for the length of each neighbour's path first, then grows the two it joins.
using LongestMemo = KeptStates<4>;

class Search {
  public:
    Search(const Graph& graph, Memo& memo, CountMemo& counts, bool countFirst)
        : graph_(graph), memo_(memo), countFirst_(countFirst), counts_(counts) {}

    // Cells reachable from `end` through `open` cells.
    CellSet Reach(int end, CellSet open) const {
        if (graph_.gridCols > 0) {
            open = open & graph_.gridCells;
            return GrownByGrid(graph_, graph_.next[end] & open, open);
        }
        CellSet reached;
        CellSet frontier = graph_.next[end] & open;
        while (!frontier.Empty()) {
            reached |= frontier;
            CellSet grown;
            while (!frontier.Empty()) grown |= graph_.next[frontier.PopFirst()];
            frontier = (grown & open).Minus(reached);
        }
        return reached;
    }

    // True when no path from `end` through `reach` adds `need` cells: the cheap tests first.
    bool CannotReach(int end, CellSet reach, int need) const {
        const int total = reach.Count();
        if (total < need) return true;
        if (graph_.bipartite) {
            const bool endOnA = graph_.colourA.Contains(end);
            const int same = (endOnA ? reach & graph_.colourA : reach.Minus(graph_.colourA)).Count();
            const int other = total - same;
            if ((other > same ? 2 * same + 1 : 2 * other) < need) return true;
        }
        if (need <= 2) return false;
        return Bound(end, reach, need) < need;
    }

    // No path from `end` through `reach` adds more cells than this. Tests that could only lower
    // the bound below `need` are skipped once it is lower already.
    int Bound(int end, CellSet reach, int need = CellSet::kCapacity) const {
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
        const int deadEnds = DeadEnds(end, reach);
        if (deadEnds > 1) bound = std::min(bound, total - (deadEnds - 1));
        if (bound > 2 && bound >= need && MayHaveCutCell(end, reach))
            bound = std::min(bound, BlockBound(end, reach));
        if (bound >= need && total > 2 && graph_.bipartite)
            bound = std::min(bound, total - CorridorShortfall(end, reach));
        return bound;
    }

    // Cells of `reach` with at most one way on (beside the end: none), which only a path's last cell
    // can be.
    int DeadEnds(int end, CellSet reach) const {
        const CellSet besideEnd = graph_.next[end];
        if (graph_.gridCols > 0) {
            const Beside ways(graph_, reach);
            return (reach.Minus(ways.TwoOrMore()).Minus(besideEnd)).Count() +
                   (reach.Minus(ways.Any()) & besideEnd).Count();
        }
        // (Counted without counting: at most one way is at most one bit, or none beside the end.)
        int deadEnds = 0;
        for (CellSet cells = reach; !cells.Empty();) {
            const int c = cells.PopFirst();
            const CellSet ways = graph_.next[c] & reach;
            if (besideEnd.Contains(c) ? ways.Empty() : AtMostOne(ways)) ++deadEnds;
        }
        return deadEnds;
    }

    // False when no cell of `reach` and the end cuts the rest apart: then they form one block, and
    // the block bound is the checkerboard's. Seen from the grid (without it, any cell may): a cell
    // cuts nothing when its neighbours join up around it, each next two through the corner between
    // them, with one gap at most.
    bool MayHaveCutCell(int end, CellSet reach) const {
        if (graph_.gridCols == 0) return true;
        CellSet all = reach;
        all.Insert(end);
        const int cols = graph_.gridCols;
        const Beside side(graph_, all);
        const CellSet aboveRight = ShiftedDown(all, cols + 1) & graph_.notLastColumn;
        const CellSet aboveLeft = ShiftedDown(all, cols - 1) & graph_.notFirstColumn;
        const CellSet belowRight = ShiftedUp(all, cols - 1) & graph_.notLastColumn;
        const CellSet belowLeft = ShiftedUp(all, cols + 1) & graph_.notFirstColumn;
        // Going round a cell: up, right, down, left. A neighbour not joined to the next one is a gap.
        const CellSet gapUp = side.above.Minus(side.right & aboveRight);
        const CellSet gapRight = side.right.Minus(side.below & belowRight);
        const CellSet gapDown = side.below.Minus(side.left & belowLeft);
        const CellSet gapLeft = side.left.Minus(side.above & aboveLeft);
        const CellSet twoGaps =
            (gapUp & gapRight) | (gapDown & gapLeft) | ((gapUp | gapRight) & (gapDown | gapLeft));
        return !(twoGaps & all).Empty();
    }

    // How many cells of `reach` every path from `end` must leave out, judged by its corridors. A cell
    // with exactly two neighbours must, if the path takes it and does not stop there, use both:
    // so every edge between a corridor cell and the rest is used. Cut the corridors out; what is
    // left falls into parts, and the path crosses each part in pieces whose ends are those edges'
    // cells (plus the start, and the path's own end). A piece from x to y holds (s(x) + s(y)) / 2
    // more cells of one checkerboard side than of the other (s = +1 or -1 by side), so a part's
    // side balance is fixed by its crossing cells. A part that disagrees must hold the path's
    // end; the end can mend one part at most (inside it, or as a corridor cell dropping one edge).
    // Beyond that, a part that disagrees must lose a cell of its own or of a corridor beside it,
    // and a corridor cell borders two parts at most: so k parts that disagree cost at least
    // (k - 1) / 2 cells.
    int CorridorShortfall(int end, CellSet reach) const {
        CellSet all = reach;
        all.Insert(end);
        auto around = [&](int v) {
            CellSet a = graph_.next[v] & all;
            if (!graph_.symmetric && v != end && graph_.next[end].Contains(v)) a.Insert(end);
            return a;
        };
        auto side = [&](int v) { return graph_.colourA.Contains(v) ? 1 : -1; };

        const bool byGrid = graph_.gridCols > 0;
        CellSet corridor;
        if (byGrid) {
            const Beside ways(graph_, all);
            const CellSet threeOrMore = (ways.left & ways.right & (ways.below | ways.above)) |
                                        (ways.below & ways.above & (ways.left | ways.right));
            corridor = reach & ways.TwoOrMore().Minus(threeOrMore);
        } else {
            for (CellSet cells = reach; !cells.Empty();) {
                const int v = cells.PopFirst();
                if (around(v).CountFew() == 2) corridor.Insert(v);
            }
        }
        if (corridor.Empty()) return 0;
        // By the grid: per side of a cell, the cells with a corridor cell on that side.
        const Beside besideCorridor = byGrid ? Beside(graph_, corridor) : Beside{};
        const CellSet& sideA = graph_.colourA;
        // How many edges join the cells of `cells` to corridor cells (by the grid).
        auto edgesToCorridor = [&](CellSet cells) {
            return (cells & besideCorridor.left).Count() + (cells & besideCorridor.right).Count() +
                   (cells & besideCorridor.below).Count() + (cells & besideCorridor.above).Count();
        };

        struct Part {
            CellSet cells;
            int crossings = 0;  // edges to corridor cells
            int imbalance = 0;  // 2 x (side A - side B) - sum of the crossing cells' sides - the start's side
            bool hasStart = false;
        };
        auto fits = [](int crossings, int imbalance, bool hasStart, bool hasEnd) {
            const int ends = crossings + (hasStart ? 1 : 0) + (hasEnd ? 1 : 0);
            return ends % 2 == 0 && (hasEnd ? (imbalance == 1 || imbalance == -1) : imbalance == 0);
        };

        const CellSet rest = all.Minus(corridor);
        Part odd;
        int misfits = 0;
        for (CellSet unseen = rest; !unseen.Empty();) {
            Part part;
            int balance = 0;
            if (byGrid) {
                part.cells = GrownByGrid(graph_, CellSet::Of(unseen.First()), rest);
                const CellSet onA = part.cells & sideA;
                const CellSet onB = part.cells.Minus(sideA);
                balance = onA.Count() - onB.Count();
                const int fromA = edgesToCorridor(onA);
                const int fromB = edgesToCorridor(onB);
                part.crossings = fromA + fromB;
                part.imbalance = fromB - fromA;
            } else {
                CellSet frontier = CellSet::Of(unseen.First());
                while (!frontier.Empty()) {
                    part.cells |= frontier;
                    CellSet grown;
                    for (CellSet f = frontier; !f.Empty();) grown |= around(f.PopFirst());
                    frontier = (grown & rest).Minus(part.cells);
                }
                for (CellSet cells = part.cells; !cells.Empty();) {
                    const int x = cells.PopFirst();
                    balance += side(x);
                    const int crossings = (around(x) & corridor).CountFew();
                    part.crossings += crossings;
                    part.imbalance -= crossings * side(x);
                }
            }
            unseen = unseen.Minus(part.cells);
            part.hasStart = part.cells.Contains(end);
            part.imbalance += 2 * balance - (part.hasStart ? side(end) : 0);
            if (!fits(part.crossings, part.imbalance, part.hasStart, false)) {
                if (++misfits == 1) odd = part;
            }
        }
        if (misfits == 0) return 0;
        if (misfits >= 2) return std::max(1, (misfits - 1) / 2);
        if (fits(odd.crossings, odd.imbalance, odd.hasStart, true)) return 0;
        // The end on a corridor cell next to this part, leaving that crossing unused.
        if (byGrid) {
            const CellSet beside = odd.cells & besideCorridor.Any();
            const bool fromA =
                !(beside & sideA).Empty() && fits(odd.crossings - 1, odd.imbalance + 1, odd.hasStart, false);
            const bool fromB = !beside.Minus(sideA).Empty() &&
                               fits(odd.crossings - 1, odd.imbalance - 1, odd.hasStart, false);
            return fromA || fromB ? 0 : 1;
        }
        for (CellSet cells = odd.cells; !cells.Empty();) {
            const int x = cells.PopFirst();
            if (!(around(x) & corridor).Empty() &&
                fits(odd.crossings - 1, odd.imbalance + side(x), odd.hasStart, false))
                return 0;
        }
        return 1;
    }

    // A finer bound from the shape of what is left. Split the open cells into blocks (parts
    // without a cut cell, found depth first from the end). A path that leaves a block through a cut
    // cell can never come back, so it runs through one chain of blocks, each entered at its cut
    // cell nearest the end; within each block the checkerboard limits it further, by whether it
    // ends there or passes on through another cut cell.
    int BlockBound(int end, CellSet reach) const {
        struct Walk {
            const Graph& graph;
            CellSet open;  // reach plus the end
            std::array<int, CellSet::kCapacity> order{};
            std::array<int, CellSet::kCapacity> low{};
            std::array<int, CellSet::kCapacity> beyond{};  // best count in blocks hanging off a cell
            std::array<int, CellSet::kCapacity> stack{};
            int depth = 0;
            int counter = 0;

            int root = -1;

            // Steps between the cells that may join are symmetric; the end may be of another
            // kind (a straight run's search), so its steps are mirrored here.
            CellSet Around(int v) const {
                CellSet around = graph.next[v] & open;
                if (!graph.symmetric && v != root && graph.next[root].Contains(v)) around.Insert(root);
                return around;
            }

            int Limit(CellSet block, int top, int exit) const {
                const int cells = block.Count() - 1;  // the top is already on the path
                if (!graph.bipartite) return cells;
                const bool topOnA = graph.colourA.Contains(top);
                const int same = (topOnA ? block & graph.colourA : block.Minus(graph.colourA)).Count() - 1;
                const int other = cells - same;
                int limit = 0;
                if (exit < 0)
                    limit = other > same ? 2 * same + 1 : 2 * other;
                else if (graph.colourA.Contains(exit) != topOnA)
                    limit = other >= 1 ? 2 * std::min(same, other - 1) + 1 : 0;
                else
                    limit = 2 * std::min(same, other);
                return std::min(cells, limit);
            }

            void Visit(int u) {
                ++counter;
                order[u] = counter;
                low[u] = counter;
                stack[depth++] = u;
                for (CellSet around = Around(u); !around.Empty();) {
                    const int v = around.PopFirst();
                    if (order[v] == 0) {
                        Visit(v);
                        if (low[v] < low[u]) low[u] = low[v];
                        if (low[v] >= order[u]) {
                            // u tops a block: everything above v on the stack, and u.
                            CellSet block = CellSet::Of(u);
                            int popped = 0;
                            do {
                                popped = stack[--depth];
                                block.Insert(popped);
                            } while (popped != v);
                            int best = Limit(block, u, -1);
                            // u is left out of the set rather than skipped in the loop: with the
                            // skip, g++ 12 -O3 (loop splitting) gave wrong bounds here.
                            // The loop also runs over all the block's cells and tests beyond[c]: over
                            // only the cells with blocks beyond them, g++ 12 -O3 gave wrong bounds too.
                            CellSet exits = block;
                            exits.Erase(u);
                            while (!exits.Empty()) {
                                const int c = exits.PopFirst();
                                if (beyond[c] > 0) best = std::max(best, Limit(block, u, c) + beyond[c]);
                            }
                            if (best > beyond[u]) beyond[u] = best;
                        }
                    } else if (order[v] < low[u]) {
                        low[u] = order[v];
                    }
                }
            }
        };
        Walk walk{graph_, reach};
        walk.open.Insert(end);
        walk.root = end;
        walk.Visit(end);
        return walk.beyond[end];
    }

    // Whether some path from `end` through `reach` adds at least `need` cells; if so, `witness`
    // gets one such path's cells in reverse order. Any order of trying finds the same answer, so
    // the branch with the fewest ways on goes first: on a dense group that finds a long path
    // almost without backtracking. Failures are memoised as upper bounds.
    bool Reaches(int end, CellSet reach, int need, Path& witness) {
        witness.clear();
        // A search that goes astray can wander for long through a region with a long path in it
        // that its order misses. So we try a few orders with a growing budget of states before
        // searching without limit; failures are only learnt from searches that finished.
        // First in plain index order on a short leash: when that walks straight through, its path
        // is the one the caller is looking for anyway, and no later step needs another search.
        for (int attempt = -1; attempt < kAttempts; ++attempt) {
            const int before =
                reach.Count() >= kCountCostlyFrom ? kAttemptsBeforeCostlyCount : kAttemptsBeforeCount;
            if ((attempt == before || countFirst_) && graph_.onGrid) {
                if (handBack_) {
                    handedBack_ = true;
                    return false;
                }
                // Hard going: count the longest path row by row instead, which costs about as
                // much as a hundred states of the search with its bounds, and settles the
                // question either way.
                const Path& longest = ExactLongest(end, reach, need);
                const int length = static_cast<int>(longest.size());
                if (length < need) {
                    memo_.Learn(end, reach, {0, need - 1});
                    return false;
                }
                witness.assign(longest.rbegin() + (length - need), longest.rend());
                return true;
            }
            budget_ = attempt < 0 ? 2L * need + 8 : kFirstBudget << attempt;
            salt_ = static_cast<std::uint32_t>(attempt + 1);
            aborted_ = false;
            const bool found = Try(end, reach, need, witness);
            if (!aborted_) return found;
            witness.clear();
        }
        budget_ = -1;
        salt_ = 1;
        aborted_ = false;
        return Try(end, reach, need, witness);
    }

    // The degree bound of a state (grid_degree_bound.h): no path from `end` through `reach` adds
    // more cells. It sees pockets and lines the other bounds miss, but costs tens of microseconds
    // on a full board, so it is worked out only for large groups, and learnt.
    bool DegreeBoundPays(CellSet reach) const {
        return graph_.onGrid && !countFirst_ && reach.Count() >= kDegreeBoundFrom;
    }
    int DegreeBound(int end, CellSet reach) {
        const Memo::Known known = memo_.Find(end, reach);
        if (known.atMost < CellSet::kCapacity)
            return known.atMost;  // something learnt already: that stands, for less

        CellSet all = reach;
        all.Insert(end);
        const GridPlacing grid = PlaceOnRegion(graph_, all);
        int bound = reach.Count();
        if (GridDegreeBound::Covers(grid.region)) {
            thread_local GridDegreeBound degrees;
            degrees.Prepare(grid.region, grid.placeOf[end]);
            bound = std::max(0, degrees.Remaining(0, 0) - 1);  // (the end itself is no addition)
        }
        memo_.Learn(end, reach, {0, bound});
        return bound;
    }

    // The cells of a longest continuation if it has at least `need` cells (else a shorter one),
    // counted row by row; the last answer is kept, since the search asks again for the same state
    // when it walks the path.
    const Path& ExactLongest(int end, CellSet reach, int need) {
        // A kept count settles `need` if it was asked for at most that (it found the longest), or
        // found at least that many cells anyway.
        auto settles = [need](const CountMemo::Known& k) {
            return k.number <= need || static_cast<int>(k.path.size()) >= need;
        };
        if (const CountMemo::Known* known = counts_.Find(end, reach, settles)) return known->path;
        CellSet all = reach;
        all.Insert(end);
        const GridPlacing grid = PlaceOnRegion(graph_, all);
        Path& path = counts_.Keep(end, reach, need).path;
        for (int p : LongestGridPath(grid.region, grid.placeOf[end], need))
            path.push_back(grid.cellAt[static_cast<std::size_t>(p)]);
        return path;
    }

  private:
    static constexpr int kAttempts = 10;
    // On the grid the count comes right after the first short try in index order: the tries
    // with a growing budget before it cost more than the count whenever they failed too. Only on
    // a nearly full 8 x 9 board, where the count itself takes milliseconds, two budgeted tries go
    // first.
    static constexpr int kAttemptsBeforeCount = 0;
    static constexpr int kAttemptsBeforeCostlyCount = 2;
    static constexpr int kCountCostlyFrom = 66;  // cells still open
    static constexpr long kFirstBudget = 64;
    static constexpr int kLongPathBudget = 100;  // states of the quick search for a long path
    static constexpr int kDegreeBoundFrom = 50;  // cells still open

    bool Try(int end, CellSet reach, int need, Path& witness) {
        ++visited_;
        if (need <= 0) return true;
        if (budget_ >= 0 && --budget_ < 0) {
            aborted_ = true;
            return false;
        }
        const Memo::Known known = memo_.Find(end, reach);
        if (known.atMost < need) return false;
        // A state's bounds hold whatever is asked of it, and the walk's questions come back to
        // the same states again and again: so they are worked out once and learnt.
        if (known.atMost >= CellSet::kCapacity) {
            if (need > 2) {
                const int bound = Bound(end, reach, need);
                memo_.Learn(end, reach, {0, bound});
                if (bound < need) return false;
            } else if (CannotReach(end, reach, need)) {
                memo_.Learn(end, reach, {0, need - 1});
                return false;
            }
        }
        struct Branch {
            int step;
            int ways;
            CellSet rest;
        };
        std::array<Branch, 4> nearby;  // most cells have at most four steps on the grid
        std::vector<Branch> many;
        Branch* branches = nearby.data();
        int count = 0;
        const CellSet steps = graph_.next[end] & reach;
        if (steps.Count() > static_cast<int>(nearby.size())) {
            many.resize(static_cast<std::size_t>(steps.Count()));
            branches = many.data();
        }
        for (CellSet left = steps; !left.Empty();) {
            const int step = left.PopFirst();
            CellSet rest = reach;
            rest.Erase(step);
            rest = Reach(step, rest);
            branches[count++] = {step, (graph_.next[step] & rest).CountFew(), rest};
        }
        const std::uint32_t salt = salt_;
        if (salt != 0) {
            std::stable_sort(branches, branches + count, [salt](const Branch& a, const Branch& b) {
                if (a.ways != b.ways) return a.ways < b.ways;
                return Shuffled(a.step, salt - 1) < Shuffled(b.step, salt - 1);
            });
        }
        for (int i = 0; i < count; ++i) {
            if (Try(branches[i].step, branches[i].rest, need - 1, witness)) {
                witness.push_back(branches[i].step);
                return true;
            }
            if (aborted_) return false;
        }
        memo_.Learn(end, reach, {0, need - 1});
        return false;
    }

    // Tie order among equally constrained steps: the cell index itself first, then mixed.
    static std::uint32_t Shuffled(int step, std::uint32_t salt) {
        if (salt == 0) return static_cast<std::uint32_t>(step);
        std::uint32_t h = static_cast<std::uint32_t>(step) * 0x9E3779B1u ^ salt * 0x85EBCA77u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        return h ^ (h >> 12);
    }

  public:
    // The number of cells the best continuation adds, and one such continuation (reversed).
    // Below `floor` the length need not be exact: a result below it is only a bound from above (the
    // length lies between Reached() and it), and no witness comes with it.
    int Longest(int end, CellSet reach, Path& witness, int floor = 0) {
        reached_ = 0;
        if ((graph_.next[end] & reach).Empty()) return 0;
        int length = std::min(Bound(end, reach), memo_.Find(end, reach).atMost);
        if (length < floor) return length;
        if (!quick_ && DegreeBoundPays(reach)) {
            length = std::min(length, DegreeBound(end, reach));
            if (length < floor) return length;
        }
        // The bound is often reached (on a full board always): that is asked first, but for a
        // quick answer.
        if (!quick_) {
            witness.clear();
            if (Reaches(end, reach, length, witness)) return length;
            if (handedBack_) {
                reached_ = static_cast<int>(LongPath(end, reach, length).size());
                handedBackAt_ = length;
                return -1;
            }
            if (--length < floor) return length;
        }
        // A quick search finds a length reached for certain: only longer ones need a question.
        Path found = LongPath(end, reach, length);
        reached_ = static_cast<int>(found.size());
        if (handBack_ && quick_ && reached_ < length) {
            handedBack_ = true;
            handedBackAt_ = length;
            return -1;
        }
        for (; length > reached_ && length >= floor; --length) {
            witness.clear();
            if (Reaches(end, reach, length, witness)) return length;
            if (handedBack_) {
                handedBackAt_ = length;
                return -1;
            }
        }
        if (length > reached_) return length;
        witness = std::move(found);
        return reached_;
    }

    // The length the quick search of the last Longest reached, and the one it handed back at
    // (no longer one is possible).
    int Reached() const { return reached_; }
    int HandedBackAt() const { return handedBackAt_; }

    // A long path from `end` through `reach`: a depth-first search that goes first where the least
    // is cut off and then where the fewest ways lead on, keeps the deepest path it meets, and stops
    // at `enough` cells or after about a hundred states. Reversed, like a witness.
    Path LongPath(int end, CellSet reach, int enough) const {
        Path current, best;
        int budget = kLongPathBudget;
        auto dive = [&](auto& self, int at, CellSet open) -> bool {
            if (current.size() > best.size()) best = current;
            if (static_cast<int>(best.size()) >= enough || --budget < 0) return true;
            struct Branch {
                int step;
                int order;
                CellSet rest;
            };
            std::array<Branch, 8> branches;
            int count = 0;
            for (CellSet steps = graph_.next[at] & open; !steps.Empty() && count < 8;) {
                const int step = steps.PopFirst();
                CellSet rest = open;
                rest.Erase(step);
                rest = Reach(step, rest);
                const int ways = (graph_.next[step] & rest).CountFew();
                branches[static_cast<std::size_t>(count++)] = {
                    step, rest.Count() * 8 + (ways == 0 ? 0 : 8 - std::min(ways, 7)), rest};
            }
            for (int i = 1; i < count; ++i)  // a handful: sorted by insertion
                for (int j = i; j > 0 && branches[static_cast<std::size_t>(j)].order >
                                             branches[static_cast<std::size_t>(j - 1)].order;
                     --j)
                    std::swap(branches[static_cast<std::size_t>(j)],
                              branches[static_cast<std::size_t>(j - 1)]);
            for (int i = 0; i < count; ++i) {
                const Branch& branch = branches[static_cast<std::size_t>(i)];
                if (current.size() + 1 + static_cast<std::size_t>(branch.rest.Count()) <= best.size())
                    continue;  // cannot beat the deepest
                current.push_back(branch.step);
                if (self(self, branch.step, branch.rest)) return true;
                current.pop_back();
            }
            return false;
        };
        dive(dive, end, reach);
        std::reverse(best.begin(), best.end());
        return best;
    }

    // While on, a question that only the row-by-row count would settle is not counted but handed
    // back to the caller: Reaches and Longest then fail at once, and HandedBack() tells why. When
    // quick, Longest hands back every length the quick search does not reach.
    void HandBackCounts(bool on, bool quick = false) {
        handBack_ = on;
        quick_ = quick;
        handedBack_ = false;
    }
    bool HandedBack() const { return handedBack_; }

    // States the bounded search has visited so far: how hard its questions were.
    long Visited() const { return visited_; }

  private:
    const Graph& graph_;
    Memo& memo_;
    bool countFirst_ = false;  // every question straight to the row-by-row count (on the grid)
    long budget_ = -1;         // states a try may still visit; -1 for no limit
    CountMemo& counts_;
    bool aborted_ = false;
    std::uint32_t salt_ = 0;
    bool handBack_ = false;
    bool quick_ = false;
    bool handedBack_ = false;
    int reached_ = 0;
    int handedBackAt_ = 0;
    long visited_ = 0;
};

// The long paths from one chain through its group, for the questions of the searches that start
// there (see grid_path_table.h): either on to any neighbour (a tap asks for the lengths of all its
// neighbours' paths) or on to one (a walk along one path: a fraction of the size).
class StartTable {
  public:
    // Whether the table answers for paths that begin with `path`.
    bool BeginsLike(const Path& path) const {
        return !grid_.Empty() && path.size() >= 2 && path[0] == start_ &&
               (firstStep_ < 0 || path[1] == firstStep_);
    }
    // Whether it was laid out for paths from the same start, through the same first step when
    // `oneStep`, else through any.
    bool SameBeginning(const Path& path, bool oneStep) const {
        return !grid_.Empty() && path.size() >= 2 && path[0] == start_ &&
               firstStep_ == (oneStep ? path[1] : -1);
    }
    void Forget() { grid_.Clear(); }
    int AtLeast() const { return grid_.AtLeast(); }
    int Laid() const { return grid_.Laid(); }

    // Lays out the paths from `start` on to `firstStep` (-1 for any) through their group that hold
    // at least `atLeast` cells.
    bool Build(const Graph& graph, CellSet members, int start, int firstStep, int atLeast) {
        CellSet group = CellSet::Of(start);
        for (CellSet frontier = group; !frontier.Empty();) {
            CellSet grown;
            while (!frontier.Empty()) grown |= graph.next[frontier.PopFirst()] & members;
            frontier = grown.Minus(group);
            group |= frontier;
        }
        const GridPlacing grid = PlaceOnRegion(graph, group);
        placeOf_ = grid.placeOf;
        start_ = start;
        firstStep_ = firstStep;
        const int firstPlace = firstStep >= 0 ? placeOf_[static_cast<std::size_t>(firstStep)] : -1;
        if (firstStep >= 0 && firstPlace < 0) return false;
        return grid_.Build(grid.region, placeOf_[static_cast<std::size_t>(start)], firstPlace, atLeast);
    }

    // The most cells a path that begins with `path` (then `then`, when given) holds, or -1 when
    // that is fewer than AtLeast() or the table does not start there.
    int Best(const Path& path, int then = -1) {
        places_.clear();
        for (int cell : path) places_.push_back(placeOf_[static_cast<std::size_t>(cell)]);
        if (then >= 0) places_.push_back(placeOf_[static_cast<std::size_t>(then)]);
        for (int place : places_)
            if (place < 0) return -1;
        return grid_.Best(places_);
    }

  private:
    GridPathTable grid_;
    int start_ = -1;
    int firstStep_ = -1;
    std::array<int, CellSet::kCapacity> placeOf_{};
    std::vector<int> places_;
};

// The tables of the last few beginnings asked about: a tap grows up to four paths from the tapped
// chain, and its walks come back to the tables their lengths were settled by.
class StartTables {
  public:
    // Of the tables that answer for paths beginning with `path`, the one for the most paths.
    StartTable* Answering(const Path& path) {
        Kept* found = nullptr;
        for (Kept& k : kept_)
            if (k.table.BeginsLike(path) && (!found || k.table.AtLeast() < found->table.AtLeast()))
                found = &k;
        if (!found) return nullptr;
        found->used = ++clock_;
        return &found->table;
    }
    // Where to lay out a table for `path` afresh: over the one for the same beginning (its first
    // step alone when `oneStep`, else any), else over the one used longest ago.
    StartTable& ToLayOut(const Path& path, bool oneStep) {
        Kept* slot = &kept_[0];
        for (Kept& k : kept_) {
            if (k.table.SameBeginning(path, oneStep)) {
                slot = &k;
                break;
            }
            if (k.used < slot->used) slot = &k;
        }
        slot->used = ++clock_;
        return slot->table;
    }
    void Forget() {
        for (Kept& k : kept_) {
            k.table.Forget();
            k.used = 0;
        }
        cheapStart_ = -1;
    }

    // What the last tables laid out cost: where they were cheap, questions go to them at once.
    void LaidOut(int start, int states) { cheapStart_ = states <= kCheapStates ? start : -1; }
    bool CheapFrom(int start) const { return start == cheapStart_; }

  private:
    static constexpr int kCheapStates = 2000;  // cheaper to lay out than the bounded search's short try
    int cheapStart_ = -1;

    struct Kept {
        StartTable table;
        std::uint64_t used = 0;
    };
    std::array<Kept, 4> kept_;
    std::uint64_t clock_ = 0;
};

// The idle graphs of the last board searched, one per kind, and the board they were built from.
class IdleCache {
  public:
    struct Entry {
        int tag = 0;
        std::uint64_t memoSearch = 0;  // the memo's search that learns for this graph, 0 for none
        Graph graph;
        CellSet members;

        LongestMemo longest;
        CountMemo counts;
        StartTables tables;
        // A start whose length took the bounded search long: its walk goes by a table at once.
        int hardStart = -1;
    };

    // The graph for ends of kind `tag` on `board`, built when this board or kind is new.
    Entry& For(const Board& board, Rule rule, const Path& path) {
        if (!SameBoard(board)) {
            places_.clear();
            tags_.clear();
            for (const Cell& c : board.Cells) {
                places_.push_back(c.position);
                tags_.push_back(c.tag);
            }
            used_ = 0;
        }
        const int tag = board.Cells[static_cast<std::size_t>(path.back())].tag;
        for (std::size_t i = 0; i < used_; ++i)
            if (entries_[i]->tag == tag) return *entries_[i];
        // Past the kinds kept, the first slot is rebuilt.
        const std::size_t slot = used_ < entries_.size() ? used_++ : 0;
        if (!entries_[slot]) entries_[slot] = std::make_unique<Entry>();
        Entry& e = *entries_[slot];
        e.tag = tag;
        e.memoSearch = 0;
        e.graph = Graph{};
        e.members = BuildGraph(board, rule, path, e.graph);
        e.longest = LongestMemo{};
        e.counts = CountMemo{};
        e.tables.Forget();
        e.hardStart = -1;
        return e;
    }

  private:
    bool SameBoard(const Board& board) const {
        if (static_cast<int>(tags_.size()) != board.CellCount()) return false;
        for (std::size_t i = 0; i < tags_.size(); ++i) {
            const Cell& c = board.Cells[i];
            if (c.tag != tags_[i] || !(c.position == places_[i])) return false;
        }
        return true;
    }

    std::vector<Point> places_;
    std::vector<int> tags_;
    std::array<std::unique_ptr<Entry>, 8> entries_;
    std::size_t used_ = 0;
};

// One per thread, shared by the searches and the group queries of a tap.
IdleCache& SharedIdleCache() {
    thread_local IdleCache cache;
    return cache;
}

// Boards beyond the bit sets' reach (the game never builds one): the plain exhaustive walk, which
// by construction keeps the tie-break.
void GrowPlain(const Board& board, Rule rule, Path& path, std::vector<bool>& used, Path& best) {
    const int end = path.back();
    bool grew = false;
    for (int j = 0; j < board.CellCount(); ++j) {
        if (used[j] || !Steps(board, rule, path.front(), end, j)) continue;
        grew = true;
        used[j] = true;
        path.push_back(j);
        GrowPlain(board, rule, path, used, best);
        path.pop_back();
        used[j] = false;
    }
    if (!grew && path.size() > best.size()) best = path;
}

bool IsSearchable(const Board& board, const Path& path) {
    if (path.empty()) return false;
    for (int cell : path)
        if (cell < 0 || cell >= board.CellCount()) return false;
    return true;
}

// A straight run rarely forks: on a resting board each end has at most one connected chain beyond
// it. So the run is walked directly for as long as each end has at most one way on; those steps
// are forced for any search, and only a fork (cells piled on one place) needs the full search.
// True when the run ended without a fork.
bool WalkStraight(const Board& board, Path& path) {
    const int first = path.front();
    std::vector<bool> taken(board.Cells.size(), false);
    for (int cell : path) taken[static_cast<std::size_t>(cell)] = true;
    for (;;) {
        int next = -1;
        for (int j = 0; j < board.CellCount(); ++j) {
            if (taken[static_cast<std::size_t>(j)] || !Steps(board, Rule::Default, first, path.back(), j))
                continue;
            if (next >= 0) return false;
            next = j;
        }
        if (next < 0) return true;
        taken[static_cast<std::size_t>(next)] = true;
        path.push_back(next);
    }
}

// What a search is asked for: the path, only how long it is, or only a top for that.
enum class Want { Path, Length, Top };

// How the questions the bounded search does not settle are settled: usually by the start's path
// table, else by the row-by-row count; for tests, everything straight by one or the other.
enum class Settle { Usual, CountFirst, TableFirst };

// For Want::Length, how exact the length must be.
struct LengthQuestion {
    int floor = 0;             // below this many cells, bounds will do
    bool quick = false;        // bounds will do wherever the bounded search does not settle the length
    bool walkNext = false;     // the path is likely grown next
    bool sharedStart = false;  // for Want::Path: another path from this start, likely as long, follows
};

struct Grown {
    Path path;
    int length = 0;   // cells in the path (for Want::Length the path is not grown): at most this many,
    int atLeast = 0;  // and at least this many (the same when exact)
};

// A start whose cells step one to the next in the graph, none twice: with two cells or more, one the
// path table can ask about.
bool IsGraphPath(const Graph& graph, const Path& path) {
    CellSet seen = CellSet::Of(path.front());
    for (std::size_t k = 1; k < path.size(); ++k) {
        if (seen.Contains(path[k]) || !graph.next[static_cast<std::size_t>(path[k - 1])].Contains(path[k]))
            return false;
        seen.Insert(path[k]);
    }
    return true;
}

// What AskTable answers besides a number of cells.
constexpr int kTableTooLarge = -1;  // the table would grow beyond its limit
constexpr int kBelowLowest = -2;    // no path holds `lowest` cells

// The most cells a path beginning with `path` holds, known to be at most `atMost`, if at least
// `lowest`, from the table of its first cell. Each length below the table's costs about twice as
// much to lay out as the one above it, so when the table cannot tell, it is laid out again from the
// top down: for `atMost` cells, then one fewer, until a path holds that many.
// A table laid out afresh takes the path's first step as given when `oneStep` (for a walk).
// `answered` is the table that answered, if any.
int AskTable(StartTables& tables, const Graph& graph, CellSet members, const Path& path, int atMost,
             int lowest, bool oneStep, StartTable*& answered) {
    if (StartTable* known = tables.Answering(path)) {
        const int best = known->Best(path);
        if (best >= 0) {
            answered = known;
            return best;
        }
        atMost = std::min(atMost, known->AtLeast() - 1);
    }
    StartTable& table = tables.ToLayOut(path, oneStep);
    int laid = 0;
    for (int atLeast = atMost; atLeast >= lowest; --atLeast) {
        const bool built = table.Build(graph, members, path[0], oneStep ? path[1] : -1, atLeast);
        laid = std::max(laid, table.Laid());
        tables.LaidOut(path[0], laid);
        if (!built) return kTableTooLarge;
        const int best = table.Best(path);
        if (best >= 0) {
            answered = &table;
            return best;
        }
    }
    return kBelowLowest;
}

// The rest of a walk to `total` cells, each step asked of the table: the lowest next cell with
// which a path still holds `total` cells (the last one left needs no question).
void WalkByTable(StartTable& table, const Graph& graph, const Search& search, Path& path, CellSet reach,
                 int total) {
    while (static_cast<int>(path.size()) < total) {
        int step = -1;
        for (CellSet steps = graph.next[static_cast<std::size_t>(path.back())] & reach; !steps.Empty();) {
            const int candidate = steps.PopFirst();
            if (steps.Empty() || table.Best(path, candidate) >= total) {
                step = candidate;
                break;
            }
        }
        if (step < 0) return;  // only if the table were wrong
        path.push_back(step);
        reach.Erase(step);
        reach = search.Reach(step, reach);
    }
}

// States of the bounded search past which a length counts as hard to settle: on a large group, a
// few hundred microseconds of searching.
constexpr long kHardLength = 250;

Grown Grow(const Board& board, Rule rule, Path path, Want want = Want::Path, Settle settle = Settle::Usual,
           LengthQuestion question = {}) {
    auto done = [](Path p) {
        const int length = static_cast<int>(p.size());
        return Grown{std::move(p), length, length};
    };
    if (!IsSearchable(board, path)) return done(std::move(path));
    if (rule == Rule::Default) {
        const float r = board.Cells[path.front()].rotation;
        if (r != 0.f && r != 90.f) return done(std::move(path));
        if (WalkStraight(board, path)) return done(std::move(path));
    }

    if (board.CellCount() > CellSet::kCapacity) {
        std::vector<bool> used(board.CellCount(), false);
        for (int cell : path) used[cell] = true;
        Path best;
        GrowPlain(board, rule, path, used, best);
        return done(std::move(best));
    }

    thread_local Memo memo;
    std::unique_ptr<Graph> own;
    const Graph* graph = nullptr;
    IdleCache::Entry* kept = nullptr;
    CellSet open;
    if (rule == Rule::Idle) {
        // The idle graph depends only on the cells' places and kinds and the end's kind, and what
        // the memo learnt about it holds for any start: a tap grows up to four paths through one
        // colour of one board, and the bot tries taps of every colour on one board. So the last
        // board's graphs are kept, and the memo with the graph it last learnt for (for as long as
        // no other search has used it).
        kept = &SharedIdleCache().For(board, rule, path);
        if (kept->memoSearch != memo.Searches() || kept->memoSearch == 0) {
            memo.NewSearch();
            kept->memoSearch = memo.Searches();
        }
        graph = &kept->graph;
        open = kept->members;
    } else {
        own = std::make_unique<Graph>();
        open = BuildGraph(board, rule, path, *own);
        graph = own.get();
        memo.NewSearch();
    }
    for (int cell : path) open.Erase(cell);

    CountMemo ownCounts;
    Search search(*graph, memo, kept ? kept->counts : ownCounts, settle == Settle::CountFirst);
    StartTables* tables =
        kept && graph->onGrid && settle != Settle::CountFirst && path.size() >= 2 && IsGraphPath(*graph, path)
            ? &kept->tables
            : nullptr;
    StartTable* const tableKnown = tables ? tables->Answering(path) : nullptr;
    StartTable* answered = nullptr;  // the table the length came from
    const int size = static_cast<int>(path.size());
    // A length likely walked next, from a start whose lengths are hard to settle: its walk will go
    // by a table, so the table is laid out at once, for every first step (the tap's other path
    // from this start, likely as long, is walked by it too).
    const bool hardWalkNext = question.walkNext && kept && kept->hardStart == path[0];
    // A table for this path alone, unless the next path from the start can use it too.
    const bool oneStep =
        ((want == Want::Path && !question.sharedStart) || question.walkNext) && !hardWalkNext;

    // Longest length first, then walk it: at each step the lowest cell that still allows a
    // continuation of the full length. A known continuation (the witness, reversed) answers for
    // its own next cell, so only lower cells need a search. When the bounded search cannot settle
    // a question, the rest is asked of the start's path table.
    int end = path.back();
    CellSet reach = search.Reach(end, open);
    if (want == Want::Top) {
        int top = std::min(search.Bound(end, reach), reach.Count());
        if (search.DegreeBoundPays(reach)) top = std::min(top, search.DegreeBound(end, reach));
        return {std::move(path), size + top, size};
    }
    Path witness;
    int longest = -1;
    bool byTable = false;
    auto fromTable = [&](int best) {
        if (best >= 0) {
            longest = best - size;
            byTable = true;
        }
    };
    auto any = [](const LongestMemo::Known&) { return true; };
    const bool memoOk = kept && settle != Settle::TableFirst;
    // Continuations shorter than `floor` need only bounds; `bounds` returns them.
    const int floor = std::max(0, question.floor - size);
    auto bounds = [&](int atLeast, int atMost) {
        return Grown{std::move(path), size + atMost, size + atLeast};
    };
    const int fromKnown = tableKnown ? tableKnown->Best(path) : -1;
    // A table from this start that holds no path beginning so is a bound the searches can use.
    if (tableKnown && fromKnown < 0) memo.Learn(end, reach, {0, tableKnown->AtLeast() - 1 - size});
    // Where the tables from this start have been cheap (or a hard length is walked next, above), a
    // question goes to them straight away.
    const bool tableFirst =
        tables && (settle == Settle::TableFirst || (settle == Settle::Usual && !question.quick &&
                                                    (tables->CheapFrom(path[0]) || hardWalkNext)));
    if ((graph->next[static_cast<std::size_t>(end)] & reach).Empty()) {
        longest = 0;  // (the path table holds no path of a start alone)
    } else if (want == Want::Path && fromKnown >= 0) {
        // A walk that a table from its start answers goes by it: the bounded search would hand
        // it the first hard fork anyway (a tap's second path, after its first laid the table).
        answered = tableKnown;
        fromTable(fromKnown);
    } else if (const LongestMemo::Known* known = memoOk ? kept->longest.Find(end, reach, any) : nullptr) {
        longest = known->number;
        witness = known->path;
    } else if (fromKnown >= 0) {
        answered = tableKnown;
        fromTable(fromKnown);
    } else if (tableKnown && tableKnown->AtLeast() - size <= floor) {
        return bounds(0, tableKnown->AtLeast() - 1 - size);
    } else if (tableFirst) {
        int atMost = std::min(search.Bound(end, reach), reach.Count());
        if (search.DegreeBoundPays(reach)) atMost = std::min(atMost, search.DegreeBound(end, reach));
        const int reached = static_cast<int>(search.LongPath(end, reach, atMost).size());
        const int best = AskTable(*tables, *graph, kept->members, path, size + atMost,
                                  size + std::max(reached, floor), oneStep, answered);
        if (best == kBelowLowest) return bounds(reached, floor - 1);
        fromTable(best);
    }
    if (longest < 0) {
        search.HandBackCounts(tables != nullptr || question.quick, question.quick);
        longest = search.Longest(end, reach, witness, floor);
        if (search.HandedBack()) {
            const int reached = search.Reached();
            if (question.quick) return bounds(reached, search.HandedBackAt());
            const int best =
                tables ? AskTable(*tables, *graph, kept->members, path, size + search.HandedBackAt(),
                                  size + std::max(reached, floor), oneStep, answered)
                       : kTableTooLarge;
            if (best == kBelowLowest) return bounds(reached, floor - 1);
            fromTable(best);
            if (!byTable) {
                search.HandBackCounts(false);
                longest = search.Longest(end, reach, witness, floor);
            }
        }
        if (!byTable && longest < floor && longest > search.Reached())
            return bounds(search.Reached(), longest);
        if (kept && !byTable) kept->longest.Keep(end, reach, longest).path = witness;
        if (tables && search.Visited() > kHardLength) kept->hardStart = path[0];
    }
    if (want == Want::Length) return {std::move(path), size + longest, size + longest};
    if (byTable) {
        WalkByTable(*answered, *graph, search, path, reach, size + longest);
        return done(std::move(path));
    }

    // Where the length was hard to settle, so is the walk: its lower steps would keep the bounded
    // search busy until it handed them to the table anyway.
    if (tables && kept->hardStart == path[0] && longest > 0) {
        const int total = size + longest;
        if (AskTable(*tables, *graph, kept->members, path, total, total, oneStep, answered) == total) {
            WalkByTable(*answered, *graph, search, path, reach, total);
            return done(std::move(path));
        }
    }
    search.HandBackCounts(tables != nullptr);
    // Whether a continuation of `need` cells from `candidate` exists; when the search hands the
    // question back and the table takes over, `switched` says so and the walk is done.
    bool switched = false;
    auto reaches = [&](int candidate, CellSet rest, int need, Path& other) {
        if (search.Reaches(candidate, rest, need, other)) return true;
        if (!search.HandedBack()) return false;
        const int total = static_cast<int>(path.size()) + need + 1;
        if (AskTable(*tables, *graph, kept->members, path, total, total, oneStep, answered) == total) {
            WalkByTable(*answered, *graph, search, path, reach, total);
            switched = true;
            return false;
        }
        search.HandBackCounts(false);
        return search.Reaches(candidate, rest, need, other);
    };
    for (int length = longest; length > 0; --length) {
        const int known = witness.back();
        int step = known;
        for (CellSet lower = graph->next[end] & reach; !lower.Empty();) {
            const int candidate = lower.PopFirst();
            if (candidate >= known) break;
            CellSet rest = reach;
            rest.Erase(candidate);
            rest = search.Reach(candidate, rest);
            Path other;
            if (reaches(candidate, rest, length - 1, other)) {
                step = candidate;
                witness = std::move(other);
                witness.push_back(candidate);
                break;
            }
            if (switched) return done(std::move(path));
        }
        witness.pop_back();
        path.push_back(step);
        reach.Erase(step);
        reach = search.Reach(step, reach);
        end = step;
    }
    return done(std::move(path));
}

}  // namespace

Path FindIdle(const Board& board, Path path) {
    return Grow(board, Rule::Idle, std::move(path)).path;
}

Path FindIdleBeforeAnother(const Board& board, Path path) {
    return Grow(board, Rule::Idle, std::move(path), Want::Path, Settle::Usual, {0, false, false, true}).path;
}

int FindIdleLength(const Board& board, Path path) {
    return Grow(board, Rule::Idle, std::move(path), Want::Length).length;
}

LengthSpan FindIdleLengthSpan(const Board& board, Path path) {
    const Grown grown = Grow(board, Rule::Idle, std::move(path), Want::Length, Settle::Usual, {0, true});
    return {grown.atLeast, grown.length};
}

int FindIdleLengthTop(const Board& board, Path path) {
    return Grow(board, Rule::Idle, std::move(path), Want::Top).length;
}

LengthSpan FindIdleLengthFrom(const Board& board, Path path, int floor, bool walkNext) {
    const Grown grown =
        Grow(board, Rule::Idle, std::move(path), Want::Length, Settle::Usual, {floor, false, walkNext});
    return {grown.atLeast, grown.length};
}

IdleGroup FindIdleGroup(const Board& board, int cell) {
    IdleGroup group;
    if (cell < 0 || cell >= board.CellCount()) return group;
    if (board.CellCount() > CellSet::kCapacity) {
        // Beyond the bit sets' reach: the plain pairwise tests.
        std::vector<bool> seen(board.Cells.size(), false);
        std::vector<int> queue{cell};
        seen[static_cast<std::size_t>(cell)] = true;
        for (std::size_t head = 0; head < queue.size(); ++head)
            for (int j = 0; j < board.CellCount(); ++j)
                if (!seen[static_cast<std::size_t>(j)] && Steps(board, Rule::Idle, cell, queue[head], j)) {
                    seen[static_cast<std::size_t>(j)] = true;
                    queue.push_back(j);
                    if (head == 0) group.neighbours.push_back(j);
                }
        group.size = static_cast<int>(queue.size());
        return group;
    }
    const Graph& graph = SharedIdleCache().For(board, Rule::Idle, {cell}).graph;
    for (CellSet next = graph.next[cell]; !next.Empty();) group.neighbours.push_back(next.PopFirst());
    CellSet reached = CellSet::Of(cell);
    for (CellSet frontier = reached; !frontier.Empty();) {
        CellSet grown;
        while (!frontier.Empty()) grown |= graph.next[frontier.PopFirst()];
        frontier = grown.Minus(reached);
        reached |= frontier;
    }
    group.size = reached.Count();
    return group;
}

Path FindDefault(const Board& board, Path path) {
    return Grow(board, Rule::Default, std::move(path)).path;
}

Path FindIdleCountingFirst(const Board& board, Path path) {
    return Grow(board, Rule::Idle, std::move(path), Want::Path, Settle::CountFirst).path;
}

Path FindIdleByTable(const Board& board, Path path) {
    return Grow(board, Rule::Idle, std::move(path), Want::Path, Settle::TableFirst).path;
}

int FindIdleLengthByTable(const Board& board, Path path) {
    return Grow(board, Rule::Idle, std::move(path), Want::Length, Settle::TableFirst).length;
}

}  // namespace board
