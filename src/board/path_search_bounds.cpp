/*
 * Upper bounds on how many cells a path from `end` can still add from `reach`, worked out by
 * counting rather than searching. Bound starts from the size of `reach` and lowers it with cheap
 * counts. It then runs the dearer block and corridor tests only while the result could still meet
 * `need`. Each test reports only what no path can avoid leaving out, so the minimum of them still
 * holds. On a grid whole cell sets are shifted at once; otherwise the graph's step lists are
 * walked.
 */
#include "src/board/path_search_bounds.h"

#include <algorithm>

namespace board::path_search {

// Valid whatever `need` is, but not equally tight: once the bound is below `need` the remaining
// tests are skipped, so a `need` above the cell count gets the cheap counts alone.
int PathBounds::Bound(int end, CellSet reach, int need) const {
    const int total = reach.Count();
    int bound = total;
    if (graph_.bipartite) {
        // Steps alternate sides, starting on the side opposite the end.
        const bool endOnA = graph_.colourA.Contains(end);
        const int same = (endOnA ? reach & graph_.colourA : reach.Minus(graph_.colourA)).Count();
        const int other = total - same;
        // With 3 cells on the end's side and 5 opposite, the path takes at most 4 opposite and 3
        // same, so 7; with 5 and 2 it stops at 4.
        bound = std::min(bound, other > same ? 2 * same + 1 : 2 * other);
    }
    // A cell with one way in and none on can only be the last one.
    const int deadEnds = DeadEnds(end, reach);
    // One dead end may still close the path: 10 cells with 3 dead ends leave at least 2 out, so 8.
    if (deadEnds > 1) bound = std::min(bound, total - (deadEnds - 1));
    // Without a cut cell the region is a single block, and the block walk would only repeat the
    // side count.
    if (bound > 2 && bound >= need && MayHaveCutCell(end, reach))
        bound = std::min(bound, BlockBound(end, reach));
    if (bound >= need && total > 2 && graph_.bipartite)
        bound = std::min(bound, total - CorridorShortfall(end, reach));
    return bound;
}

// Ways are counted within `reach`, without the end. A cell beside the end can be entered from it
// and leave by its single way, so it is dead only with no way at all.
int PathBounds::DeadEnds(int end, CellSet reach) const {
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

// Looks only at the ring of eight around each cell: with fewer than two gaps its neighbours stay
// joined without it. True is no proof, since they may meet further away.
bool PathBounds::MayHaveCutCell(int end, CellSet reach) const {
    if (graph_.gridCols == 0) return true;
    CellSet all = reach;
    all.Insert(end);
    const int cols = graph_.gridCols;
    const Beside side(graph_, all);
    // The column masks drop diagonals that would wrap round into another row.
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

// The least number of cells any path must leave out. A path taking all of them uses both edges of
// every corridor cell (exactly two neighbours) unless it ends there, which fixes how often it
// enters each part between corridors.
int PathBounds::CorridorShortfall(int end, CellSet reach) const {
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
        // Any three of four sides include an opposite pair and one more.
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
    // Inside a part the path falls into stretches, each with two ends, so the ends are even in
    // number and their sides add up to twice the part's balance. A lone side A cell with one
    // crossing has imbalance 2 - 1 = 1, which fits only if the path ends there.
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
    // The path's end can excuse one part, and a left-out corridor cell at most the two it touches:
    // 5 misfits cost at least 2 cells.
    if (misfits >= 2) return std::max(1, (misfits - 1) / 2);
    if (fits(odd.crossings, odd.imbalance, odd.hasStart, true)) return 0;
    // The end on a corridor cell next to this part, leaving that crossing unused.
    if (byGrid) {
        // The unused crossing no longer counts, so its cell's side is added back: +1 on side A, -1
        // on the other.
        const CellSet beside = odd.cells & besideCorridor.Any();
        const bool fromA =
            !(beside & sideA).Empty() && fits(odd.crossings - 1, odd.imbalance + 1, odd.hasStart, false);
        const bool fromB =
            !beside.Minus(sideA).Empty() && fits(odd.crossings - 1, odd.imbalance - 1, odd.hasStart, false);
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

}  // namespace board::path_search
