#pragma once
// Small helpers the files of the move rules share: distances, the rules' draw, table lookups.

#include "src/board/check.h"
#include "src/board/geometry.h"
#include "src/board/random.h"
#include "src/moves/twister.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace moves::detail {

using board::Point;

// board::DrawUniform's draw, from the rules' own generator or the cosmetic one.
template <typename Engine>
int Draw(Engine& random, int lowest, int highest) {
    return board::DrawUniform(random, lowest, highest);
}

inline constexpr float kTouchSquared = 80.f * 80.f;
inline constexpr float kBombSquared = 105.f * 105.f;
inline constexpr float kSameSquared = 5.f * 5.f;

inline float DistanceSquared(Point a, Point b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

inline bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// An entry of one of the rules' tables (per cell, per place, per goal) by its int index, checked in
// debug builds.
template <typename Table>
decltype(auto) Item(Table& table, int index) {
    LINKLOOP_ASSERT(index >= 0 && static_cast<std::size_t>(index) < table.size());
    return table[static_cast<std::size_t>(index)];
}

inline Point Midpoint(Point a, Point b) {
    return {(a.x + b.x) / 2.f, (a.y + b.y) / 2.f};
}

}  // namespace moves::detail
