// Rule edges that a one-line slip would break without any other test noticing: each case is a
// small board played through the steps that show the rule, with the board it must end on.
#include "tests/moves/rules_harness.h"

#include "src/board/kinds.h"

#include <functional>
#include <ostream>

namespace moves::test {
namespace {

void TapBooster(Scene& s, int cell) {
    Next next;
    ASSERT_EQ(s.rules.Tap(cell, next), TapResult::Booster);
}

struct EdgeCase {
    const char* name;
    const char* board;
    std::vector<GoalSpec> goals;
    std::function<void(Scene&)> playAndCheck;
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

// Rows top first; cell indices count from the bottom row up.
const EdgeCase kEdges[] = {
    {"aLetterBoxGivesOneLetterPerBlast",
     // The path 2-3-1 passes the letter box (cell 0) twice: above it and beside it.
     "size 2 2\n0- 0|\nlb 0|\n",
     {{board::kKindLetterBox, 5}},
     [](Scene& s) {
         s.TapAndRunTo(2, Step::TouchBlast);
         ASSERT_EQ(s.board.MoveList, (std::vector<int>{2, 3, 1}));
         EXPECT_EQ(s.board.GoalCounts[0], 4);
         EXPECT_EQ(s.rec.FlightCount(FlightKind::Letter), 1);
         EXPECT_EQ(s.rec.AnimCount(0, CellAnim::LetterBounce), 1);
     }},
    {"aMetLetterGoalTakesNoMoreLetters",
     "size 2 2\n0- 0|\nlb 0|\n",
     {{board::kKindLetterBox, 0}, {1, 4}},
     [](Scene& s) {
         s.TapAndRunTo(2, Step::TouchBlast);
         EXPECT_EQ(s.board.GoalCounts[0], 0);
         EXPECT_EQ(s.rec.FlightCount(FlightKind::Letter), 0);
         EXPECT_EQ(s.rec.AnimCount(0, CellAnim::LetterBounce), 1);  // it still bounces
     }},
    {"aBoosterBlastCollectsTheGrassUnderItsArea",
     // Grass under the bomb itself (cell 3) and under a chain of its block (cell 4).
     "size 3 2\nbm* 1-* 2-\n3- 4- 1-\n",
     {{board::kKindGrass, 5}},
     [](Scene& s) {
         TapBooster(s, 3);
         s.rules.BoostBlast();
         for (const board::GrassPatch& g : s.board.Grass) EXPECT_FALSE(g.visible);
         EXPECT_EQ(s.board.GoalCounts[0], 3);
         EXPECT_EQ(s.rec.FlightCount(FlightKind::Grass), 2);
     }},
    {"reColouringLeavesBoostersAndRotationsAlone",
     // No two chains of one colour touch, but chains touch: the board is re-coloured.
     "size 3 2\n0- 1| fn\n2| 3- rk|\n",
     {{0, 9}},
     [](Scene& s) {
         ASSERT_EQ(s.rules.CheckLast().outcome, Outcome::Recolour);
         EXPECT_EQ(s.Cell(5).tag, board::kKindFan);
         EXPECT_EQ(s.Cell(5).rotation, 0.f);
         EXPECT_EQ(s.Cell(2).tag, board::kKindRocket);
         EXPECT_EQ(s.Cell(2).rotation, 90.f);
         EXPECT_EQ(s.Cell(0).rotation, 90.f);
         EXPECT_EQ(s.Cell(1).rotation, 0.f);
         EXPECT_EQ(s.Cell(3).rotation, 0.f);
         EXPECT_EQ(s.Cell(4).rotation, 90.f);
     }},
    {"waitingFansFlyBeforeTheWinTest",
     // The fan's own area (cells 1, 3, 4, 5) meets the colour-4 goal; it still flies first.
     "size 3 2\n1- fn 2-\n3- 4- 1-\n",
     {{4, 1}},
     [](Scene& s) {
         TapBooster(s, 4);
         s.RunBoosterTo(Step::GenerateNumber);
         ASSERT_EQ(s.board.GoalCounts[0], 0);
         const CheckLastResult first = s.rules.CheckLast();
         EXPECT_EQ(first.outcome, Outcome::FanFlight);
         EXPECT_TRUE(s.rec.popups.empty());
         EXPECT_EQ(s.rec.FlightCount(FlightKind::FanToTarget), 1);
         s.RunBoosterTo(Step::GenerateNumber);
         EXPECT_EQ(s.rules.CheckLast().outcome, Outcome::Won);
     }},
    {"aRocketTakesTheBoardsFullRow",
     "size 8 1\nrk- 1- 2- 3- 4- 1- 2- 3-\n",
     {},
     [](Scene& s) {
         TapBooster(s, 0);
         EXPECT_EQ(s.board.MoveList, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
     }},
    {"aRocketTakesTheBoardsFullColumn",
     "size 1 9\n1-\n2-\n3-\n4-\n1-\n2-\n3-\n4-\nrk|\n",
     {},
     [](Scene& s) {
         TapBooster(s, 0);
         EXPECT_EQ(s.board.MoveList, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
     }},
};

class RuleEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(RuleEdge, EndsOnTheBoardTheRuleGives) {
    const EdgeCase& c = GetParam();
    Scene s(c.board, c.goals);
    c.playAndCheck(s);
}

INSTANTIATE_TEST_SUITE_P(Edges, RuleEdge, ::testing::ValuesIn(kEdges),
                         [](const ::testing::TestParamInfo<EdgeCase>& edge) { return edge.param.name; });

}  // namespace
}  // namespace moves::test

namespace moves::test {
namespace {

// Checked builds (debug, sanitizers) stop at a broken invariant; release builds compile the checks
// out and play on.
TEST(RulesInvariants, ABrokenOneStopsACheckedBuild) {
#if defined(LINKLOOP_CHECKS)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Scene s("size 2 1\n0| 1|\n", {{0, 3}});
    EXPECT_DEATH(s.board.At(2), "rules invariant broken");
    EXPECT_DEATH(s.board.GoalCountOf(1), "rules invariant broken");
    s.board.GoalCounts[0] = -1;
    EXPECT_DEATH(s.rules.CheckLast(), "rules invariant broken: count >= 0");
    s.board.GoalCounts[0] = 3;
    EXPECT_DEATH(s.rules.ResumeWithMoves(-1), "rules invariant broken: moves >= 0");
    s.Cell(1).tag = board::kKindGrass;  // grass lies under cells, never on a slot
    EXPECT_DEATH(s.rules.CheckLast(), "IsCellKind");
#else
    GTEST_SKIP() << "the invariants are compiled out of this build";
#endif
}

}  // namespace
}  // namespace moves::test
