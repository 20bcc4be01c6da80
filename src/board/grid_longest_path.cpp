#include "src/board/grid_longest_path.h"

#include <algorithm>
#include <unordered_map>

// Places are visited row by row, left to right. Between two places the frontier is cut by one edge
// per column (the edges going up out of the row done so far) and the edge going right out of the
// last place. Each cut edge that the path uses carries a plug: the path's pieces below the
// frontier are either open at both ends (a pair of plugs, matched like brackets, since pieces
// cannot cross) or tied to one of the path's two ends (a single plug). So the state is the plugs,
// plus whether the start and the free end have been placed; its value is the most places used.

namespace board {
namespace {

using State = std::uint64_t;

constexpr int kNone = 0;
constexpr int kOpen = 1;   // a piece's end whose partner lies to the right along the frontier
constexpr int kClose = 2;  // ... to the left
constexpr int kSingle = 3; // a piece whose other end is an end of the path
constexpr State kStartPlaced = State{1} << 40;
constexpr State kFreeEndPlaced = State{1} << 41;

int PlugAt(State s, int i) { return static_cast<int>((s >> (2 * i)) & 3u); }

State WithPlug(State s, int i, int plug) {
    return (s & ~(State{3} << (2 * i))) | (static_cast<State>(plug) << (2 * i));
}

// Position of the plug paired with the bracket at i.
int Partner(State s, int i, int width) {
    const int kind = PlugAt(s, i);
    const int step = kind == kOpen ? 1 : -1;
    int depth = 0;
    for (int j = i; j >= 0 && j <= width; j += step) {
        const int p = PlugAt(s, j);
        if (p == kOpen)
            depth += step;
        else if (p == kClose)
            depth -= step;
        if (depth == 0)
            return j;
    }
    return i;  // unreachable for states the walk builds
}

class Layer {
public:
    void Offer(State s, int value) {
        auto [it, inserted] = values_.try_emplace(s, value);
        if (!inserted && it->second < value)
            it->second = value;
    }
    void Clear() { values_.clear(); }
    const std::unordered_map<State, int>& Values() const { return values_; }
    void Swap(Layer& other) { values_.swap(other.values_); }

private:
    std::unordered_map<State, int> values_;
};

}  // namespace

int LongestGridPath(const GridRegion& region, int start) {
    const int width = region.cols;
    const int height = region.rows;
    if (width < 1 || width > 15 || height < 1 || static_cast<int>(region.open.size()) != width * height ||
        start < 0 || start >= width * height || !region.open[static_cast<std::size_t>(start)])
        return 0;
    auto openAt = [&](int c, int r) {
        return c >= 0 && c < width && r >= 0 && r < height && region.open[static_cast<std::size_t>(r * width + c)];
    };
    const State plugMask = (State{1} << (2 * (width + 1))) - 1;

    int best = 1;  // the start alone
    Layer current, next;
    current.Offer(0, 0);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            next.Clear();
            const bool here = openAt(c, r);
            const bool isStart = r * width + c == start;
            const bool upOk = openAt(c, r + 1);
            const bool rightOk = openAt(c + 1, r);
            for (const auto& [s, value] : current.Values()) {
                const int left = PlugAt(s, c);
                const int below = PlugAt(s, c + 1);
                if (!here) {
                    if (left == kNone && below == kNone)
                        next.Offer(s, value);
                    continue;
                }
                const State base = WithPlug(WithPlug(s, c, kNone), c + 1, kNone);
                const bool mayEnd = isStart || (s & kFreeEndPlaced) == 0;
                const State endFlag = isStart ? kStartPlaced : kFreeEndPlaced;
                const int used = value + 1;

                if (left == kNone && below == kNone) {
                    if (!isStart)
                        next.Offer(s, value);  // left out
                    if (mayEnd) {
                        if (upOk)
                            next.Offer(WithPlug(base, c, kSingle) | endFlag, used);
                        if (rightOk)
                            next.Offer(WithPlug(base, c + 1, kSingle) | endFlag, used);
                    }
                    if (!isStart && upOk && rightOk)
                        next.Offer(WithPlug(WithPlug(base, c, kOpen), c + 1, kClose), used);
                } else if (left == kNone || below == kNone) {
                    const int plug = left != kNone ? left : below;
                    const int at = left != kNone ? c : c + 1;
                    if (!isStart) {  // passing through
                        if (upOk)
                            next.Offer(WithPlug(base, c, plug), used);
                        if (rightOk)
                            next.Offer(WithPlug(base, c + 1, plug), used);
                    }
                    if (mayEnd) {  // the path's end (or its start) is here
                        if (plug == kSingle) {
                            if ((base & plugMask) == 0)
                                best = std::max(best, used);  // the whole path is closed
                        } else {
                            next.Offer(WithPlug(base, Partner(s, at, width), kSingle) | endFlag, used);
                        }
                    }
                } else if (!isStart) {  // two pieces meet here
                    if (left == kOpen && below == kClose)
                        continue;  // one piece: that would close a loop
                    if (left == kSingle && below == kSingle) {
                        if ((base & plugMask) == 0)
                            best = std::max(best, used);
                        continue;
                    }
                    State joined = base;
                    if (left == kOpen && below == kOpen)
                        joined = WithPlug(joined, Partner(s, c + 1, width), kOpen);
                    else if (left == kClose && below == kClose)
                        joined = WithPlug(joined, Partner(s, c, width), kClose);
                    else if (left == kSingle)
                        joined = WithPlug(joined, Partner(s, c + 1, width), kSingle);
                    else if (below == kSingle)
                        joined = WithPlug(joined, Partner(s, c, width), kSingle);
                    // (left close, below open: the two outer ends keep their marks)
                    next.Offer(joined, used);
                }
            }
            current.Swap(next);
        }
        // Next row: the frontier starts again with an empty edge from the left.
        next.Clear();
        for (const auto& [s, value] : current.Values())
            if (PlugAt(s, width) == kNone)
                next.Offer(((s & plugMask) << 2) | (s & ~plugMask), value);
        current.Swap(next);
    }
    return best - 1;
}

}  // namespace board
