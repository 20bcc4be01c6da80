#pragma once
// The path tables of a search's starts (grid_path_table.h laid over the cells of a chain's group):
// where the bounded search cannot settle a question on a grid, the table of all long paths from
// the start answers it, and the rest of the walk, and the other paths a tap grows from that start.

#include "src/board/cell_set.h"
#include "src/board/grid_path_table.h"
#include "src/board/path_search.h"
#include "src/board/path_search_graph.h"

#include <array>
#include <cstdint>
#include <vector>

namespace board::path_search {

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
             int lowest, bool oneStep, StartTable*& answered);

// The rest of a walk to `total` cells, each step asked of the table: the lowest next cell with
// which a path still holds `total` cells (the last one left needs no question).
void WalkByTable(StartTable& table, const Graph& graph, Path& path, CellSet reach, int total);

}  // namespace board::path_search
