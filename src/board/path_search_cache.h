#pragma once
// What the path searches keep from one call to the next: the graphs of the last board searched and
// what was learnt about them. A tap grows up to four paths through one colour of one board and asks
// their lengths first; the bot tries taps of every colour on one board; the automatic blast grows a
// straight run from every chain. Kept, that work is done once per board instead of once per call.
// None of it changes a result: a search on another board starts afresh.

#include "src/board/board.h"
#include "src/board/cell_set.h"
#include "src/board/grid_degree_bound.h"
#include "src/board/path_search.h"
#include "src/board/path_search_graph.h"
#include "src/board/path_search_memo.h"
#include "src/board/path_search_tables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace board::path_search {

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

// Everything one thread's searches share.
struct SearchCache {
    Memo memo;                // learnt about the states of the graph it last learnt for (both rules)
    IdleCache idle;           // the idle graphs of the last board, with their counts and tables
    GridDegreeBound degrees;  // scratch of the degree bound, its buffers kept
};

// The calling thread's cache (path_search_cache.cpp says why it is per thread).
SearchCache& ThreadSearchCache();

}  // namespace board::path_search
