#pragma once
// All the long paths from one start through a region of a grid, kept as layers of frontier states
// (grid_frontier.h: one layer per place, row by row) with the steps between them. Each state knows
// the most places a path can have used to reach it (forward) and can still use from it (backward),
// so "the longest path that takes these edges" is the best sum at any one layer. A walk along a
// path asks that again and again with one edge more, near the last one: only the layers between
// the changed places are worked out again, a few dozen states each, instead of counting afresh.

#include "src/board/grid_longest_path.h"

#include <cstdint>
#include <vector>

namespace board {

class GridPathTable {
  public:
    // Lays out the paths from `start` (an open place) on to `firstStep` (an open neighbour of it,
    // or -1 for any) through the open places of `region` that could use at least `atLeast` places,
    // the start included. False, leaving the table empty, when the region is not one the count
    // takes or the layers would grow beyond `maxStates`.
    bool Build(const GridRegion& region, int start, int firstStep, int atLeast, int maxStates = 300000);

    bool Empty() const { return layerBegin_.empty(); }
    // Empties the table, keeping its buffers for the next one.
    void Clear() { layerBegin_.clear(); }
    int AtLeast() const { return atLeast_; }
    // How many states the last Build laid out (before dropping the useless ones): its cost.
    int Laid() const { return laid_; }

    // The most places a path from the start uses when it begins with `places` (places[0] the start,
    // places[1] the first step if one was given, each next one a neighbour of the one before, none
    // twice). -1 when no such path uses at least AtLeast() places, or `places` is not such a
    // beginning.
    int Best(const std::vector<int>& places);

  private:
    // A step to a state of the next layer, in one word.
    struct Step {
        std::uint32_t bits;  // the state << 3 | used << 2 | edges
        static Step Of(int to, int used, int edges) {
            return {static_cast<std::uint32_t>(to) << 3 | static_cast<std::uint32_t>(used) << 2 |
                    static_cast<std::uint32_t>(edges)};
        }
        int To() const { return static_cast<int>(bits >> 3); }
        int Used() const { return static_cast<int>((bits >> 2) & 1u); }  // 1 when the place joins the path
        std::uint32_t Edges() const { return bits & 3u; }                // frontier::kUp / kRight taken
    };

    void ForwardThrough(int layer);                           // the layer after `layer` from `layer`
    void BackwardThrough(int layer);                          // `layer` from the one after it
    void KeepUseful(const std::vector<std::uint64_t>& keys);  // keys: the states laid out

    int width_ = 0;
    int places_ = 0;
    int start_ = -1;
    int firstStep_ = -1;
    int atLeast_ = 0;
    int laid_ = 0;
    std::vector<int> layerBegin_;  // the states of layer t: [layerBegin_[t], layerBegin_[t + 1])
    std::vector<int> stepBegin_;   // the steps of state i: [stepBegin_[i], stepBegin_[i + 1])
    std::vector<Step> steps_;
    std::vector<int> forward_;
    std::vector<int> backward_;
    std::vector<std::uint8_t> forced_;  // per place: the edges every path must take there
    std::vector<std::uint8_t> wanted_;  // the same for the question being asked
    int forwardUpTo_ = 0;               // layers 0..forwardUpTo_ hold forward values for `forced_`
    int backwardFrom_ = 0;              // layers backwardFrom_..places_ hold backward values
};

}  // namespace board
