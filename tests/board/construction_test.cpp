/*
 * These tests build boards from small hand-written level records and check the slot positions, the
 * cells dealt onto them, the grass and the level's settings. A base record gets only the lists a
 * test is about, then goes with a level number and a seed through board construction, so a result
 * depends on those three inputs alone. Where randomness matters, a test replays the same seed
 * through its own generator. That fixes the number and order of draws as well as the outcome, so
 * an extra draw during construction shifts the later cells and fails here.
 */
#include "src/board/construction.h"

#include "src/board/kind_table.h"
#include "src/board/random.h"

#include "src/board/kinds.h"
#include "src/board/level_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace board {
namespace {

// Obstacle, hole, chain, booster and seed fields keep their defaults, so each test sets just what
// it checks. The single goal is kind 5 with a count of 30.
LevelRecord Record(int cols, int rows, std::vector<int> colours = {0, 1, 2, 3}) {
    LevelRecord record;
    record.moves = 20;
    record.cols = cols;
    record.rows = rows;
    record.colours = std::move(colours);
    record.goals = {{5, 30}};
    return record;
}

// The generator is new on each call, so two calls with the same seed start from the same first
// draw. The level comes from the argument; the record's own level field is not filled in by the
// helper above.
Board Construct(const LevelRecord& record, int level, unsigned seed = 1) {
    std::mt19937 random(seed);
    return ConstructBoard(record, level, random);
}

TEST(Construction, LevelFourIsATriangleOfFortyThreeSlotsStartingInColumnFour) {
    const Board board = Construct(Record(7, 9), 4);
    ASSERT_EQ(board.Slots.size(), 43u);
    // Column 4 of a row that starts at x = 99 with a pitch of 74: 99 + 4 x 74 = 395.
    EXPECT_EQ(board.Slots[0], (Point{395.f, 375.f}));
    // Row 4 (y = 375 + 4 x 74) is full: seven slots from x = 99.
    std::vector<float> rowFour;
    // Exact comparison works because whole numbers of this size have exact float values.
    for (Point p : board.Slots)
        if (p.y == 375.f + 4 * 74.f) rowFour.push_back(p.x);
    EXPECT_EQ(rowFour, (std::vector<float>{99, 173, 247, 321, 395, 469, 543}));
}

TEST(Construction, LevelElevenIsADiamondWhoseBottomRowHoldsColumnsThreeAndFour) {
    const Board board = Construct(Record(8, 8), 11);
    ASSERT_EQ(board.Slots.size(), 40u);
    EXPECT_EQ(board.Slots[0], (Point{60.f + 3 * 74.f, 411.f}));
    EXPECT_EQ(board.Slots[1], (Point{60.f + 4 * 74.f, 411.f}));
    // Slot 2 is not column 2: it opens the second row, at column 2.
    EXPECT_EQ(board.Slots[2], (Point{60.f + 2 * 74.f, 485.f}));
}

TEST(Construction, ShapedLevelsHaveTheirSlotCountsAndBackdrops) {
    struct Case {
        int level, cols, rows;
        std::size_t slots;
        int backdrop;
    };
    // Levels 13 and 15 have equal slot counts but different backdrops, so both values are needed
    // to tell them apart. Levels 14 and 226 keep the full 7 x 9 = 63 places and get backdrop 0.
    for (const Case c :
         {Case{4, 7, 9, 43, 3}, Case{8, 7, 9, 51, 1}, Case{11, 8, 8, 40, 2}, Case{13, 7, 9, 39, 4},
          Case{15, 7, 9, 39, 5}, Case{14, 7, 9, 63, 0}, Case{226, 7, 9, 63, 0}}) {
        EXPECT_EQ(BuildSlots(c.level, c.cols, c.rows).size(), c.slots) << "level " << c.level;
        EXPECT_EQ(BackdropIndex(c.level), c.backdrop) << "level " << c.level;
    }
    EXPECT_EQ(BackdropScale(4, 7, 9), (Point{1.f, 1.f}));
}

TEST(Construction, SixBySixGridSpansItsOriginToItsFarCornerAndScalesTheBackdrop) {
    const Board board = Construct(Record(6, 6), 1);
    ASSERT_EQ(board.Slots.size(), 36u);
    EXPECT_EQ(board.Slots.front(), (Point{134.f, 485.f}));
    // Five steps of 74 from the origin on each axis: 134 + 370 = 504 and 485 + 370 = 855.
    EXPECT_EQ(board.Slots.back(), (Point{504.f, 855.f}));
    EXPECT_EQ(board.Slots[6], (Point{134.f, 559.f}));  // a new row starts back at the left
    const Point scale = BackdropScale(1, 6, 6);
    // The factors match 6 of 8 columns and 6 of 9 rows.
    EXPECT_FLOAT_EQ(scale.x, 0.75f);
    EXPECT_NEAR(scale.y, 0.667f, 0.001f);
}

TEST(Construction, EndsBusyWithEveryCellInPlayOnItsSlot) {
    const Board board = Construct(Record(7, 8), 30);
    EXPECT_FALSE(board.IsReady());
    ASSERT_EQ(board.Cells.size(), board.Slots.size());
    EXPECT_EQ(board.HomePositions, board.Slots);
    for (int i = 0; i < board.CellCount(); ++i) {
        const Cell& cell = board.Cells[i];
        EXPECT_EQ(cell.position, board.Slots[i]);
        EXPECT_EQ(board::CellOpacity(cell), kOpacityInPlay);
        EXPECT_TRUE(cell.visible);
        EXPECT_TRUE(cell.rotation == 0.f || cell.rotation == 90.f);
        // A chain's tag is its colour. This holds for the whole board only because the record
        // places no obstacles or boosters.
        EXPECT_NE(std::find(board.LevelColours.begin(), board.LevelColours.end(), cell.tag),
                  board.LevelColours.end());
    }
}

TEST(Construction, ObstaclesTakeTheFirstListThatNamesTheirSlot) {
    LevelRecord record = Record(6, 6);
    // The index of a box list becomes the name of its boxes, and list 4 wins over list 5.
    record.boxes[4] = {0, 1};
    record.boxes[5] = {1, 2};  // slot 1 in both: a colour-4 box
    record.eggs = {3, 2};      // slot 2 already a box
    // Each later list repeats a slot taken by the list before it, here the egg's slot 3, so the
    // order of precedence is tested link by link: boxes, eggs, balloons, letter boxes, jugs.
    record.balloons = {4, 3};
    record.letterBoxes = {5, 4};
    record.jugs = {6, 5, 99};  // 99 names no slot and is ignored
    record.grass = {3, 7, 500};
    const Board board = Construct(record, 40);
    struct Expect {
        int slot, tag;
        const char* name;
    };
    for (const Expect e : {Expect{0, kKindBox, "4"}, Expect{1, kKindBox, "4"}, Expect{2, kKindBox, "5"},
                           Expect{3, kKindEgg, "1"}, Expect{4, kKindBalloon, ""},
                           Expect{5, kKindLetterBox, ""}, Expect{6, kKindJug, ""}}) {
        EXPECT_EQ(board.Cells[e.slot].tag, e.tag) << "slot " << e.slot;
        EXPECT_EQ(board::CellName(board.Cells[e.slot]), e.name) << "slot " << e.slot;
        EXPECT_EQ(board.Cells[e.slot].rotation, 0.f) << "slot " << e.slot;
    }
    EXPECT_TRUE(board.Cells[7].IsChain());
    // Grass under the egg of slot 3 and the chain of slot 7; slot 500 is skipped.
    ASSERT_EQ(board.Grass.size(), 2u);
    // Grass keeps the order of its list and does not claim the slot: slot 3 still holds its egg.
    EXPECT_EQ(board.Grass[0].position, board.Cells[3].position);
    EXPECT_EQ(board.Grass[1].position, board.Cells[7].position);
    EXPECT_EQ(board.Grass[0].name, "Grass");
    EXPECT_EQ(board.Grass[0].tag, kKindGrass);
}

TEST(Construction, LevelHundredThirtyFiveMakesItsDoublyListedSlotsColourFourBoxes) {
    const std::vector<LevelRecord>& catalogue = BuiltInCatalogue();
    const auto entry =
        std::find_if(catalogue.begin(), catalogue.end(), [](const LevelRecord& r) { return r.level == 135; });
    // Stops the test here, since the code below dereferences the entry.
    ASSERT_NE(entry, catalogue.end());
    std::vector<int> both;
    for (int slot : entry->boxes[4])
        if (std::find(entry->boxes[5].begin(), entry->boxes[5].end(), slot) != entry->boxes[5].end())
            both.push_back(slot);
    // Without a fixed count, an empty overlap would let the loop below pass without checking
    // anything.
    ASSERT_EQ(both.size(), 6u);
    const Board board = Construct(*entry, 135);
    for (int slot : both) {
        EXPECT_EQ(board.Cells[slot].tag, kKindBox);
        EXPECT_EQ(board::CellName(board.Cells[slot]), "4") << "slot " << slot;
    }
}

TEST(Construction, ASeedReproducesTheBoard) {
    const LevelRecord record = Record(8, 9, {0, 1, 2, 3, 4});
    EXPECT_EQ(Construct(record, 50, 99), Construct(record, 50, 99));
    // Only the cells are compared, because the slots do not depend on the seed.
    EXPECT_NE(Construct(record, 50, 99).Cells, Construct(record, 50, 100).Cells);
}

TEST(Construction, EachChainDrawsItsColourThenItsRotationAndObstaclesDrawNothing) {
    // The colours are out of order so that a drawn index cannot pass for a colour: index 0 means
    // colour 4.
    const LevelRecord plain = Record(6, 6, {4, 2, 1, 0});
    LevelRecord walled = plain;
    walled.boxes[0] = {0, 1, 2};
    const Board a = Construct(plain, 60, 5);
    const Board b = Construct(walled, 60, 5);
    // Three boxes drew nothing, so b's chains are a's chains moved three slots on.
    for (int i = 3; i < b.CellCount(); ++i) {
        EXPECT_EQ(b.Cells[i].tag, a.Cells[i - 3].tag) << i;
        EXPECT_EQ(b.Cells[i].rotation, a.Cells[i - 3].rotation) << i;
    }
    // And the draws are colour index over the list, then 0 / 1 for the rotation.
    std::mt19937 random(5);
    for (int i = 0; i < 6; ++i) {
        // Colour must be drawn before rotation, in separate statements, or the replay would pair
        // the numbers wrongly.
        const int colour = plain.colours[board::DrawUniform(random, 0, 3)];
        const float rotation = board::DrawUniform(random, 0, 1) == 1 ? 90.f : 0.f;
        EXPECT_EQ(a.Cells[i].tag, colour) << i;
        EXPECT_EQ(a.Cells[i].rotation, rotation) << i;
    }
}

TEST(Construction, ALevelsOwnHolesLeaveTheirPlacesOutAndTheSlotsCountOn) {
    LevelRecord record = Record(6, 6);
    // Holes are numbered by place in the full grid, while obstacle lists use the slot numbers left
    // afterwards. Places 1 to 6 become slots 0 to 5, and place 8 becomes slot 6.
    record.holes = {0, 7, 35};
    record.balloons = {0};  // slot 0 is place 1 now
    const Board board = Construct(record, 60);
    const Board full = Construct(Record(6, 6), 60);
    ASSERT_EQ(board.CellCount(), 33);
    std::vector<Point> kept;
    for (int place = 0; place < 36; ++place)
        if (place != 0 && place != 7 && place != 35)
            kept.push_back(full.Slots[static_cast<std::size_t>(place)]);
    EXPECT_EQ(board.Slots, kept);
    EXPECT_EQ(board.Cells[0].tag, kKindBalloon);
    EXPECT_EQ(board.Cells[0].position, full.Slots[1]);
}

TEST(Construction, ALevelsOwnChainsDrawOnlyTheirRotationAndBoostersDrawNothing) {
    const LevelRecord plain = Record(6, 6, {4, 2, 1, 0});
    LevelRecord placed = plain;
    // The index of a chain list is the colour, so slot 0 gets colour 1 without a colour draw.
    placed.chains[1] = {0};
    placed.boosters = {std::vector<int>{1}, std::vector<int>{2}, std::vector<int>{3}};
    const Board a = Construct(plain, 60, 5);
    const Board b = Construct(placed, 60, 5);
    EXPECT_EQ(b.Cells[0].tag, 1);
    EXPECT_EQ(b.Cells[1].tag, kKindBomb);
    EXPECT_EQ(b.Cells[2].tag, kKindRocket);
    EXPECT_EQ(b.Cells[3].tag, kKindFan);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(b.Cells[i].rotation, 0.f) << i;
    // The placed chain drew one number (its rotation), the boosters none: from slot 4 on, b's
    // chains are those a dealt from the draws after the first one.
    std::mt19937 random(5);
    // Discards the placed chain's rotation, using the same range so that the generator advances as
    // it did during construction.
    board::DrawUniform(random, 0, 1);
    for (int i = 4; i < b.CellCount(); ++i) {
        EXPECT_EQ(b.Cells[i].tag, plain.colours[board::DrawUniform(random, 0, 3)]) << i;
        EXPECT_EQ(b.Cells[i].rotation, board::DrawUniform(random, 0, 1) == 1 ? 90.f : 0.f) << i;
    }
    EXPECT_NE(a.Cells, b.Cells);
}

TEST(Construction, ALevelsOwnSeedMakesTheSameBoardWhateverTheGenerator) {
    LevelRecord record = Record(8, 9, {0, 1, 2, 3, 4});
    record.seed = 77;
    EXPECT_EQ(Construct(record, 50, 1).Cells, Construct(record, 50, 2).Cells);
    LevelRecord unseeded = record;
    unseeded.seed.reset();
    // A record's seed of 77 deals the same cells as a passed generator seeded with 77, so levels
    // can move between the two without changing.
    EXPECT_EQ(Construct(record, 50, 1).Cells, Construct(unseeded, 50, 77).Cells);
}

TEST(Construction, RecordFallbacksGiveFiveColoursAndAnEightByNineGrid) {
    // Neither the 12 x 3 size nor the empty colour list is used as given: the board has 8 x 9 = 72
    // slots, not 36.
    LevelRecord record = Record(12, 3, {});
    const Board board = Construct(record, 70);
    EXPECT_EQ(board.GridCols, 8);
    EXPECT_EQ(board.GridRows, 9);
    EXPECT_EQ(board.LevelColours, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_EQ(board.Slots.size(), 72u);
    EXPECT_EQ(board.Slots[0], (Point{60.f, 375.f}));
    EXPECT_EQ(board.movesLeft, 20);
    // The goal pair {5, 30} is split into two parallel lists, kinds and counts, matched by index.
    EXPECT_EQ(board.GoalKinds, std::vector<int>{5});
    EXPECT_EQ(board.GoalCounts, std::vector<int>{30});
}

}  // namespace
}  // namespace board
