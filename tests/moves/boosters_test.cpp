// Boosters: areas, chain reactions, fans and their targets.
#include "tests/moves/rules_harness.h"

#include "src/board/kind_table.h"

#include "src/board/kinds.h"

#include <algorithm>
#include <set>

namespace moves::test {
namespace {

// Drops order and repeats, so a comparison with it says which cells are listed but not whether one
// is listed twice.
std::set<int> Listed(const board::Board& b) {
    return {b.MoveList.begin(), b.MoveList.end()};
}

// The tap fills MoveList and names BoostBlast as the next step without running it, so a test can
// look at the area first and must call the blast itself. A failed ASSERT leaves only this helper,
// not the test that called it.
void TapBooster(Scene& s, int cell) {
    Next next;
    ASSERT_EQ(s.rules.Tap(cell, next), TapResult::Booster);
    EXPECT_EQ(next.step, Step::BoostBlast);
    EXPECT_FLOAT_EQ(next.delay, 1.0f);
}

// A 5 x 4 board, rows top first:
//   15 16 17 18 19
//   10 11 12 13 14
//    5  6  7  8  9
//    0  1  2  3  4
constexpr const char* kAround =
    "size 5 4\n"
    "1- 2- 3- 4- 1-\n"
    "2- %s 3- 4-\n"  // replaced per test
    "3- 4- 1- 2- 3-\n"
    "4- 1- 2- 3- 4-\n";

// The row must hold exactly two cells: they land at 11 and 12, between the fixed cells 10 and 13.
std::string WithRow(const std::string& row) {
    std::string t = kAround;
    t.replace(t.find("%s"), 2, row);
    return t;
}

TEST(Bomb, TakesOutTheThreeByThreeBlockAndFewerAtTheEdge) {
    {
        Scene s(WithRow("bm b2"));  // bomb at 11 with a box of another colour next to it
        TapBooster(s, 11);
        // Cell 11 is column 1 of row 2 (2 * 5 + 1), so the block spans columns 0 to 2 of rows 1 to
        // 3.
        EXPECT_EQ(Listed(s.board), (std::set<int>{5, 6, 7, 10, 11, 12, 15, 16, 17}));
        EXPECT_EQ(s.rec.SoundCount("bomb.mp3"), 1);
        EXPECT_FLOAT_EQ(s.rec.sounds.back().delay, 1.0f);
        EXPECT_EQ(s.rec.jolts, 1);
        EXPECT_EQ(s.board.movesLeft, 19);
        s.rules.BoostBlast();
        EXPECT_EQ(s.rec.SoundCount("PA_ChainBlastSnd.mp3"), 1);
        EXPECT_EQ(s.rec.SoundCount("PA_BoxBreakSnd.mp3"), 1);  // any box in the area breaks
        EXPECT_FALSE(s.Cell(10).visible);
    }
    {
        Scene s("size 3 2\nbm 1- 2-\n3- 4- 1-\n");
        TapBooster(s, 3);
        // Cell 3 is the top left corner of a board 3 wide, so only four of the nine cells exist.
        EXPECT_EQ(Listed(s.board), (std::set<int>{0, 1, 3, 4}));
    }
}

TEST(Rocket, TakesItsRowThroughHolesOrItsColumn) {
    Scene row("size 5 3\n1- 2- 3- 4- 1-\n2- .. rk- 4| 2-\n3- 4- 1- 2- 3-\n");
    // Row 1 is 5, 6 (the rocket), 7, 8 past the hole.
    TapBooster(row, 6);
    // A hole takes no number, which leaves row 1 with four cells, 5 to 8. It does not stop the
    // rocket either: cell 5 on its far side is listed.
    EXPECT_EQ(Listed(row.board), (std::set<int>{5, 6, 7, 8}));
    EXPECT_EQ(row.rec.FlightCount(FlightKind::RocketHalf), 2);
    EXPECT_EQ(row.rec.SoundCount("RocketFlySnd.mp3"), 1);

    Scene column("size 3 3\n1- 2- 3-\n2- rk| 4|\n3- 4- 1-\n");
    TapBooster(column, 4);
    // A standing rocket takes its column: 4 - 3, 4 and 4 + 3.
    EXPECT_EQ(Listed(column.board), (std::set<int>{1, 4, 7}));
    const Flight& half1 = column.rec.flights[0];
    EXPECT_EQ(half1.end.y - half1.start.y, -1000.f);
}

TEST(ChainReaction, ABombSetsOffARocketAndOneBlastTakesOutBoth) {
    // Bomb at 11 with a standing rocket at 12 in its block; the rocket's column adds 2.
    Scene s(WithRow("bm rk|"));
    TapBooster(s, 11);
    // The rocket's column is 2, 7, 12 and 17; the last three already lie in the bomb's block, so
    // only 2 is new.
    std::set<int> expected{5, 6, 7, 10, 11, 12, 15, 16, 17, 2};
    EXPECT_EQ(Listed(s.board), expected);
    EXPECT_EQ(s.rec.FlightCount(FlightKind::RocketHalf), 2);
    EXPECT_EQ(s.rec.FlightCount(FlightKind::BombBlast), 1);
    s.rules.BoostBlast();
    // Both boosters share one list, so a single blast clears all ten cells and its sound is heard
    // once.
    EXPECT_EQ(s.rec.SoundCount("PA_ChainBlastSnd.mp3"), 1);
    for (int c : expected) EXPECT_FALSE(s.Cell(c).visible) << c;
    EXPECT_EQ(s.board.BoosterType, 0);
}

TEST(Fans, AFanNextToAFanSendsThreeARocketOverTwoFansSendsTwo) {
    Scene pair(WithRow("fn fn"));
    TapBooster(pair, 11);
    // Two touching fans send one more than their number.
    EXPECT_EQ(pair.board.PendingFans.size(), 3u);
    EXPECT_EQ(pair.rec.SoundCount("PA_FanFlySnd.mp3"), 0);  // heard only when a single fan waits

    Scene rocket("size 4 2\nfn rk- 1- fn\n2- 3- 4- 1-\n");
    TapBooster(rocket, 5);
    // The top row is 4 to 7 with fans at both ends. The rocket at 5 reaches both, but they do not
    // touch each other, so there is no extra one.
    EXPECT_EQ(rocket.board.PendingFans.size(), 2u);

    Scene single(WithRow("fn 1-"));
    TapBooster(single, 11);
    EXPECT_EQ(single.board.PendingFans.size(), 1u);
    // A fan's own area is a cross, not a block: 11 with 11 - 1, 11 + 1, 11 - 5 and 11 + 5.
    EXPECT_EQ(Listed(single.board), (std::set<int>{6, 10, 11, 12, 16}));
    EXPECT_EQ(single.rec.SoundCount("PA_FanFlySnd.mp3"), 1);
    EXPECT_FLOAT_EQ(single.rec.SoundGain("PA_FanFlySnd.mp3"), 0.5f);
}

// The fan's whole move: tap, blast, drop, count, refill, then CheckLast sends it to a target.
int FanTarget(Scene& s, int fan) {
    TapBooster(s, fan);
    s.RunBoosterTo(Step::GenerateNumber);
    // CheckLast swaps the waiting fan for its target: PendingFans is emptied, the chosen cell goes
    // into MoveList, and another BoostBlast is due to take it out.
    const CheckLastResult r = s.rules.CheckLast();
    EXPECT_EQ(r.outcome, Outcome::FanFlight);
    EXPECT_EQ(r.next.step, Step::BoostBlast);
    EXPECT_FLOAT_EQ(r.next.delay, 1.15f);
    EXPECT_TRUE(s.board.PendingFans.empty());
    // No cell has the number -1, so a caller comparing the result with a cell fails when the list
    // does not hold exactly one.
    if (s.board.MoveList.size() != 1) return -1;
    return s.board.MoveList[0];
}

TEST(FanTargets, AnOpenObstacleGoalComesFirstAnyBoxColour) {
    // The choice must not depend on chance, so it is repeated with several random seeds.
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        Scene s("size 5 2\nfn 1- 2- 3- b3\n2- 3- 4- 1- 4-\n", {{board::kKindBox, 1}, {1, 5}}, 20,
                {0, 1, 2, 3, 4}, 3, seed);
        // The box at 9 wins although colour 1 is also a goal and a chain of that colour still
        // stands at 3.
        EXPECT_EQ(FanTarget(s, 5), 9) << seed;
        s.rules.BoostBlast();
        s.rules.DropChain();
        s.rules.GenerateNumber();
        EXPECT_EQ(s.board.GoalCounts[0], 0) << seed;
    }
}

TEST(FanTargets, WithoutObstacleGoalsOrGrassANeededColourThenAnyChain) {
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        // Refills deal only colour 4, so the one colour-2 chain stays the only one.
        Scene colour("size 5 2\nfn 4- 2- 4- 4-\n4- 4- 4- 4- 4-\n", {{2, 3}}, 20, {4}, 3, seed);
        // Cell 7 lies outside the fan's own cross of 5, 6 and 0, so it is still there when the
        // target is chosen.
        EXPECT_EQ(FanTarget(colour, 5), 7) << seed;

        Scene grass("size 5 2\nfn 4- 2- 4- 4-*\n4- 4- 4- 4- 4-\n", {{2, 3}}, 20, {4}, 3, seed);
        EXPECT_EQ(FanTarget(grass, 5), 9) << seed;  // visible grass goes before colours

        // Colour 0 is neither on the board nor dealt by the refill, and the box is no goal, so no
        // preferred target exists.
        Scene any("size 3 2\nfn 1- b1\n4- 4- 4-\n", {{0, 3}}, 20, {4}, 3, seed);
        const int target = FanTarget(any, 3);
        // Stops before a -1 from FanTarget could be used as a cell number below.
        ASSERT_GE(target, 0);
        EXPECT_TRUE(any.Cell(target).IsChain()) << seed;
    }
}

TEST(FanTargets, GoalsAlreadyMetOfferNoTargets) {
    // The box goal (kind 7) or the colour-2 goal is met; the one open goal wants colour 3, whose
    // single chain (cell 8) is every seed's target. Refills deal only colour 4.
    const struct {
        const char* top;
        int metKind;
    } cases[] = {{"fn 4- b4 3- b4", board::kKindBox}, {"fn 4- 2- 3- 2-", 2}};
    for (const auto& c : cases) {
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            Scene s("size 5 2\n" + std::string(c.top) + "\n4- 4- 4- 4- 4-\n", {{c.metKind, 0}, {3, 1}}, 20,
                    {4}, 3, seed);
            EXPECT_EQ(FanTarget(s, 5), 8) << c.top << " seed " << seed;
        }
    }
}

TEST(FanTargets, MoreFansThanCandidatesEndWithoutRepeats) {
    // Three fans and a single box for the box goal: the first fan takes the box, the others two
    // different chains.
    Scene s("size 4 2\nfn fn 4- b4\n4- 4- 4- 4-\n", {{board::kKindBox, 2}}, 20, {4}, 3, 3);
    TapBooster(s, 4);
    ASSERT_EQ(s.board.PendingFans.size(), 3u);
    s.RunBoosterTo(Step::GenerateNumber);
    ASSERT_EQ(s.rules.CheckLast().outcome, Outcome::FanFlight);
    const std::set<int> targets(s.board.MoveList.begin(), s.board.MoveList.end());
    // The set drops repeats, so equal sizes mean that no two fans chose the same cell.
    EXPECT_EQ(targets.size(), s.board.MoveList.size());
    EXPECT_EQ(s.board.MoveList.front(), 7);  // the box first
    for (std::size_t i = 1; i < s.board.MoveList.size(); ++i)
        EXPECT_TRUE(s.Cell(s.board.MoveList[i]).IsChain());
    EXPECT_EQ(s.rec.FlightCount(FlightKind::FanToTarget), 3);
}

TEST(BoostBlast, ASingleCellPlaysNoBlastSound) {
    Scene s("size 3 1\n0| 1| 2|\n");
    s.board.MoveList = {1};
    s.Cell(1).marked = true;
    s.rules.BoostBlast();
    EXPECT_EQ(s.rec.SoundCount("PA_ChainBlastSnd.mp3"), 0);
    EXPECT_EQ(s.rec.vibrations, 0);
    EXPECT_FALSE(s.Cell(1).visible);
    ASSERT_EQ(s.rec.boosted.size(), 1u);
    EXPECT_GE(std::abs(s.rec.boosted[0].spinStep), 15);
    EXPECT_LE(std::abs(s.rec.boosted[0].spinStep), 20);
}

TEST(BoostBlast, LetterBoxesAndUnhatchedEggsStayInPlay) {
    Scene s("size 3 1\nlb bm e1\n", {{board::kKindLetterBox, 4}, {board::kKindAnyCell, 10}});
    TapBooster(s, 1);
    s.rules.BoostBlast();
    EXPECT_EQ(s.board.GoalCounts[0], 3);
    EXPECT_EQ(board::CellName(s.Cell(2)), "2");
    s.rules.DropChain();
    EXPECT_EQ(s.board.MoveList, (std::vector<int>{1}));
    EXPECT_EQ(board::CellOpacity(s.Cell(0)), 255);
    EXPECT_EQ(board::CellOpacity(s.Cell(2)), 255);
    s.rules.GenerateNumber();
    EXPECT_EQ(s.board.GoalCounts[1], 9);  // only the bomb's own cell was taken out
    EXPECT_EQ(s.Cell(0).tag, board::kKindLetterBox);
    EXPECT_EQ(s.Cell(2).tag, board::kKindEgg);
    EXPECT_TRUE(s.Cell(1).IsChain());
}

}  // namespace
}  // namespace moves::test
