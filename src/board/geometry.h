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

inline bool Touching(Point a, Point b) {
    return Distance(a, b) <= kTouchDistance;
}

inline bool SamePlace(Point a, Point b) {
    return Distance(a, b) < kSamePlaceDistance;
}

// The grid sizes the game has an origin for; any other size is treated as 8 x 9. (The origins
// themselves come with the level lookup: GridOrigin in level_data.h.)
inline bool IsKnownGridSize(int cols, int rows) {
    return cols >= 6 && cols <= 8 && rows >= 6 && rows <= 9;
}

}  // namespace board
