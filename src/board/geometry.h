#pragma once
// Board geometry: places are 74 units apart (y grows upwards), cells touch within 80 units, which
// admits the four orthogonal neighbours and no diagonal one (104.65 away), and two positions closer
// than 5 units count as the same place.

#include <cmath>

namespace board {

struct Point {
    float x = 0.f;
    float y = 0.f;

    bool operator==(const Point&) const = default;
};

inline constexpr float kCellPitch = 74.f;
inline constexpr float kTouchDistance = 80.f;
inline constexpr float kSamePlaceDistance = 5.f;

// Hidden cells wait here until the refill reuses them.
inline constexpr Point kParkingPoint{100000.f, 100000.f};

inline float Distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Away from the limit the squared distance decides alone (its rounding is far smaller than the
// margins); close to it the distance itself does, so the answer is always that of the distance.
inline bool Touching(Point a, Point b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float squared = dx * dx + dy * dy;
    if (squared < 6300.f) return true;
    if (squared > 6500.f) return false;
    return Distance(a, b) <= kTouchDistance;
}

inline bool SamePlace(Point a, Point b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float squared = dx * dx + dy * dy;
    if (squared < 24.f) return true;
    if (squared > 26.f) return false;
    return Distance(a, b) < kSamePlaceDistance;
}

// The grid sizes the game has an origin for; any other size is treated as 8 x 9. (The origins
// themselves come with the level lookup: GridOrigin in level_data.h.)
inline bool IsKnownGridSize(int cols, int rows) {
    return cols >= 6 && cols <= 8 && rows >= 6 && rows <= 9;
}

}  // namespace board
