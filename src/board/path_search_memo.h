#pragma once
// What a path search remembers about the states it has met. A state is (end, cells still
// reachable): however the search arrives at it, the same continuations are open, so what is learnt
// about one holds for every path of the graph that reaches it, from any start.

#include "src/board/cell_set.h"
#include "src/board/path_search.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace board::path_search {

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

}  // namespace board::path_search
