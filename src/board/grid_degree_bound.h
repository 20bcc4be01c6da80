#pragma once
// An upper bound on how many places a path can still use from any layer of the row-by-row sweep
// (grid_frontier.h), knowing only which frontier edges the path uses and whether its free end is
// still to come. It counts the most places the rest of the grid can hold when every place used
// has two edges, or one as an end (the start, and the free end once), ignoring whether the pieces
// join up or close loops. That sees what the sweep otherwise learns only at the end: pockets and
// dead ends that must hold an end, lines of places that can only be run through once, the
// checkerboard balance the ends owe. Worked out once per grid and start, layer by layer from the
// top, for every set of frontier edges.

#include "src/board/grid_frontier.h"
#include "src/board/grid_longest_path.h"

#include <array>
#include <cstdint>
#include <vector>

namespace board {

class GridDegreeBound {
  public:
    static constexpr int kZero = 100;  // bounds are kept in bytes, offset by this
    // Frontiers of up to 10 edges (grids up to 9 places wide) are covered, up to 99 places.
    static bool Covers(const GridRegion& region) {
        return region.cols >= 1 && region.cols <= 9 && region.cols * region.rows < kZero;
    }

    // Works the bound out for a region the bound covers and an open start.
    void Prepare(const GridRegion& region, int start);
    bool PreparedFor(const GridRegion& region, int start) const {
        return start == start_ && region.cols == width_ && region.open == open_;
    }

    // For the four plugs of a byte of a state, a bit for each one in use.
    static constexpr std::array<std::uint16_t, 256> kEdgesOfByte = [] {
        std::array<std::uint16_t, 256> edges{};
        for (unsigned b = 0; b < 256; ++b)
            for (unsigned plug = 0; plug < 4; ++plug)
                if ((b >> (2 * plug)) & 3u) edges[b] = static_cast<std::uint16_t>(edges[b] | 1u << plug);
        return edges;
    }();

    // The bounds of one layer, for the many states met there.
    class Layer {
      public:
        // The most places from this layer on (its place and later ones) that a path in state s
        // can still use; negative when it cannot be completed at all.
        int Remaining(frontier::State s) const {
            using frontier::State;
            // A bit per frontier edge in use, four plugs (a byte of the state) at a time.
            const auto edges =
                static_cast<std::size_t>((kEdgesOfByte[s & 0xFFu] | kEdgesOfByte[(s >> 8) & 0xFFu] << 4 |
                                          kEdgesOfByte[(s >> 16) & 0xFFu] << 8) &
                                         mask_);
            const std::uint8_t* bounds = (s & frontier::kFreeEndPlaced) ? placed_ : toCome_;
            return bounds[reverse_ ? reverse_[edges] : edges] - kZero;
        }

      private:
        friend class GridDegreeBound;
        const std::uint8_t* placed_ = nullptr;
        const std::uint8_t* toCome_ = nullptr;
        const std::uint16_t* reverse_ = nullptr;  // set when the layer keeps its sets reversed
        frontier::State mask_ = 0;
    };
    Layer At(int t) const {
        Layer layer;
        const std::size_t at = static_cast<std::size_t>(t) * 2 * static_cast<std::size_t>(masks_);
        layer.placed_ = &best_[at];
        layer.toCome_ = &best_[at + static_cast<std::size_t>(masks_)];
        layer.reverse_ = reversed_[static_cast<std::size_t>(t)] ? reverse_.data() : nullptr;
        layer.mask_ = static_cast<frontier::State>(masks_ - 1);
        return layer;
    }
    int Remaining(int t, frontier::State s) const { return At(t).Remaining(s); }

  private:
    int width_ = 0;
    int masks_ = 0;  // 2^(width + 1)
    int start_ = -1;
    std::vector<bool> open_;
    // Per layer, for the free end placed and to come, per set of frontier edges: the bound.
    // A layer whose changing edges sit low in the bit order keeps its sets bit-reversed, so that
    // the sets differing only in those edges lie far apart and the rest runs in long strides.
    std::vector<std::uint8_t> best_;  // offset by kZero; below it, no way
    std::vector<std::uint8_t> reversed_;
    std::vector<std::uint16_t> reverse_;                  // the bit-reversed set of each set
    std::vector<std::uint16_t> rowEnd_, rowEndReversed_;  // each set moved a column on (and reversed)
};

}  // namespace board
