#pragma once
// The obstacle kinds a level places, one row each: how the level format and board text name
// them, where a level and a board list their slots, and what state a cell of the kind carries.
// Code that must go over every obstacle kind (board text, construction, the catalogue's reading,
// checks and dump) loops over kObstacleKinds instead of spelling the kinds out.

#include "src/board/board.h"
#include "src/board/level_record.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace board {

// What a cell's `name` carries for its kind besides the kind itself.
enum class KindState {
    None,       // nothing
    BoxColour,  // the box colour "0".."5": the level keeps one slot list per colour
    EggStage,   // the egg stage "1".."3": the level places eggs at the first stage
};

struct ObstacleKind {
    int code;                // kinds.h
    const char* levelField;  // the level format's field of its slots
    // Board text: the token, or for a kind with a state the letter before the state's digit.
    const char* token;
    KindState state;
    char firstState, lastState;  // the state digits board text takes (a level places the first)
    bool onCell;                 // false for grass, which lies under the cells
    // Where two slot lists name one slot, the kind of lower claim is built there.
    int claim;
    // The slot lists: `list` counts box colours for BoxColour and is 0 otherwise.
    std::vector<int>& (*boardSlots)(Board& board, std::size_t list);
    std::vector<int>& (*levelSlots)(LevelRecord& record, std::size_t list);

    std::size_t Lists() const { return state == KindState::BoxColour ? kBoxColourCount : 1; }
    // The state a cell built from slot list `list` starts with ("" for a kind without one).
    std::string StartState(std::size_t list) const {
        if (state == KindState::None) return {};
        return std::string(1, state == KindState::BoxColour ? static_cast<char>('0' + list) : firstState);
    }
};

// In the level format's field order.
inline constexpr ObstacleKind kObstacleKinds[] = {
    {kKindBox, "boxes", "b", KindState::BoxColour, '0', '5', true, 0,
     [](Board& b, std::size_t c) -> std::vector<int>& { return b.BoxSlots[c]; },
     [](LevelRecord& r, std::size_t c) -> std::vector<int>& { return r.boxes[c]; }},
    {kKindEgg, "eggs", "e", KindState::EggStage, '1', '3', true, 1,
     [](Board& b, std::size_t) -> std::vector<int>& { return b.EggSlots; },
     [](LevelRecord& r, std::size_t) -> std::vector<int>& { return r.eggs; }},
    {kKindBalloon, "balloons", "bl", KindState::None, 0, 0, true, 2,
     [](Board& b, std::size_t) -> std::vector<int>& { return b.BalloonSlots; },
     [](LevelRecord& r, std::size_t) -> std::vector<int>& { return r.balloons; }},
    {kKindGrass, "grass", "*", KindState::None, 0, 0, false, 5,
     [](Board& b, std::size_t) -> std::vector<int>& { return b.GrassSlots; },
     [](LevelRecord& r, std::size_t) -> std::vector<int>& { return r.grass; }},
    {kKindJug, "jugs", "jg", KindState::None, 0, 0, true, 4,
     [](Board& b, std::size_t) -> std::vector<int>& { return b.JugSlots; },
     [](LevelRecord& r, std::size_t) -> std::vector<int>& { return r.jugs; }},
    {kKindLetterBox, "letterBoxes", "lb", KindState::None, 0, 0, true, 3,
     [](Board& b, std::size_t) -> std::vector<int>& { return b.LetterBoxSlots; },
     [](LevelRecord& r, std::size_t) -> std::vector<int>& { return r.letterBoxes; }},
};

constexpr bool SameText(const char* a, const char* b) {
    return std::string_view(a) == std::string_view(b);
}
// No two rows share a code, a level field or a token.
constexpr bool RowsAreDistinct() {
    constexpr std::size_t n = std::size(kObstacleKinds);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const ObstacleKind& a = kObstacleKinds[i];
            const ObstacleKind& b = kObstacleKinds[j];
            if (a.code == b.code || a.claim == b.claim || SameText(a.levelField, b.levelField) ||
                SameText(a.token, b.token))
                return false;
        }
    return true;
}
static_assert(RowsAreDistinct(), "each obstacle kind has its own code, claim, level field and token");

// The row of `code`, or null for a kind levels do not place (chains, boosters).
constexpr const ObstacleKind* FindObstacleKind(int code) {
    for (const ObstacleKind& k : kObstacleKinds)
        if (k.code == code) return &k;
    return nullptr;
}

// The slot lists of a record read-only (levelSlots takes a record it may change).
inline const std::vector<int>& LevelSlots(const ObstacleKind& k, const LevelRecord& record,
                                          std::size_t list) {
    return k.levelSlots(const_cast<LevelRecord&>(record), list);
}

}  // namespace board
