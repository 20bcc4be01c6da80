/*
 * Turns a level record into a board ready to be shown. ConstructBoard copies the record into the
 * board's level members through BoardFromRecord, lays out positions with BuildSlots, drops the
 * record's own holes, fills the remaining slots one by one and adds grass last. That order
 * matters: obstacles are looked up in the lists already copied to the board, and slot numbers
 * count only the places left once holes are gone. One small table of shaped levels serves both the
 * slot layout and the backdrop lookups.
 */
#include "src/board/construction.h"

#include "src/board/random.h"

#include "src/board/kind_table.h"
#include "src/board/level_data.h"

#include <algorithm>
#include <array>

namespace board {

// ConstructBoard adds the index of a booster list to kFirstPlacedBooster, so list 1 must land on
// the rocket's code and list 2 on the fan's. Renumbering the kinds without this check would place
// the wrong booster.
static_assert(kFirstPlacedBooster == kKindBomb && kKindRocket == kKindBomb + 1 && kKindFan == kKindBomb + 2,
              "a level places the boosters by their codes, bomb first");

namespace {

Point OriginPoint(int cols, int rows) {
    const Origin origin = GridOrigin(cols, rows);
    return {origin.x, origin.y};
}

// The span doesn't own its indices; it views one of the constant arrays below. An index is tied to
// the column count: 9 is column 2 of row 1 on 7 columns, but column 1 of row 1 on 8.
struct ShapedLevel {
    int level;
    int backdrop;
    std::span<const int> holes;
};

// Full-grid indices of the holes, counted before any place is left out.
constexpr int kHoles4[] = {0, 1, 2, 3, 7, 8, 9, 14, 15, 21, 35, 42, 43, 49, 50, 51, 56, 57, 58, 59};
constexpr int kHoles8[] = {0, 1, 5, 6, 7, 13, 49, 55, 56, 57, 61, 62};
constexpr int kHoles11[] = {0,  1,  2,  5,  6,  7,  8,  9,  14, 15, 16, 23,
                            40, 47, 48, 49, 54, 55, 56, 57, 58, 61, 62, 63};
constexpr int kHoles13[] = {2,  3,  4,  5,  6,  10, 11, 12, 13, 18, 19, 20,
                            42, 43, 44, 49, 50, 51, 52, 56, 57, 58, 59, 60};
constexpr int kHoles15[] = {0,  1,  2,  4,  5,  6,  7,  8,  12, 13, 14, 20,
                            42, 48, 49, 50, 54, 55, 56, 57, 58, 60, 61, 62};

// Level 0 must stay out of this table: ConstructBoard passes 0 to BuildSlots to get the full grid.
constexpr std::array<ShapedLevel, 5> kShapedLevels{{
    {4, 3, kHoles4},
    {8, 1, kHoles8},
    {11, 2, kHoles11},
    {13, 4, kHoles13},
    {15, 5, kHoles15},
}};

const ShapedLevel* FindShaped(int levelNumber) {
    for (const ShapedLevel& shaped : kShapedLevels)
        if (shaped.level == levelNumber) return &shaped;
    return nullptr;
}

bool Lists(const std::vector<int>& slots, int slot) {
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

// The kinds that lie on a cell, by claim: where two lists name a slot, the first is built there.
std::vector<const ObstacleKind*> ByClaim() {
    std::vector<const ObstacleKind*> kinds;
    for (const ObstacleKind& k : kObstacleKinds)
        if (k.onCell) kinds.push_back(&k);
    // Lower claims come first. Kinds with equal claims get no guaranteed order, since std::sort
    // isn't stable.
    std::sort(kinds.begin(), kinds.end(),
              [](const ObstacleKind* a, const ObstacleKind* b) { return a->claim < b->claim; });
    return kinds;
}

// The obstacle a slot starts with, by the first list that names it; isObstacle false for a chain.
Cell ObstacleFor(Board& board, int slot, bool& isObstacle) {
    // Sorted once, on the first call, then reused for every slot of every board.
    static const std::vector<const ObstacleKind*> byClaim = ByClaim();
    Cell cell;
    isObstacle = true;
    for (const ObstacleKind* k : byClaim) {
        // Claim outranks list number: a slot in list 1 of a lower claim beats list 0 of a higher
        // one. The list that matched also decides the starting state.
        for (std::size_t list = 0; list < k->Lists(); ++list) {
            if (Lists(k->boardSlots(board, list), slot)) {
                cell.tag = k->code;
                cell.state = k->StartState(list);
                return cell;
            }
        }
    }
    isObstacle = false;
    return cell;
}

}  // namespace

std::span<const int> ShapedLevelHoles(int levelNumber) {
    const ShapedLevel* shaped = FindShaped(levelNumber);
    return shaped ? shaped->holes : std::span<const int>{};
}

int BackdropIndex(int levelNumber) {
    const ShapedLevel* shaped = FindShaped(levelNumber);
    return shaped ? shaped->backdrop : 0;
}

Point BackdropScale(int levelNumber, int cols, int rows) {
    if (FindShaped(levelNumber)) return {1.f, 1.f};
    // A plain 6 x 9 level gets 0.75 by 1.
    return {static_cast<float>(cols) / 8.f, static_cast<float>(rows) / 9.f};
}

std::vector<Point> BuildSlots(int levelNumber, int cols, int rows) {
    if (!IsKnownGridSize(cols, rows)) {
        cols = 8;
        rows = 9;
    }
    std::vector<Point> slots{OriginPoint(cols, rows)};
    for (int i = 1; i < cols * rows; ++i) {
        const Point before = slots.back();
        // A new row restarts at the first slot's x, one pitch higher: on 8 columns, slot 8 sits
        // right above slot 0.
        slots.push_back(i % cols == 0 ? Point{slots.front().x, before.y + kCellPitch}
                                      : Point{before.x + kCellPitch, before.y});
    }
    const std::span<const int> holes = ShapedLevelHoles(levelNumber);
    // Runs from the highest index down because an erase shifts everything after it. With holes 0
    // and 1, erasing 0 first would move place 1 to index 0, and the next erase would take place 2.
    for (int i = cols * rows - 1; i >= 0; --i)
        if (std::find(holes.begin(), holes.end(), i) != holes.end()) slots.erase(slots.begin() + i);
    return slots;
}

Board BoardFromRecord(const LevelRecord& record, int levelNumber) {
    Board board;
    board.levelNumber = levelNumber;
    const bool known = IsKnownGridSize(record.cols, record.rows);
    board.GridCols = known ? record.cols : 8;
    board.GridRows = known ? record.rows : 9;
    board.LevelColours = record.colours.empty() ? std::vector<int>{0, 1, 2, 3, 4} : record.colours;
    for (const Goal& goal : record.goals) {
        board.GoalKinds.push_back(goal.kind);
        board.GoalCounts.push_back(goal.count);
    }
    board.movesLeft = record.moves;
    // Copies the lists of every kind, including those that don't lie on a cell, which ObstacleFor
    // passes over.
    for (const ObstacleKind& k : kObstacleKinds)
        for (std::size_t list = 0; list < k.Lists(); ++list)
            k.boardSlots(board, list) = LevelSlots(k, record, list);
    return board;
}

Board ConstructBoard(const LevelRecord& record, int levelNumber, std::mt19937& given, bool catalogueShape) {
    // A level with a seed of its own is the same board every time it is played.
    std::mt19937 own(record.seed.value_or(0));
    // With a seed in the record, the caller's engine isn't advanced at all. Without one, `own` is
    // built but never drawn from.
    std::mt19937& random = record.seed ? own : given;
    Board board = BoardFromRecord(record, levelNumber);
    board.boardBackOpacity = kBoardBusy;
    board.CellPitch = kCellPitch;
    board.Slots = BuildSlots(catalogueShape ? levelNumber : 0, board.GridCols, board.GridRows);
    // The size test holds back these holes when BuildSlots has already removed a shaped level's,
    // as place numbers would no longer match. It also skips a 5 x 5 record, which was laid out as
    // 8 x 9: 72 slots against 25.
    if (!record.holes.empty() && board.Slots.size() == static_cast<std::size_t>(record.cols * record.rows)) {
        // The level's own holes, places of the full grid; the slots of what is left count on.
        std::vector<Point> kept;
        for (int place = 0; place < static_cast<int>(board.Slots.size()); ++place)
            if (std::find(record.holes.begin(), record.holes.end(), place) == record.holes.end())
                kept.push_back(board.Slots[static_cast<std::size_t>(place)]);
        // With holes 0 and 2, place 1 becomes slot 0 and place 3 becomes slot 1; the obstacle,
        // booster and chain lists use these new numbers.
        board.Slots = std::move(kept);
    }

    // Index of the first list that names the slot, or -1. The index itself is the result: which
    // booster, or which colour tag.
    auto placed = [](const auto& lists, int slot) {
        for (std::size_t i = 0; i < lists.size(); ++i)
            if (std::find(lists[i].begin(), lists[i].end(), slot) != lists[i].end())
                return static_cast<int>(i);
        return -1;
    };
    const int colourCount = static_cast<int>(board.LevelColours.size());
    for (int i = 0; i < static_cast<int>(board.Slots.size()); ++i) {
        bool isObstacle = false;
        Cell cell = ObstacleFor(board, i, isObstacle);
        const int booster = isObstacle ? -1 : placed(record.boosters, i);
        const int chain = isObstacle || booster >= 0 ? -1 : placed(record.chains, i);
        if (booster >= 0) {
            cell.tag = kFirstPlacedBooster + booster;  // bomb, rocket, fan; a booster draws nothing
        } else if (chain >= 0) {
            cell.tag = chain;  // the level's own colour: only the rotation is drawn
            cell.rotation = DrawUniform(random, 0, 1) == 0 ? 0.f : 90.f;
        } else if (!isObstacle) {
            // BoardFromRecord never leaves the colours empty, so the upper bound is at least 0.
            // Colour is drawn before rotation; swapping the two would change the board a seed
            // gives.
            cell.tag = board.LevelColours[static_cast<std::size_t>(DrawUniform(random, 0, colourCount - 1))];
            cell.rotation = DrawUniform(random, 0, 1) == 0 ? 0.f : 90.f;
        }
        cell.position = board.Slots[static_cast<std::size_t>(i)];
        // Cells, HomePositions and Slots get one entry per slot in the same order, so one index
        // fits all three.
        board.HomePositions.push_back(cell.position);
        board.Cells.push_back(std::move(cell));
    }

    // Needs the finished cells for their positions. Grass lies under whatever the slot holds and
    // leaves the cell unchanged; a slot listed twice gets two patches.
    for (int g : board.GrassSlots) {
        if (g < 0 || g >= board.CellCount()) continue;  // names no slot of this board
        GrassPatch grass;
        grass.position = board.Cells[static_cast<std::size_t>(g)].position;
        board.Grass.push_back(grass);
    }
    return board;
}

}  // namespace board
