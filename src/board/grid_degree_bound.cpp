#include "src/board/grid_degree_bound.h"

#include <algorithm>
#include <cstring>

namespace board {
namespace {

// Bounds are kept in bytes, offset by kZero: a place adds at most one, so what starts at 0 (no
// way) stays below kZero through the places of any grid covered, and nothing passes 255.
constexpr std::uint8_t kNoWay = 0;

// Places used at one place, by the edges it meets: -1 where that is no way to meet it. `ends` is
// 1 while the free end is still to come; `endsAfter` whether it still is after this place.
int Gain(bool open, bool isStart, int degree, int ends, int endsAfter) {
    if (!open) return degree == 0 && endsAfter == ends ? 0 : -1;
    if (isStart) return degree == 1 && endsAfter == ends ? 1 : -1;
    if (endsAfter == ends) return degree == 0 ? 0 : degree == 2 ? 1 : -1;
    return ends == 1 && degree == 1 ? 1 : -1;  // the free end, here
}

// to[i] = from[i] + gain (`first`), or the larger of that and to[i], for i below `run`: sixteen at
// a time where the run allows (the compiler's vector types, so any target's vector unit).
inline void Merge(std::uint8_t* to, const std::uint8_t* from, std::size_t run, std::uint8_t gain,
                  bool first) {
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    if (run % sizeof(Bytes) != 0) {
        for (std::size_t i = 0; i < run; ++i) {
            const auto v = static_cast<std::uint8_t>(from[i] + gain);
            to[i] = first ? v : std::max(to[i], v);
        }
        return;
    }
    const Bytes add = Bytes{} + gain;
    for (std::size_t i = 0; i < run; i += sizeof(Bytes)) {
        Bytes a;
        Bytes b;
        std::memcpy(&b, from + i, sizeof(Bytes));
        b += add;
        if (!first) {
            std::memcpy(&a, to + i, sizeof(Bytes));
            b = a > b ? a : b;
        }
        std::memcpy(to + i, &b, sizeof(Bytes));
    }
}

}  // namespace

void GridDegreeBound::Prepare(const GridRegion& region, int start) {
    width_ = region.cols;
    start_ = start;
    open_ = region.open;
    const int width = width_;
    const int height = region.rows;
    const int places = width * height;
    masks_ = 1 << (width + 1);
    const auto masks = static_cast<std::size_t>(masks_);
    if (reverse_.size() != masks) {
        reverse_.resize(masks);
        for (std::size_t e = 0; e < masks; ++e) {
            std::uint16_t r = 0;
            for (int j = 0; j <= width; ++j)
                if ((e >> j) & 1u) r = static_cast<std::uint16_t>(r | (1u << (width - j)));
            reverse_[e] = r;
        }
        // The next row's frontier is this one a column on; its first layer keeps either layout.
        rowEnd_.resize(masks);
        rowEndReversed_.resize(masks);
        for (std::size_t e = 0; e < masks; ++e) {
            rowEnd_[e] = static_cast<std::uint16_t>((e << 1) & (masks - 1));
            rowEndReversed_[e] = reverse_[rowEnd_[e]];
        }
    }
    reversed_.assign(static_cast<std::size_t>(places) + 1, 0);
    for (int t = 0; t < places; ++t) {
        const int c = t % width;
        reversed_[static_cast<std::size_t>(t)] = c < width - 1 && 2 * c < width - 1 ? 1 : 0;
    }
    // Every layer below the top is written in full before it is read.
    best_.resize((static_cast<std::size_t>(places) + 1) * 2 * masks);
    std::uint8_t* top = &best_[static_cast<std::size_t>(places) * 2 * masks];
    std::fill(top, top + 2 * masks, kNoWay);
    top[0] = kZero;  // the top: no edge left open
    top[masks] = kZero;

    auto openAt = [&](int c, int r) {
        return c >= 0 && c < width && r >= 0 && r < height &&
               region.open[static_cast<std::size_t>(r * width + c)];
    };
    std::vector<std::uint8_t> turned(2 * masks);
    for (int t = places - 1; t >= 0; --t) {
        const int c = t % width;
        const int r = t / width;
        const bool open = openAt(c, r);
        const bool isStart = t == start;
        const bool upOpen = openAt(c, r + 1);
        const bool rightOpen = openAt(c + 1, r);
        std::uint8_t* here = &best_[static_cast<std::size_t>(t) * 2 * masks];
        const std::uint8_t* above = &best_[(static_cast<std::size_t>(t) + 1) * 2 * masks];

        // Only the edges left of and below the place change (into the ones above and right of
        // it). In this layer's layout they are two neighbouring bits from `bit` on, so the sets
        // agreeing on all the other edges come in runs of 2^bit. When the layer above keeps
        // another layout, or the row ends (no edge goes right, and the next row's frontier is
        // this one moved a column on), its sets are first copied into this layer's layout.
        const bool reversed = reversed_[static_cast<std::size_t>(t)] != 0;
        const bool aboveReversed = reversed_[static_cast<std::size_t>(t) + 1] != 0;
        const bool rowEnds = c == width - 1;
        const int bit = reversed ? width - c - 1 : c;
        const std::size_t run = std::size_t{1} << bit;
        // Sets with an edge no path can take (one beside a closed place) never come up, here or
        // in the layers read from here: they are left out.
        std::size_t possible = 0;
        for (int j = 0; j <= width; ++j) {
            const bool can = j < c    ? openAt(j, r) && openAt(j, r + 1)
                             : j == c ? openAt(c - 1, r) && open
                                      : openAt(j - 1, r - 1) && openAt(j - 1, r);
            if (can) possible |= std::size_t{1} << (reversed ? width - j : j);
        }
        const std::size_t impossible = (masks - 1) & ~possible;
        if (rowEnds || reversed != aboveReversed) {
            // (At the row's end, the sets with an edge going right are never read.) Only the sets
            // read below are copied: those without an impossible edge outside this place's two.
            const std::uint16_t* from = !rowEnds        ? reverse_.data()
                                        : aboveReversed ? rowEndReversed_.data()
                                                        : rowEnd_.data();
            const std::size_t read = (masks - 1) & ~(impossible & ~(std::size_t{3} << bit));
            for (std::size_t ends = 0; ends < 2; ++ends)
                for (std::size_t at = read;; at = (at - 1) & read) {  // every subset of `read`
                    turned[ends * masks + at] = above[ends * masks + from[at]];
                    if (at == 0) break;
                }
            above = turned.data();
        }
        // The ways to meet the place, per bits of the edges in (and the free end to come or
        // not): the bits of the edges out, whether the free end is still to come, places used.
        // In the normal layout the lower bit is the left (then up) edge; reversed, the one below
        // (then right).
        struct Way {
            std::uint8_t out, endsAfter;
            std::uint8_t gain;
        };
        Way ways[4][2][8];
        int wayCount[4][2] = {};
        for (int in = 0; in < 4; ++in) {
            const int degreeIn = (in & 1) + (in >> 1);
            for (int out = 0; out < 4; ++out) {
                const int first = reversed ? out >> 1 : out & 1;   // up
                const int second = reversed ? out & 1 : out >> 1;  // right
                if ((first && !upOpen) || (second && !rightOpen)) continue;
                for (int ends = 0; ends < 2; ++ends)
                    for (int endsAfter = 0; endsAfter <= ends; ++endsAfter) {
                        const int gain = Gain(open, isStart, degreeIn + first + second, ends, endsAfter);
                        if (gain >= 0)
                            ways[in][ends][wayCount[in][ends]++] = {static_cast<std::uint8_t>(out),
                                                                    static_cast<std::uint8_t>(endsAfter),
                                                                    static_cast<std::uint8_t>(gain)};
                    }
            }
        }
        const std::size_t fieldImpossible = (impossible >> bit) & 3u;
        for (std::size_t high = 0; high < masks; high += run << 2) {
            if ((high & impossible) != 0) continue;
            for (int in = 0; in < 4; ++in) {
                if ((static_cast<std::size_t>(in) & fieldImpossible) != 0) continue;
                for (int ends = 0; ends < 2; ++ends) {
                    std::uint8_t* to = here + static_cast<std::size_t>(ends) * masks + high +
                                       (static_cast<std::size_t>(in) << bit);
                    const int count = wayCount[in][ends];
                    if (count == 0) std::fill(to, to + run, kNoWay);
                    for (int w = 0; w < count; ++w) {
                        const Way way = ways[in][ends][w];
                        const std::uint8_t* from =
                            above + way.endsAfter * masks + high + (static_cast<std::size_t>(way.out) << bit);
                        Merge(to, from, run, way.gain, w == 0);
                    }
                }
            }
        }
    }
}

}  // namespace board
