#pragma once
// Upper bounds on how many cells a path can still add from a state (end, cells still reachable):
// the cells reachable, the checkerboard's balance, dead ends, cut cells, corridors. Most "no"
// answers of the search come from these at once. (The degree bound, dearer, is grid_degree_bound.h.)

#include "src/board/cell_set.h"
#include "src/board/path_search_graph.h"

namespace board::path_search {

class PathBounds {
  public:
    explicit PathBounds(const Graph& graph) : graph_(graph) {}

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
    int Bound(int end, CellSet reach, int need = CellSet::kCapacity) const;

    // Cells of `reach` with at most one way on (beside the end: none), which only a path's last cell
    // can be.
    int DeadEnds(int end, CellSet reach) const;

    // False when no cell of `reach` and the end cuts the rest apart: then they form one block, and
    // the block bound is the checkerboard's. Seen from the grid (without it, any cell may): a cell
    // cuts nothing when its neighbours join up around it, each next two through the corner between
    // them, with one gap at most.
    bool MayHaveCutCell(int end, CellSet reach) const;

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
    int CorridorShortfall(int end, CellSet reach) const;

    // A finer bound from the shape of what is left. Split the open cells into blocks (parts
    // without a cut cell, found depth first from the end). A path that leaves a block through a cut
    // cell can never come back, so it runs through one chain of blocks, each entered at its cut
    // cell nearest the end; within each block the checkerboard limits it further, by whether it
    // ends there or passes on through another cut cell.
    // (In a file of its own: see the build file, on loop splitting.)
    int BlockBound(int end, CellSet reach) const;

  private:
    const Graph& graph_;
};

}  // namespace board::path_search
