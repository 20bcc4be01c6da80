#include "src/board/path_search.h"

#include "src/board/cell_set.h"
#include "src/board/path_search_bounded.h"
#include "src/board/path_search_cache.h"
#include "src/board/path_search_graph.h"
#include "src/board/path_search_memo.h"
#include "src/board/path_search_tables.h"
#include "src/board/path_search_testing.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
//
// The pieces: the graph of who may follow whom (path_search_graph.h), the bounds of a state
// (path_search_bounds.h), the memo of states (path_search_memo.h), the bounded search
// (path_search_bounded.h), the start's path tables (path_search_tables.h) and what is kept between
// calls (path_search_cache.h). This file asks them in order: Grow below, by its phases.

namespace board {
namespace {

using namespace path_search;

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

// States of the bounded search past which a length counts as hard to settle: on a large group, a
// few hundred microseconds of searching.
constexpr long kHardLength = 250;

// First phase: the paths that need no search. True when `path` is grown: it cannot be searched,
// its start lies off the axes, its straight run ended without a fork, or the board is beyond the
// bit sets and the plain walk grew it. Otherwise `path` holds the forced steps of its run.
bool GrownWithoutSearch(const Board& board, Rule rule, Path& path) {
    if (!IsSearchable(board, path)) return true;
    if (rule == Rule::Default) {
        const float r = board.Cells[path.front()].rotation;
        if (r != 0.f && r != 90.f) return true;
        if (WalkStraight(board, path)) return true;
    }
    if (board.CellCount() > CellSet::kCapacity) {
        std::vector<bool> used(board.CellCount(), false);
        for (int cell : path) used[cell] = true;
        Path best;
        GrowPlain(board, rule, path, used, best);
        path = std::move(best);
        return true;
    }
    return false;
}

// Second phase: the graph the search walks, and the cells still open to the path.
struct SearchGraph {
    std::unique_ptr<Graph> own;
    const Graph* graph = nullptr;
    IdleCache::Entry* kept = nullptr;  // the idle rule's kept graph, memo and tables
    CellSet open;
};

SearchGraph GraphFor(SearchCache& cache, const Board& board, Rule rule, const Path& path) {
    SearchGraph g;
    Memo& memo = cache.memo;
    if (rule == Rule::Idle) {
        // The idle graph depends only on the cells' places and kinds and the end's kind, and what
        // the memo learnt about it holds for any start: a tap grows up to four paths through one
        // colour of one board, and the bot tries taps of every colour on one board. So the last
        // board's graphs are kept, and the memo with the graph it last learnt for (for as long as
        // no other search has used it).
        g.kept = &cache.idle.For(board, rule, path);
        if (g.kept->memoSearch != memo.Searches() || g.kept->memoSearch == 0) {
            memo.NewSearch();
            g.kept->memoSearch = memo.Searches();
        }
        g.graph = &g.kept->graph;
        g.open = g.kept->members;
    } else {
        g.own = std::make_unique<Graph>();
        g.open = BuildGraph(board, rule, path, *g.own);
        g.graph = g.own.get();
        memo.NewSearch();
    }
    for (int cell : path) g.open.Erase(cell);
    return g;
}

// The last two phases, on one search: the longest continuation's length is settled, then the
// path is walked to it.
class Growth {
  public:
    Growth(SearchCache& cache, const SearchGraph& g, Path path, Want want, Settle settle,
           LengthQuestion question)
        : memo_(cache.memo),
          graph_(*g.graph),
          kept_(g.kept),
          search_(graph_, memo_, kept_ ? kept_->counts : ownCounts_, cache.degrees,
                  settle == Settle::CountFirst),
          tables_(kept_ && graph_.onGrid && settle != Settle::CountFirst && path.size() >= 2 &&
                          IsGraphPath(graph_, path)
                      ? &kept_->tables
                      : nullptr),
          tableKnown_(tables_ ? tables_->Answering(path) : nullptr),
          size_(static_cast<int>(path.size())),
          want_(want),
          settle_(settle),
          question_(question),
          // A length likely walked next, from a start whose lengths are hard to settle: its walk
          // will go by a table, so the table is laid out at once, for every first step (the tap's
          // other path from this start, likely as long, is walked by it too).
          hardWalkNext_(question.walkNext && kept_ && kept_->hardStart == path[0]),
          // A table for this path alone, unless the next path from the start can use it too.
          oneStep_(((want == Want::Path && !question.sharedStart) || question.walkNext) && !hardWalkNext_),
          end_(path.back()),
          reach_(search_.Reach(end_, g.open)),
          path_(std::move(path)) {}

    // Third phase. The longest length first: from a table that already answers this start, the
    // memo, the bounded search, or, when that cannot settle it, the start's path table. A result
    // when the question is answered without the walk (a top, bounds, a length).
    std::optional<Grown> SettleLength() {
        if (want_ == Want::Top) {
            int top = std::min(search_.Bound(end_, reach_), reach_.Count());
            if (search_.DegreeBoundPays(reach_)) top = std::min(top, search_.DegreeBound(end_, reach_));
            return Grown{std::move(path_), size_ + top, size_};
        }
        auto any = [](const LongestMemo::Known&) { return true; };
        const bool memoOk = kept_ && settle_ != Settle::TableFirst;
        // Continuations shorter than `floor` need only bounds.
        const int floor = std::max(0, question_.floor - size_);
        const int fromKnown = tableKnown_ ? tableKnown_->Best(path_) : -1;
        // A table from this start that holds no path beginning so is a bound the searches can use.
        if (tableKnown_ && fromKnown < 0) memo_.Learn(end_, reach_, {0, tableKnown_->AtLeast() - 1 - size_});
        // Where the tables from this start have been cheap (or a hard length is walked next,
        // above), a question goes to them straight away.
        const bool tableFirst =
            tables_ && (settle_ == Settle::TableFirst || (settle_ == Settle::Usual && !question_.quick &&
                                                          (tables_->CheapFrom(path_[0]) || hardWalkNext_)));
        if ((graph_.next[static_cast<std::size_t>(end_)] & reach_).Empty()) {
            longest_ = 0;  // (the path table holds no path of a start alone)
        } else if (want_ == Want::Path && fromKnown >= 0) {
            // A walk that a table from its start answers goes by it: the bounded search would hand
            // it the first hard fork anyway (a tap's second path, after its first laid the table).
            answered_ = tableKnown_;
            FromTable(fromKnown);
        } else if (const LongestMemo::Known* known =
                       memoOk ? kept_->longest.Find(end_, reach_, any) : nullptr) {
            longest_ = known->number;
            witness_ = known->path;
        } else if (fromKnown >= 0) {
            answered_ = tableKnown_;
            FromTable(fromKnown);
        } else if (tableKnown_ && tableKnown_->AtLeast() - size_ <= floor) {
            return Bounds(0, tableKnown_->AtLeast() - 1 - size_);
        } else if (tableFirst) {
            int atMost = std::min(search_.Bound(end_, reach_), reach_.Count());
            if (search_.DegreeBoundPays(reach_)) atMost = std::min(atMost, search_.DegreeBound(end_, reach_));
            const int reached = static_cast<int>(search_.LongPath(end_, reach_, atMost).size());
            const int best = AskTable(*tables_, graph_, kept_->members, path_, size_ + atMost,
                                      size_ + std::max(reached, floor), oneStep_, answered_);
            if (best == kBelowLowest) return Bounds(reached, floor - 1);
            FromTable(best);
        }
        if (longest_ < 0) {
            search_.HandBackCounts(tables_ != nullptr || question_.quick, question_.quick);
            longest_ = search_.Longest(end_, reach_, witness_, floor);
            if (search_.HandedBack()) {
                const int reached = search_.Reached();
                if (question_.quick) return Bounds(reached, search_.HandedBackAt());
                const int best = tables_ ? AskTable(*tables_, graph_, kept_->members, path_,
                                                    size_ + search_.HandedBackAt(),
                                                    size_ + std::max(reached, floor), oneStep_, answered_)
                                         : kTableTooLarge;
                if (best == kBelowLowest) return Bounds(reached, floor - 1);
                FromTable(best);
                if (!byTable_) {
                    search_.HandBackCounts(false);
                    longest_ = search_.Longest(end_, reach_, witness_, floor);
                }
            }
            if (!byTable_ && longest_ < floor && longest_ > search_.Reached())
                return Bounds(search_.Reached(), longest_);
            if (kept_ && !byTable_) kept_->longest.Keep(end_, reach_, longest_).path = witness_;
            if (tables_ && search_.Visited() > kHardLength) kept_->hardStart = path_[0];
        }
        if (want_ == Want::Length) return Grown{std::move(path_), size_ + longest_, size_ + longest_};
        return std::nullopt;
    }

    // Fourth phase: walk the settled length. At each step the lowest cell that still allows a
    // continuation of the full length. A known continuation (the witness, reversed) answers for
    // its own next cell, so only lower cells need a search; a question the bounded search hands
    // back goes to the start's path table, which then walks the rest.
    Path Walk() {
        if (byTable_) {
            WalkByTable(*answered_, graph_, path_, reach_, size_ + longest_);
            return std::move(path_);
        }
        // Where the length was hard to settle, so is the walk: its lower steps would keep the
        // bounded search busy until it handed them to the table anyway.
        if (tables_ && kept_->hardStart == path_[0] && longest_ > 0) {
            const int total = size_ + longest_;
            if (AskTable(*tables_, graph_, kept_->members, path_, total, total, oneStep_, answered_) ==
                total) {
                WalkByTable(*answered_, graph_, path_, reach_, total);
                return std::move(path_);
            }
        }
        search_.HandBackCounts(tables_ != nullptr);
        for (int length = longest_; length > 0; --length) {
            const int known = witness_.back();
            int step = known;
            for (CellSet lower = graph_.next[end_] & reach_; !lower.Empty();) {
                const int candidate = lower.PopFirst();
                if (candidate >= known) break;
                CellSet rest = reach_;
                rest.Erase(candidate);
                rest = search_.Reach(candidate, rest);
                Path other;
                bool switched = false;
                if (Reaches(candidate, rest, length - 1, other, switched)) {
                    step = candidate;
                    witness_ = std::move(other);
                    witness_.push_back(candidate);
                    break;
                }
                if (switched) return std::move(path_);
            }
            witness_.pop_back();
            path_.push_back(step);
            reach_.Erase(step);
            reach_ = search_.Reach(step, reach_);
            end_ = step;
        }
        return std::move(path_);
    }

  private:
    void FromTable(int best) {
        if (best >= 0) {
            longest_ = best - size_;
            byTable_ = true;
        }
    }
    Grown Bounds(int atLeast, int atMost) { return Grown{std::move(path_), size_ + atMost, size_ + atLeast}; }

    // Whether a continuation of `need` cells from `candidate` exists; when the search hands the
    // question back and the table takes over, `switched` says so and the walk is done.
    bool Reaches(int candidate, CellSet rest, int need, Path& other, bool& switched) {
        if (search_.Reaches(candidate, rest, need, other)) return true;
        if (!search_.HandedBack()) return false;
        const int total = static_cast<int>(path_.size()) + need + 1;
        if (AskTable(*tables_, graph_, kept_->members, path_, total, total, oneStep_, answered_) == total) {
            WalkByTable(*answered_, graph_, path_, reach_, total);
            switched = true;
            return false;
        }
        search_.HandBackCounts(false);
        return search_.Reaches(candidate, rest, need, other);
    }

    Memo& memo_;
    const Graph& graph_;
    IdleCache::Entry* kept_;
    CountMemo ownCounts_;
    BoundedSearch search_;
    StartTables* tables_;
    StartTable* tableKnown_;
    StartTable* answered_ = nullptr;  // the table the length came from
    const int size_;
    const Want want_;
    const Settle settle_;
    const LengthQuestion question_;
    const bool hardWalkNext_;
    const bool oneStep_;
    int end_;
    CellSet reach_;
    Path path_;
    Path witness_;
    int longest_ = -1;
    bool byTable_ = false;
};

Grown Grow(SearchCache& cache, const Board& board, Rule rule, Path path, Want want = Want::Path,
           Settle settle = Settle::Usual, LengthQuestion question = {}) {
    if (GrownWithoutSearch(board, rule, path)) {
        const int length = static_cast<int>(path.size());
        return Grown{std::move(path), length, length};
    }
    const SearchGraph graph = GraphFor(cache, board, rule, path);
    Growth growth(cache, graph, std::move(path), want, settle, question);
    if (std::optional<Grown> answer = growth.SettleLength()) return std::move(*answer);
    Path grown = growth.Walk();
    const int length = static_cast<int>(grown.size());
    return Grown{std::move(grown), length, length};
}

}  // namespace

Path FindIdle(const Board& board, Path path) {
    return Grow(ThreadSearchCache(), board, Rule::Idle, std::move(path)).path;
}

Path FindIdleBeforeAnother(const Board& board, Path path) {
    return Grow(ThreadSearchCache(), board, Rule::Idle, std::move(path), Want::Path, Settle::Usual,
                {0, false, false, true})
        .path;
}

int FindIdleLength(const Board& board, Path path) {
    return Grow(ThreadSearchCache(), board, Rule::Idle, std::move(path), Want::Length).length;
}

LengthSpan FindIdleLengthSpan(const Board& board, Path path) {
    const Grown grown =
        Grow(ThreadSearchCache(), board, Rule::Idle, std::move(path), Want::Length, Settle::Usual, {0, true});
    return {grown.atLeast, grown.length};
}

int FindIdleLengthTop(const Board& board, Path path) {
    return Grow(ThreadSearchCache(), board, Rule::Idle, std::move(path), Want::Top).length;
}

LengthSpan FindIdleLengthFrom(const Board& board, Path path, int floor, bool walkNext) {
    const Grown grown = Grow(ThreadSearchCache(), board, Rule::Idle, std::move(path), Want::Length,
                             Settle::Usual, {floor, false, walkNext});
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
    const Graph& graph = ThreadSearchCache().idle.For(board, Rule::Idle, {cell}).graph;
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
    return Grow(ThreadSearchCache(), board, Rule::Default, std::move(path)).path;
}

Path FindIdleCountingFirst(const Board& board, Path path) {
    return Grow(ThreadSearchCache(), board, Rule::Idle, std::move(path), Want::Path, Settle::CountFirst).path;
}

Path FindIdleByTable(const Board& board, Path path) {
    return Grow(ThreadSearchCache(), board, Rule::Idle, std::move(path), Want::Path, Settle::TableFirst).path;
}

int FindIdleLengthByTable(const Board& board, Path path) {
    return Grow(ThreadSearchCache(), board, Rule::Idle, std::move(path), Want::Length, Settle::TableFirst)
        .length;
}

}  // namespace board
