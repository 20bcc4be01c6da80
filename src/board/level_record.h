#pragma once
// One catalogue entry: everything a level starts from. Construction turns it into a board; the
// goals and moves go to the HUD and the move rules. Slot indices count playable places in slot
// order (bottom row first, left to right, holes of a shaped level skipped).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace board {

// Kind codes a goal may ask for (the same numbers as a cell's kind).
enum GoalKind : int {
    GoalColour0 = 0,
    GoalColour1 = 1,
    GoalColour2 = 2,
    GoalColour3 = 3,
    GoalColour4 = 4,
    GoalAnyCell = 5,
    GoalBalloon = 6,
    GoalBox = 7,
    GoalGrass = 9,
    GoalJug = 10,
    GoalLetter = 11,
    GoalBird = 12,
};

struct Goal {
    int kind = 0;   // kind code: 0..4 chains of that colour, 5 any cell, 6, 7, 9, 10, 11, 12
    int count = 0;  // how many items of that kind the level asks for

    bool operator==(const Goal&) const = default;
};

// Box colours 0..4 break under a path of that chain colour; 5 breaks under any colour.
inline constexpr std::size_t kBoxColours = 6;
// Chain colours a slot may be dealt by the level itself; boosters a level may place (bomb, rocket,
// fan: kind codes 15, 16, 17 in that order).
inline constexpr std::size_t kPlacedChainColours = 5;
inline constexpr std::size_t kPlacedBoosters = 3;
inline constexpr int kFirstPlacedBooster = 15;  // the bomb's kind code; the others follow
// How the level format names them: the keys of "chains" and "boosters".
inline constexpr std::array<const char*, kPlacedChainColours> kPlacedChainKeys{"0", "1", "2", "3", "4"};
inline constexpr std::array<const char*, kPlacedBoosters> kPlacedBoosterKeys{"bomb", "rocket", "fan"};

struct LevelRecord {
    int level = 0;  // catalogue number, 1..225
    int moves = 0;
    int cols = 8;
    int rows = 9;
    std::vector<int> colours;  // distinct colour codes new chains are dealt from, in deal order
    std::vector<Goal> goals;   // in goal display order

    std::array<std::vector<int>, kBoxColours> boxes;  // slots per box colour 0..5
    std::vector<int> eggs;
    std::vector<int> balloons;
    std::vector<int> grass;  // grass lies under a cell, so these may overlap other lists
    std::vector<int> jugs;
    std::vector<int> letterBoxes;

    // What a level may fix beyond the catalogue's fields; a level pack's levels use them. Each is
    // absent (empty) in the catalogue, and then the board is built exactly as without them.
    std::vector<int> holes;  // full-grid places (column + row x cols) left out, increasing
    std::array<std::vector<int>, kPlacedChainColours> chains;  // slots dealt a chain of that colour
    std::array<std::vector<int>, kPlacedBoosters> boosters;    // slots holding a bomb, rocket, fan
    std::optional<std::uint32_t> seed;                         // the board's own seed

    bool operator==(const LevelRecord&) const = default;
};

}  // namespace board
