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
// calls (path_search_cache.h). This file asks them in order: Grow below.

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

Grown Grow(SearchCache& cache, const Board& board, Rule rule, Path path, Want want = Want::Path,
           Settle settle = Settle::Usual, LengthQuestion question = {}) {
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

    Memo& memo = cache.memo;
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
        kept = &cache.idle.For(board, rule, path);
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
    BoundedSearch search(*graph, memo, kept ? kept->counts : ownCounts, cache.degrees,
                         settle == Settle::CountFirst);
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
        WalkByTable(*answered, *graph, path, reach, size + longest);
        return done(std::move(path));
    }

    // Where the length was hard to settle, so is the walk: its lower steps would keep the bounded
    // search busy until it handed them to the table anyway.
    if (tables && kept->hardStart == path[0] && longest > 0) {
        const int total = size + longest;
        if (AskTable(*tables, *graph, kept->members, path, total, total, oneStep, answered) == total) {
            WalkByTable(*answered, *graph, path, reach, total);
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
            WalkByTable(*answered, *graph, path, reach, total);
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
