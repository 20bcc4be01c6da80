#pragma once
// The graph a path search walks: which cell may follow which under one rule, with what the bounds
// and the grid counts need to know of its shape (the checkerboard's two sides, the cells' places on
// a grid, and, on a board without holes, whole sets stepped at once by shifting their bits).

#include "src/board/board.h"
#include "src/board/cell_set.h"
#include "src/board/grid_longest_path.h"
#include "src/board/path_search.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace board::path_search {

enum class Rule { Idle, Default };

// At most one member, without counting them all.
inline bool AtMostOne(CellSet s) {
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
inline CellSet ShiftedUp(CellSet s, int k) {
    return {s.low << k, s.high << k | s.low >> (64 - k)};
}
inline CellSet ShiftedDown(CellSet s, int k) {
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

// Cells reachable from `end` through `open` cells.
inline CellSet Reach(const Graph& graph, int end, CellSet open) {
    if (graph.gridCols > 0) {
        open = open & graph.gridCells;
        return GrownByGrid(graph, graph.next[end] & open, open);
    }
    CellSet reached;
    CellSet frontier = graph.next[end] & open;
    while (!frontier.Empty()) {
        reached |= frontier;
        CellSet grown;
        while (!frontier.Empty()) grown |= graph.next[frontier.PopFirst()];
        frontier = (grown & open).Minus(reached);
    }
    return reached;
}

// Cells of a graph on the grid laid out as a region for the row-by-row count and the path table:
// the smallest box around them, on its side when it is wider than high (the count's cost grows
// steeply with the width of its frontier; a path is a path either way).
struct GridPlacing {
    GridRegion region;
    std::vector<int> cellAt;                        // per place, -1 for none
    std::array<int, CellSet::kCapacity> placeOf{};  // per cell of the region
};
GridPlacing PlaceOnRegion(const Graph& graph, CellSet cells);

// Whether `to` may follow `from` on a path that began with `first`. (Inline: the straight run's
// walk asks it of every cell at every step.)
inline bool Steps(const Board& board, Rule rule, int first, int from, int to) {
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

// Builds `graph` for growing `path` by `rule`; returns the cells that may join the path at all
// (besides its end).
CellSet BuildGraph(const Board& board, Rule rule, const Path& path, Graph& graph);

// A start whose cells step one to the next in the graph, none twice: with two cells or more, one the
// path table can ask about.
bool IsGraphPath(const Graph& graph, const Path& path);

}  // namespace board::path_search
