#pragma once
// The bounded search: whether a path of so many more cells exists from a state (end, cells still
// reachable), by a depth-first try in a cheap order with the bounds (path_search_bounds.h) and the
// memo (path_search_memo.h) cutting it short; and from that, the longest continuation's length.
// A question it cannot settle quickly on a grid goes to the row-by-row count (grid_longest_path.h),
// or is handed back to the caller, who asks the start's path table (path_search_tables.h).

#include "src/board/cell_set.h"
#include "src/board/grid_degree_bound.h"
#include "src/board/path_search.h"
#include "src/board/path_search_bounds.h"
#include "src/board/path_search_graph.h"
#include "src/board/path_search_memo.h"

#include <cstdint>

namespace board::path_search {

class BoundedSearch {
  public:
    // `degrees` is scratch for the degree bound, `counts` keeps the graph's last row-by-row counts.
    BoundedSearch(const Graph& graph, Memo& memo, CountMemo& counts, GridDegreeBound& degrees,
                  bool countFirst)
        : graph_(graph),
          bounds_(graph),
          memo_(memo),
          countFirst_(countFirst),
          counts_(counts),
          degrees_(degrees) {}

    CellSet Reach(int end, CellSet open) const { return path_search::Reach(graph_, end, open); }
    int Bound(int end, CellSet reach, int need = CellSet::kCapacity) const {
        return bounds_.Bound(end, reach, need);
    }
    bool CannotReach(int end, CellSet reach, int need) const { return bounds_.CannotReach(end, reach, need); }

    // Whether some path from `end` through `reach` adds at least `need` cells; if so, `witness`
    // gets one such path's cells in reverse order. Any order of trying finds the same answer, so
    // the branch with the fewest ways on goes first: on a dense group that finds a long path
    // almost without backtracking. Failures are memoised as upper bounds.
    bool Reaches(int end, CellSet reach, int need, Path& witness);

    // The degree bound of a state (grid_degree_bound.h): no path from `end` through `reach` adds
    // more cells. It sees pockets and lines the other bounds miss, but costs tens of microseconds
    // on a full board, so it is worked out only for large groups, and learnt.
    bool DegreeBoundPays(CellSet reach) const {
        return graph_.onGrid && !countFirst_ && reach.Count() >= kDegreeBoundFrom;
    }
    int DegreeBound(int end, CellSet reach);

    // The cells of a longest continuation if it has at least `need` cells (else a shorter one),
    // counted row by row; the last answer is kept, since the search asks again for the same state
    // when it walks the path.
    const Path& ExactLongest(int end, CellSet reach, int need);

    // The number of cells the best continuation adds, and one such continuation (reversed).
    // Below `floor` the length need not be exact: a result below it is only a bound from above (the
    // length lies between Reached() and it), and no witness comes with it.
    int Longest(int end, CellSet reach, Path& witness, int floor = 0);

    // The length the quick search of the last Longest reached, and the one it handed back at
    // (no longer one is possible).
    int Reached() const { return reached_; }
    int HandedBackAt() const { return handedBackAt_; }

    // A long path from `end` through `reach`: a depth-first search that goes first where the least
    // is cut off and then where the fewest ways lead on, keeps the deepest path it meets, and stops
    // at `enough` cells or after about a hundred states. Reversed, like a witness.
    Path LongPath(int end, CellSet reach, int enough) const;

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

    bool Try(int end, CellSet reach, int need, Path& witness);

    const Graph& graph_;
    PathBounds bounds_;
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
    GridDegreeBound& degrees_;
};

}  // namespace board::path_search
