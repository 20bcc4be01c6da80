#pragma once
// The board as the rules see it: a plain value holding, per cell, what the game keeps on a cell
// sprite (kind in `tag`, its state and marks, `rotation`, position, visibility), plus the level's
// slots, goals, obstacle lists and move state. The sprite's name and opacity are drawn from the
// typed state (CellName, CellOpacity in kind_table.h).
//
// It is copied freely (the bot and the simulator copy thousands of boards a second), so it holds
// no pointers into itself: cells are referred to by index everywhere.

#include "src/board/check.h"
#include "src/board/geometry.h"
#include "src/board/kinds.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace board {

// Opacity values a cell's sprite shows. 254 is the removal mark: the cell is taken out in the
// current move.
inline constexpr int kOpacityInPlay = 255;
inline constexpr int kOpacityRemovalMark = 254;

// The board backdrop's opacity doubles as the board-ready flag.
inline constexpr int kBoardReady = 255;
inline constexpr int kBoardBusy = 254;

// BoosterType values: what the current path blast leaves behind.
inline constexpr int kBoosterNone = 0;
inline constexpr int kBoosterFan = 1;
inline constexpr int kBoosterRocket = 2;
inline constexpr int kBoosterBomb = 3;

inline constexpr std::size_t kBoxColourCount = 6;

// The kinds a cell can hold: a chain colour, an obstacle that lies on a slot, a booster. Grass
// (9) lies under cells and "any cell" (5) is a goal's kind, never a cell's.
inline constexpr bool IsCellKind(int tag) {
    return IsChainKind(tag) || tag == kKindBalloon || tag == kKindBox || tag == kKindJug ||
           tag == kKindLetterBox || tag == kKindEgg || tag == kKindBomb || tag == kKindRocket ||
           tag == kKindFan;
}

// One cell: what its sprite holds.
struct Cell {
    int tag = 0;  // kind code (kinds.h)
    // The state of a kind that has one, counted from the kind's first (kind_table.h): a box's
    // colour 0..5, an egg's stage less one. 0 for every other kind.
    int state = 0;
    bool joined =
        false;  // a chain found joined to a neighbour at the end of a move (kept by a booster it becomes)
    float rotation = 0.f;  // chains 0 or 90 (other values only mid-animation); obstacles and fan/bomb 0
    bool marked = false;   // the removal mark: taken out in the current move
    Point position;
    bool visible = true;

    bool IsChain() const { return IsChainKind(tag); }
    bool IsBooster() const { return IsBoosterKind(tag); }
    bool HasRemovalMark() const { return marked; }

    bool operator==(const Cell&) const = default;
};

// A grass overlay under a cell. Collected grass is made invisible; it is never moved.
struct GrassPatch {
    int tag = kKindGrass;
    std::string name = "Grass";
    Point position;
    bool visible = true;

    bool operator==(const GrassPatch&) const = default;
};

// A fan that took off and circles above the board until the move settles and it picks a target.
struct FlyingFan {
    Point takeOff;  // where it left the board

    bool operator==(const FlyingFan&) const = default;
};

// Two chains are connected when they touch, share kind and rotation, and lie on one row (rotation 0,
// equal y) or one column (rotation 90, equal x). Coordinates compare exactly: resting cells sit on
// sums of whole pitches.
inline bool Connected(const Cell& a, const Cell& b) {
    if (!Touching(a.position, b.position) || a.tag != b.tag || a.rotation != b.rotation) return false;
    if (a.rotation == 0.f) return a.position.y == b.position.y;
    if (a.rotation == 90.f) return a.position.x == b.position.x;
    return false;
}

struct Board {
    // Level
    int levelNumber = 1;  // the level being played (not the borrowed catalogue level)
    int GridCols = 8;
    int GridRows = 9;
    std::vector<int> LevelColours;  // colour codes new chains are dealt from, uniformly
    std::vector<int> GoalKinds;
    std::vector<int> GoalCounts;  // same length as GoalKinds; counts go down as goals are met
    int movesLeft = 0;            // the moves counter (the HUD's moves label)

    // Where obstacles started; kept as built for the whole level.
    std::array<std::vector<int>, kBoxColourCount> BoxSlots;
    std::vector<int> EggSlots;
    std::vector<int> BalloonSlots;
    std::vector<int> JugSlots;
    std::vector<int> LetterBoxSlots;
    std::vector<int> GrassSlots;

    // Grid
    float CellPitch = kCellPitch;
    std::vector<Point> Slots;          // playable places, bottom row first, left to right
    std::vector<Point> HomePositions;  // where each cell rests or is moving to
    std::vector<Cell> Cells;           // one per slot; cell index = slot index at level start
    std::vector<GrassPatch> Grass;     // in GrassSlots order

    // Move state
    int boardBackOpacity = kBoardBusy;  // the board-ready flag
    std::vector<int> MoveList;          // cells taking part in the current move, path first
    int BoosterType = kBoosterNone;
    std::vector<FlyingFan> PendingFans;

    int CellCount() const { return static_cast<int>(Cells.size()); }
    int NumGoals() const { return static_cast<int>(GoalKinds.size()); }
    bool IsReady() const { return boardBackOpacity == kBoardReady; }

    // By index, checked in debug builds: cells, their homes and slots share the cell index; goals
    // their goal index.
    Cell& At(int cell) { return Cells[Checked(cell, Cells.size())]; }
    const Cell& At(int cell) const { return Cells[Checked(cell, Cells.size())]; }
    Point& Home(int cell) { return HomePositions[Checked(cell, HomePositions.size())]; }
    Point Slot(int slot) const { return Slots[Checked(slot, Slots.size())]; }
    int GoalKind(int goal) const { return GoalKinds[Checked(goal, GoalKinds.size())]; }
    int& GoalCountOf(int goal) { return GoalCounts[Checked(goal, GoalCounts.size())]; }
    int GoalCountOf(int goal) const { return GoalCounts[Checked(goal, GoalCounts.size())]; }

    bool Touching(int a, int b) const { return board::Touching(At(a).position, At(b).position); }
    bool Connected(int a, int b) const { return board::Connected(At(a), At(b)); }

    bool operator==(const Board&) const = default;

  private:
    static std::size_t Checked(int index, std::size_t size) {
        LINKLOOP_ASSERT(index >= 0 && static_cast<std::size_t>(index) < size);
        return static_cast<std::size_t>(index);
    }
};

}  // namespace board
