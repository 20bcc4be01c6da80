#include "src/board/grid_longest_path.h"

#include "src/board/grid_frontier.h"

#include <algorithm>
#include <utility>

// Places are visited row by row, left to right, over the frontier states of grid_frontier.h; a
// state's value is the most places used.

namespace board {
namespace {

using namespace frontier;

// Where a state came from: its place in the previous layer and the edges taken at the place.
struct Origin {
    int from = 0;
    std::uint8_t choice = 0;
};

// The states of one frontier position with their best values, in the order they were first
// offered, found through an open-addressing index that is cleared through the states' slots. The
// origins go straight into one history shared by all positions of a count (and kept between
// counts), so a count allocates nothing once the buffers have grown: a count runs up to a few
// dozen times per tap, and fresh buffers for every position cost more than the states themselves.
class Layer {
  public:
    explicit Layer(std::vector<Origin>& history) : history_(history) { Resize(1024); }

    // Starts a new position whose origins follow everything in the history so far.
    void Clear() {
        for (const Entry& e : entries_) index_[e.slot].entry = -1;
        entries_.clear();
        base_ = history_.size();
    }

    void Offer(State s, int value, int from, std::uint8_t choice) {
        std::size_t i = Slot(s);
        // The key sits in the index beside its entry's number, so a probe reads one place.
        while (index_[i].entry >= 0) {
            if (index_[i].key == s) {
                const auto k = static_cast<std::size_t>(index_[i].entry);
                if (value > entries_[k].value) {
                    entries_[k].value = value;
                    history_[base_ + k] = {from, choice};
                }
                return;
            }
            i = (i + 1) & mask_;
        }
        index_[i] = {s, static_cast<int>(entries_.size())};
        entries_.push_back({s, value, static_cast<std::uint32_t>(i)});
        history_.push_back({from, choice});
        if (entries_.size() * 2 > index_.size()) Resize(index_.size() * 2);
    }

    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (std::size_t k = 0; k < entries_.size(); ++k)
            visit(entries_[k].key, entries_[k].value, static_cast<int>(k));
    }

    // Where this position's origins start in the history.
    std::size_t Base() const { return base_; }

    void Swap(Layer& other) {
        index_.swap(other.index_);
        entries_.swap(other.entries_);
        std::swap(mask_, other.mask_);
        std::swap(base_, other.base_);
    }

  private:
    struct Entry {
        State key;
        int value;
        std::uint32_t slot;
    };

    std::size_t Slot(State s) const {
        const State h = s * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 29)) & mask_;
    }

    void Resize(std::size_t size) {
        index_.assign(size, Place{});
        mask_ = size - 1;
        for (std::size_t k = 0; k < entries_.size(); ++k) {
            std::size_t i = Slot(entries_[k].key);
            while (index_[i].entry >= 0) i = (i + 1) & mask_;
            index_[i] = {entries_[k].key, static_cast<int>(k)};
            entries_[k].slot = static_cast<std::uint32_t>(i);
        }
    }

    std::vector<Origin>& history_;
    struct Place {
        State key = 0;
        int entry = -1;  // -1 when free
    };

    std::vector<Place> index_;
    std::vector<Entry> entries_;
    std::size_t mask_ = 0;
    std::size_t base_ = 0;
};

}  // namespace

std::vector<int> LongestGridPath(const GridRegion& region, int start, int atLeast) {
    const int width = region.cols;
    const int height = region.rows;
    if (width < 1 || width > 15 || height < 1 || static_cast<int>(region.open.size()) != width * height ||
        start < 0 || start >= width * height || !region.open[static_cast<std::size_t>(start)])
        return {};
    auto openAt = [&](int c, int r) {
        return c >= 0 && c < width && r >= 0 && r < height &&
               region.open[static_cast<std::size_t>(r * width + c)];
    };
    const State plugMask = (State{1} << (2 * (width + 1))) - 1;
    // Open places from each place on: a state that could not reach `atLeast` with all of them
    // is dropped.
    std::vector<int> openFrom(static_cast<std::size_t>(width * height) + 1, 0);
    for (int i = width * height - 1; i >= 0; --i)
        openFrom[static_cast<std::size_t>(i)] =
            openFrom[static_cast<std::size_t>(i) + 1] + (region.open[static_cast<std::size_t>(i)] ? 1 : 0);
    const int usedNeeded = atLeast + 1;  // the start counts as used

    // Every layer remembers where its states came from, so the best path can be read back: its
    // origins start at `layerBase` in the history.
    thread_local std::vector<Origin> history;
    thread_local std::vector<std::size_t> layerBase;
    thread_local std::vector<int> stepPlace;  // the place of each step, -1 for a change of row
    history.clear();
    layerBase.clear();
    stepPlace.clear();
    int best = 1;  // the start alone
    int bestStep = -1;
    int bestFrom = 0;
    auto Finish = [&](int used, int from) {
        if (used > best) {
            best = used;
            bestStep = static_cast<int>(layerBase.size());
            bestFrom = from;
        }
    };
    // Two layers per thread, kept between counts: the index stays grown.
    thread_local Layer first(history), second(history);
    Layer& current = first;
    Layer& next = second;
    current.Clear();  // the first layer's single origin is never read back
    current.Offer(0, 0, 0, 0);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            next.Clear();
            const Place place{
                c, width, openAt(c, r), r * width + c == start, openAt(c, r + 1), openAt(c + 1, r), plugMask};
            const int stillOpen = openFrom[static_cast<std::size_t>(r * width + c)];
            current.ForEach([&](State s, int value, int from) {
                if (value + stillOpen < usedNeeded) return;
                StepsAt(
                    s, place,
                    [&](State following, int used, std::uint8_t edges) {
                        next.Offer(following, value + used, from, edges);
                    },
                    [&](int used) { Finish(value + used, from); });
            });
            current.Swap(next);
            layerBase.push_back(current.Base());
            stepPlace.push_back(r * width + c);
        }
        // Next row: the frontier starts again with an empty edge from the left.
        next.Clear();
        current.ForEach([&](State s, int value, int from) {
            State following = 0;
            if (NextRow(s, width, plugMask, following)) next.Offer(following, value, from, 0);
        });
        current.Swap(next);
        layerBase.push_back(current.Base());
        stepPlace.push_back(-1);
    }

    // Read the edges of the best path back, then walk it from the start.
    std::vector<int> path;
    if (bestStep < 0) return path;
    std::vector<std::uint8_t> edges(static_cast<std::size_t>(width * height), 0);
    int at = bestFrom;
    for (int t = bestStep - 1; t >= 0; --t) {
        const Origin origin = history[layerBase[static_cast<std::size_t>(t)] + static_cast<std::size_t>(at)];
        const int from = origin.from;
        const std::uint8_t choice = origin.choice;
        if (stepPlace[static_cast<std::size_t>(t)] >= 0)
            edges[static_cast<std::size_t>(stepPlace[static_cast<std::size_t>(t)])] |= choice;
        at = from;
    }
    // Which edges each place took; a place's edge down or left is its neighbour's up or right.
    auto took = [&](int place, std::uint8_t edge) {
        return (edges[static_cast<std::size_t>(place)] & edge) != 0;
    };
    int previous = -1;
    int place = start;
    for (;;) {
        const int c = place % width;
        const int r = place / width;
        int following = -1;
        if (r > 0 && place - width != previous && took(place - width, kUp))
            following = place - width;
        else if (c > 0 && place - 1 != previous && took(place - 1, kRight))
            following = place - 1;
        else if (c + 1 < width && place + 1 != previous && took(place, kRight))
            following = place + 1;
        else if (r + 1 < height && place + width != previous && took(place, kUp))
            following = place + width;
        if (following < 0) break;
        path.push_back(following);
        previous = place;
        place = following;
    }
    return path;
}

}  // namespace board
