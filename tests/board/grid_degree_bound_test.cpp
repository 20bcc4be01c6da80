#include "src/board/grid_degree_bound.h"

#include "src/board/grid_frontier.h"
#include "src/board/grid_longest_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace board {
namespace {

using frontier::State;

// Rows top first: '#' open, '.' not.
GridRegion Region(const std::vector<std::string>& rows) {
    GridRegion region;
    region.rows = static_cast<int>(rows.size());
    region.cols = static_cast<int>(rows.front().size());
    region.open.assign(static_cast<std::size_t>(region.cols * region.rows), false);
    for (int r = 0; r < region.rows; ++r)
        for (int c = 0; c < region.cols; ++c)
            region.open[static_cast<std::size_t>(r * region.cols + c)] =
                rows[static_cast<std::size_t>(region.rows - 1 - r)][static_cast<std::size_t>(c)] == '#';
    return region;
}

// The frontier state with plugs on the given edges (any kind: the bound only sees which are used).
State WithEdges(int edges, int width, bool freeEndPlaced) {
    State s = freeEndPlaced ? frontier::kFreeEndPlaced : 0;
    for (int j = 0; j <= width; ++j)
        if ((edges >> j) & 1) s = frontier::WithPlug(s, j, frontier::kSingle);
    return s;
}

// Whether a path can use every edge of `edges` in the frontier before place t: each frontier edge
// joins two places, and both must be open. (The bound need not hold for other sets.)
bool EdgesCanBeUsed(const GridRegion& region, int t, int edges) {
    const int c = t % region.cols;
    const int r = t / region.cols;
    auto open = [&](int cc, int rr) {
        return cc >= 0 && cc < region.cols && rr >= 0 && rr < region.rows &&
               region.open[static_cast<std::size_t>(rr * region.cols + cc)];
    };
    for (int j = 0; j <= region.cols; ++j) {
        if (((edges >> j) & 1) == 0) continue;
        // Left of the place: up from the places done in this row; at it: from its left; beyond:
        // up from the row below.
        const bool joins = j < c    ? open(j, r) && open(j, r + 1)
                           : j == c ? open(c - 1, r) && open(c, r)
                                    : open(j - 1, r - 1) && open(j - 1, r);
        if (!joins) return false;
    }
    return true;
}

// The bound's definition, walked place by place from the top with no tricks: every place takes
// its edges up and right, and keeps two edges in all, or one as the start or the free end.
class PlainBound {
  public:
    PlainBound(const GridRegion& region, int start) : region_(region), start_(start) {}

    int At(int t, int edges, bool freeEndToCome) {
        const auto key = std::make_tuple(t, edges, freeEndToCome);
        if (const auto known = memo_.find(key); known != memo_.end()) return known->second;
        const int best = Walk(t, edges, freeEndToCome);
        memo_[key] = best;
        return best;
    }

  private:
    int Walk(int t, int edges, bool freeEndToCome) {
        const int width = region_.cols;
        const int places = width * region_.rows;
        if (t == places) return edges == 0 ? 0 : -1;
        const int c = t % width;
        const int r = t / width;
        auto open = [&](int cc, int rr) {
            return cc >= 0 && cc < width && rr >= 0 && rr < region_.rows &&
                   region_.open[static_cast<std::size_t>(rr * width + cc)];
        };
        const int in = ((edges >> c) & 1) + ((edges >> (c + 1)) & 1);
        int best = -1;
        for (int up = 0; up <= (open(c, r + 1) ? 1 : 0); ++up) {
            for (int right = 0; right <= (open(c + 1, r) ? 1 : 0); ++right) {
                int next = (edges & ~(3 << c)) | (up << c) | (right << (c + 1));
                if (c == width - 1) next = (next << 1) & ((1 << (width + 1)) - 1);
                const int degree = in + up + right;
                auto consider = [&](int used, bool toComeAfter) {
                    const int rest = At(t + 1, next, toComeAfter);
                    if (rest >= 0) best = std::max(best, rest + used);
                };
                if (!open(c, r)) {
                    if (degree == 0) consider(0, freeEndToCome);
                } else if (t == start_) {
                    if (degree == 1) consider(1, freeEndToCome);
                } else if (degree == 0) {
                    consider(0, freeEndToCome);
                } else if (degree == 2) {
                    consider(1, freeEndToCome);
                } else if (degree == 1 && freeEndToCome) {
                    consider(1, false);
                }
            }
        }
        return best;
    }

    const GridRegion& region_;
    int start_;
    std::map<std::tuple<int, int, bool>, int> memo_;
};

TEST(GridDegreeBound, SmallShapesGetTheirLongestPathFromTheStart) {
    struct Case {
        std::vector<std::string> rows;
        int start;  // place index, bottom row first
        int expected;
    };
    const std::vector<Case> cases = {
        {{"###"}, 0, 3},                // a line from its end
        {{"###"}, 1, 2},                // from its middle: only one side
        {{"###", "###", "###"}, 0, 9},  // a corner of the square
        {{"###", "###", "###"}, 1, 8},  // an edge's middle: the checkerboard leaves one out
        {{"#.#", "###"}, 1, 3},         // two teeth: only the free end can go into one
        {{"#.#.#", "#####"}, 0, 6},     // three teeth, start in one: the free end takes one more
    };
    for (const Case& k : cases) {
        const GridRegion region = Region(k.rows);
        GridDegreeBound bound;
        bound.Prepare(region, k.start);
        EXPECT_EQ(bound.Remaining(0, WithEdges(0, region.cols, false)), k.expected)
            << k.rows.front() << " from " << k.start;
        // The true longest path never uses more than the bound.
        const int longest = 1 + static_cast<int>(LongestGridPath(region, k.start).size());
        EXPECT_LE(longest, k.expected) << k.rows.front() << " from " << k.start;
    }
}

TEST(GridDegreeBound, AgreesWithThePlainWalkOnEveryLayerAndFrontier) {
    std::mt19937 random(11);
    GridDegreeBound bound;  // reused, as the path table does
    for (int k = 0; k < 60; ++k) {
        GridRegion region;
        region.cols = 1 + static_cast<int>(random() % 9);
        region.rows = 1 + static_cast<int>(random() % 5);
        const int places = region.cols * region.rows;
        const unsigned holes = random() % 4;  // in tenths
        region.open.assign(static_cast<std::size_t>(places), false);
        for (int i = 0; i < places; ++i) region.open[static_cast<std::size_t>(i)] = random() % 10 >= holes;
        const int start = static_cast<int>(random() % static_cast<unsigned>(places));
        region.open[static_cast<std::size_t>(start)] = true;
        ASSERT_TRUE(GridDegreeBound::Covers(region));
        bound.Prepare(region, start);
        ASSERT_TRUE(bound.PreparedFor(region, start));
        PlainBound plain(region, start);
        for (int t = places; t >= 0; --t) {
            for (int edges = 0; edges < (1 << (region.cols + 1)); ++edges) {
                if (t < places && !EdgesCanBeUsed(region, t, edges)) continue;
                for (bool placed : {false, true}) {
                    const int expected = plain.At(t, edges, !placed);
                    const int got = bound.Remaining(t, WithEdges(edges, region.cols, placed));
                    ASSERT_EQ(std::max(got, -1), expected) << region.cols << " x " << region.rows << " start "
                                                           << start << " layer " << t << " edges " << edges;
                }
            }
        }
    }
}

}  // namespace
}  // namespace board
