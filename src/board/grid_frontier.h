#pragma once
// The frontier of a path being laid place by place over a grid, row by row, left to right. Between
// two places the frontier is cut by one edge per column (the edges going up out of the rows done so
// far) and the edge going right out of the last place. Each cut edge that the path uses carries a
// plug: the path's pieces below the frontier are either open at both ends (a pair of plugs, matched
// like brackets, since pieces cannot cross) or tied to one of the path's two ends (a single plug).
// So a state is the plugs, plus whether the start and the free end have been placed.
//
// Shared by the row-by-row count (grid_longest_path.cpp) and the table of a start's paths
// (grid_path_table.cpp), which must agree on every step.

#include <cstdint>

namespace board::frontier {

using State = std::uint64_t;

constexpr int kNone = 0;
constexpr int kOpen = 1;         // a piece's end whose partner lies to the right along the frontier
constexpr int kClose = 2;        // ... to the left
constexpr int kSingle = 3;       // a piece whose other end is an end of the path
constexpr std::uint8_t kUp = 1;  // the edges a place takes: to the place above, to its right
constexpr std::uint8_t kRight = 2;
constexpr State kStartPlaced = State{1} << 40;
constexpr State kFreeEndPlaced = State{1} << 41;

inline int PlugAt(State s, int i) {
    return static_cast<int>((s >> (2 * i)) & 3u);
}

inline State WithPlug(State s, int i, int plug) {
    return (s & ~(State{3} << (2 * i))) | (static_cast<State>(plug) << (2 * i));
}

// Position of the plug paired with the bracket at i.
inline int Partner(State s, int i, int width) {
    const int kind = PlugAt(s, i);
    const int step = kind == kOpen ? 1 : -1;
    int depth = 0;
    for (int j = i; j >= 0 && j <= width; j += step) {
        const int p = PlugAt(s, j);
        if (p == kOpen)
            depth += step;
        else if (p == kClose)
            depth -= step;
        if (depth == 0) return j;
    }
    return i;  // unreachable for states the walk builds
}

// One place as the frontier meets it.
struct Place {
    int column = 0;
    int width = 0;      // of the grid
    bool open = false;  // the path may use it
    bool isStart = false;
    bool upOpen = false;     // the place above may be used
    bool rightOpen = false;  // the place to the right may be used
    State plugMask = 0;      // the plug bits of a state
};

// Every way a path in state `s` may meet `place`: `step(next, used, edges)` for each following
// state (used: 1 when the place joins the path; edges: kUp / kRight taken from the place), and
// `close(used)` when the path is complete there. The order of the calls is fixed. Always inlined:
// the sweeps call it once per state, and the calls' small lambdas fold into it.
template <typename Step, typename Close>
[[gnu::always_inline]] inline void StepsAt(State s, const Place& place, Step&& step, Close&& close) {
    const int c = place.column;
    const int left = PlugAt(s, c);
    const int below = PlugAt(s, c + 1);
    if (!place.open) {
        if (left == kNone && below == kNone) step(s, 0, 0);
        return;
    }
    const State base = WithPlug(WithPlug(s, c, kNone), c + 1, kNone);
    const bool isStart = place.isStart;
    const bool mayEnd = isStart || (s & kFreeEndPlaced) == 0;
    const State endFlag = isStart ? kStartPlaced : kFreeEndPlaced;

    if (left == kNone && below == kNone) {
        if (!isStart) step(s, 0, 0);  // left out
        if (mayEnd) {
            if (place.upOpen) step(WithPlug(base, c, kSingle) | endFlag, 1, kUp);
            if (place.rightOpen) step(WithPlug(base, c + 1, kSingle) | endFlag, 1, kRight);
        }
        if (!isStart && place.upOpen && place.rightOpen)
            step(WithPlug(WithPlug(base, c, kOpen), c + 1, kClose), 1, kUp | kRight);
    } else if (left == kNone || below == kNone) {
        const int plug = left != kNone ? left : below;
        const int at = left != kNone ? c : c + 1;
        if (!isStart) {  // passing through
            if (place.upOpen) step(WithPlug(base, c, plug), 1, kUp);
            if (place.rightOpen) step(WithPlug(base, c + 1, plug), 1, kRight);
        }
        if (mayEnd) {  // the path's end (or its start) is here
            if (plug == kSingle) {
                if ((base & place.plugMask) == 0) close(1);  // the whole path is closed
            } else {
                step(WithPlug(base, Partner(s, at, place.width), kSingle) | endFlag, 1, 0);
            }
        }
    } else if (!isStart) {                             // two pieces meet here
        if (left == kOpen && below == kClose) return;  // one piece: that would close a loop
        if (left == kSingle && below == kSingle) {
            if ((base & place.plugMask) == 0) close(1);
            return;
        }
        State joined = base;
        if (left == kOpen && below == kOpen)
            joined = WithPlug(joined, Partner(s, c + 1, place.width), kOpen);
        else if (left == kClose && below == kClose)
            joined = WithPlug(joined, Partner(s, c, place.width), kClose);
        else if (left == kSingle)
            joined = WithPlug(joined, Partner(s, c + 1, place.width), kSingle);
        else if (below == kSingle)
            joined = WithPlug(joined, Partner(s, c, place.width), kSingle);
        // (left close, below open: the two outer ends keep their marks)
        step(joined, 1, 0);
    }
}

// The frontier at the start of the next row: an empty edge from the left, the up edges one column on.
// Only states without a plug going right past the last column carry over.
inline bool NextRow(State s, int width, State plugMask, State& next) {
    if (PlugAt(s, width) != kNone) return false;
    next = ((s & plugMask) << 2) | (s & ~plugMask);
    return true;
}

}  // namespace board::frontier
