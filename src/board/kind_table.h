#pragma once
// The obstacle kinds a level places, one row each: how the level format and board text name
// them, where a level and a board list their slots, what state a cell of the kind carries, how
// it is hit, whether it falls, and its tutorial topic. Code that must go over every obstacle kind
// (board text, construction, the catalogue's reading, checks and dump) loops over kObstacleKinds,
// and the rules (moves::HitOn, the fall, the hammer, the bot) read a kind's row, instead of
// spelling the kinds out.

#include "src/board/board.h"
#include "src/board/level_record.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace board {

// How a path blasted beside a cell of the kind hits it.
enum class PathReach {
    None,        // not at all
    Any,         // whatever the path's colour
    SameColour,  // when the cell's colour is the path's, or the colour that matches every path
};

// What state a cell of the kind carries besides the kind itself (Cell::state, drawn as a digit).
enum class KindState {
    None,       // nothing
    BoxColour,  // the box colour "0".."5": the level keeps one slot list per colour
    Stages,     // a stage (an egg's "1".."3"), stepped on by each hit; the level places the first
};

struct ObstacleKind {
    int code;                // kinds.h
    const char* levelField;  // the level format's field of its slots
    const char* name;        // in messages: "letter box"
    const char* unit;        // what its goal counts, in messages: "letter"
    // Board text: the token, or for a kind with a state the letter before the state's digit.
    const char* token;
    KindState state;
    char firstState;  // the state digits board text takes (a level places the first)
    char lastState;
    bool onCell;  // false for grass, which lies under the cells
    // Where two slot lists name one slot, the kind of lower claim is built there.
    int claim;
    // The hit rules.
    PathReach pathHit;  // from a path beside it
    bool boosterHits;   // from a booster whose area covers it
    bool hammerTakes;   // the hammer tool takes it out
    // The hits that take it out: 1 breaks it at the first; more step it through its states, the
    // last hit taking it out; 0 never takes it out (every hit bounces it and sends a goal unit).
    int hits;
    bool fixed;  // never falls, and falling cells jump over it
    // Whether a cell of the kind standing above a gap makes the move wait for falls. A fixed kind
    // never falls, yet only boxes keep the move from waiting: letter boxes above a gap still count.
    bool waitsForFalls;
    int topic;  // the tutorial topic that teaches it
    // The slot lists: `list` counts box colours for BoxColour and is 0 otherwise.
    std::vector<int>& (*boardSlots)(Board& board, std::size_t list);
    std::vector<int>& (*levelSlots)(LevelRecord& record, std::size_t list);

    std::size_t Lists() const { return state == KindState::BoxColour ? kBoxColourCount : 1; }
    // The state a cell built from slot list `list` starts with: the list's colour, else the first.
    int StartState(std::size_t list) const {
        return state == KindState::BoxColour ? static_cast<int>(list) : 0;
    }
    // The digit the cell's picture and board text show for state `index`.
    char StateDigit(int index) const { return static_cast<char>(firstState + index); }
};

// In the level format's field order.
inline constexpr ObstacleKind kObstacleKinds[] = {
    {.code = kKindBox,
     .levelField = "boxes",
     .name = "box",
     .unit = "box",
     .token = "b",
     .state = KindState::BoxColour,
     .firstState = '0',
     .lastState = '5',
     .onCell = true,
     .claim = 0,
     .pathHit = PathReach::SameColour,
     .boosterHits = true,
     .hammerTakes = true,
     .hits = 1,
     .fixed = true,
     .waitsForFalls = false,
     .topic = 2,
     .boardSlots = [](Board& b, std::size_t c) -> std::vector<int>& { return b.BoxSlots[c]; },
     .levelSlots = [](LevelRecord& r, std::size_t c) -> std::vector<int>& { return r.boxes[c]; }},
    {.code = kKindEgg,
     .levelField = "eggs",
     .name = "egg",
     .unit = "bird",
     .token = "e",
     .state = KindState::Stages,
     .firstState = '1',
     .lastState = '3',
     .onCell = true,
     .claim = 1,
     .pathHit = PathReach::Any,
     .boosterHits = true,
     .hammerTakes = false,
     .hits = 3,
     .fixed = false,
     .waitsForFalls = true,
     .topic = 1,
     .boardSlots = [](Board& b, std::size_t) -> std::vector<int>& { return b.EggSlots; },
     .levelSlots = [](LevelRecord& r, std::size_t) -> std::vector<int>& { return r.eggs; }},
    {.code = kKindBalloon,
     .levelField = "balloons",
     .name = "balloon",
     .unit = "balloon",
     .token = "bl",
     .state = KindState::None,
     .firstState = 0,
     .lastState = 0,
     .onCell = true,
     .claim = 2,
     .pathHit = PathReach::Any,
     .boosterHits = true,
     .hammerTakes = true,
     .hits = 1,
     .fixed = false,
     .waitsForFalls = true,
     .topic = 0,
     .boardSlots = [](Board& b, std::size_t) -> std::vector<int>& { return b.BalloonSlots; },
     .levelSlots = [](LevelRecord& r, std::size_t) -> std::vector<int>& { return r.balloons; }},
    {.code = kKindGrass,
     .levelField = "grass",
     .name = "grass",
     .unit = "grass",
     .token = "*",
     .state = KindState::None,
     .firstState = 0,
     .lastState = 0,
     .onCell = false,
     .claim = 5,
     .pathHit = PathReach::None,
     .boosterHits = false,
     .hammerTakes = false,
     .hits = 1,
     .fixed = false,
     .waitsForFalls = true,
     .topic = 4,
     .boardSlots = [](Board& b, std::size_t) -> std::vector<int>& { return b.GrassSlots; },
     .levelSlots = [](LevelRecord& r, std::size_t) -> std::vector<int>& { return r.grass; }},
    {.code = kKindJug,
     .levelField = "jugs",
     .name = "jug",
     .unit = "jug",
     .token = "jg",
     .state = KindState::None,
     .firstState = 0,
     .lastState = 0,
     .onCell = true,
     .claim = 4,
     .pathHit = PathReach::Any,
     .boosterHits = true,
     .hammerTakes = true,
     .hits = 1,
     .fixed = false,
     .waitsForFalls = true,
     .topic = 5,
     .boardSlots = [](Board& b, std::size_t) -> std::vector<int>& { return b.JugSlots; },
     .levelSlots = [](LevelRecord& r, std::size_t) -> std::vector<int>& { return r.jugs; }},
    {.code = kKindLetterBox,
     .levelField = "letterBoxes",
     .name = "letter box",
     .unit = "letter",
     .token = "lb",
     .state = KindState::None,
     .firstState = 0,
     .lastState = 0,
     .onCell = true,
     .claim = 3,
     .pathHit = PathReach::Any,
     .boosterHits = true,
     .hammerTakes = true,
     .hits = 0,
     .fixed = true,
     .waitsForFalls = true,
     .topic = 6,
     .boardSlots = [](Board& b, std::size_t) -> std::vector<int>& { return b.LetterBoxSlots; },
     .levelSlots = [](LevelRecord& r, std::size_t) -> std::vector<int>& { return r.letterBoxes; }},
};

constexpr bool SameText(const char* a, const char* b) {
    return std::string_view(a) == std::string_view(b);
}
// No two rows share a code, a claim, a topic, a level field or a token.
constexpr bool RowsAreDistinct() {
    constexpr std::size_t n = std::size(kObstacleKinds);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const ObstacleKind& a = kObstacleKinds[i];
            const ObstacleKind& b = kObstacleKinds[j];
            if (a.code == b.code || a.claim == b.claim || a.topic == b.topic ||
                SameText(a.levelField, b.levelField) || SameText(a.token, b.token))
                return false;
        }
    return true;
}
static_assert(RowsAreDistinct(), "each obstacle kind has its own code, claim, topic, level field and token");

// A kind that steps through its states takes one hit per state.
constexpr bool HitsMatchStates() {
    for (const ObstacleKind& k : kObstacleKinds)
        if (k.hits > 1 && (k.state == KindState::None || k.lastState - k.firstState + 1 != k.hits))
            return false;
    return true;
}
static_assert(HitsMatchStates(), "a kind taking several hits has one state per hit");

// Each kind code's row in kObstacleKinds, -1 for a code without one: looked up by the rules for
// every cell a hit reaches, so an index and not a search.
inline constexpr auto kObstacleRowOfCode = [] {
    std::array<signed char, kKindCodeCount> rows{};
    rows.fill(-1);
    for (std::size_t i = 0; i < std::size(kObstacleKinds); ++i)
        rows[static_cast<std::size_t>(kObstacleKinds[i].code)] = static_cast<signed char>(i);
    return rows;
}();

// The row of `code`, or null for a kind levels do not place (chains, boosters).
constexpr const ObstacleKind* FindObstacleKind(int code) {
    if (code < 0 || code >= kKindCodeCount) return nullptr;
    const int row = kObstacleRowOfCode[static_cast<std::size_t>(code)];
    return row < 0 ? nullptr : &kObstacleKinds[row];
}

// The kind the tutorial topic `topic` teaches, or null for a topic of no kind.
constexpr const ObstacleKind* KindOfTopic(int topic) {
    for (const ObstacleKind& k : kObstacleKinds)
        if (k.topic == topic) return &k;
    return nullptr;
}

// What a cell's sprite carries as its name, drawn and saved as it always was: a box's colour
// "0".."5", an egg's stage "1".."3", "C" on a joined chain (and on the booster it became), else
// empty.
inline std::string CellName(const Cell& cell) {
    if (cell.joined) return "C";
    const ObstacleKind* k = FindObstacleKind(cell.tag);
    if (!k || k->state == KindState::None) return {};
    return std::string(1, k->StateDigit(cell.state));
}

// The opacity a cell's sprite shows: 254 is the removal mark.
inline int CellOpacity(const Cell& cell) {
    return cell.marked ? kOpacityRemovalMark : kOpacityInPlay;
}

// The slot lists of a record read-only (levelSlots takes a record it may change).
inline const std::vector<int>& LevelSlots(const ObstacleKind& k, const LevelRecord& record,
                                          std::size_t list) {
    return k.levelSlots(const_cast<LevelRecord&>(record), list);
}

}  // namespace board
