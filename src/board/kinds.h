#pragma once
// Kind codes: a cell's tag, and the kinds goals ask for. The order matters: a cell is a chain when
// its code is at most 4, a chain or an obstacle up to 14, a booster from 15 on. 8, 13 and 14 are
// unused.

namespace board {

inline constexpr int kChainColourCount = 5;  // chain colours 0..4 are their own kind codes

inline constexpr int kKindAnyCell = 5;  // goals only: every cell taken out counts
inline constexpr int kKindBalloon = 6;
inline constexpr int kKindBox = 7;
inline constexpr int kKindGrass = 9;  // an overlay under a cell, never a cell's own tag
inline constexpr int kKindJug = 10;
inline constexpr int kKindLetterBox = 11;
inline constexpr int kKindEgg = 12;
inline constexpr int kKindBomb = 15;
inline constexpr int kKindRocket = 16;
inline constexpr int kKindFan = 17;
inline constexpr int kKindCodeCount = 18;  // one past the highest code: tables indexed by kind

inline constexpr bool IsChainKind(int tag) {
    return tag >= 0 && tag < kChainColourCount;
}
inline constexpr bool IsBoosterKind(int tag) {
    return tag >= kKindBomb;
}
inline constexpr bool IsObstacleKind(int tag) {
    return tag > kKindAnyCell && tag < kKindBomb;
}

}  // namespace board
