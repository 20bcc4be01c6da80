// Goal counting and the end of a move: win, out of moves, re-colouring, the automatic blast, links.
#include "tests/moves/rules_harness.h"

#include "src/board/kind_table.h"

#include "src/play/effect_names.h"

#include <ostream>

#include "src/board/kinds.h"

namespace moves::test {
namespace {

// Plays small boards through a move and checks what the goals, the moves left and the recorded
// effects show at its end. Some tests stop the rules after one step and read the counts. Others
// run the cycle on the clock until nothing is left to do and read its phase: won, out of moves or
// ready, with an automatic blast or a re-colouring first where the board calls for one. Each test
// builds its own Scene, which holds the board, rules, cycle, clock and recorder together. The
// helper here is true when no chain touches another of its colour.
bool SensibleTapsEmpty(const board::Board& b) {
    for (int i = 0; i < b.CellCount(); ++i)
        for (int j = i + 1; j < b.CellCount(); ++j)
            if (b.Cells[static_cast<std::size_t>(i)].IsChain() &&
                b.Cells[static_cast<std::size_t>(i)].tag == b.Cells[static_cast<std::size_t>(j)].tag &&
                b.Touching(i, j))
                return false;
    return true;
}

TEST(GoalCounting, ABombPathCountsFiveForItsColourAndSixForAnyCell) {
    Scene s("size 7 1\n1| 1| 1| 1| 1| 1| 2-\n", {{1, 10}, {board::kKindAnyCell, 10}, {board::kKindBomb, 3}});
    s.TapAndRunTo(0, Step::GenerateNumber);
    // Six cells are cleared. Cell 0 becomes the bomb, so colour 1 gets the other five, 10 - 5 = 5.
    // The any-cell goal takes all six, 10 - 6 = 4, and the bomb goal takes one, 3 - 1 = 2.
    EXPECT_EQ(s.board.GoalCounts[0], 5);
    EXPECT_EQ(s.board.GoalCounts[1], 4);
    EXPECT_EQ(s.board.GoalCounts[2], 2);  // the booster's cell counts with its booster kind
    EXPECT_EQ(s.Cell(0).tag, board::kKindBomb);
}

TEST(GoalCounting, ClampsAtZeroWithOneTickAndOneSound) {
    Scene s("size 8 1\n1| 1| 1| 1| 1| 1| 1| 2-\n", {{1, 2}, {board::kKindAnyCell, 3}, {3, 4}});
    s.TapAndRunTo(0, Step::GenerateNumber);
    EXPECT_EQ(s.board.GoalCounts[0], 0);
    EXPECT_EQ(s.board.GoalCounts[1], 0);
    EXPECT_EQ(s.board.GoalCounts[2], 4);
    int met = 0;
    int labels = 0;
    for (const GoalEffect& g : s.rec.goals) {
        met += g.change == GoalChange::Met ? 1 : 0;
        labels += g.change == GoalChange::Label ? 1 : 0;
    }
    // Seven cleared cells are more than either goal needs, yet each goal is met once. The any-cell
    // goal goes from 3 to met without a label in between.
    EXPECT_EQ(met, 2);
    EXPECT_EQ(labels, 1);  // the colour goal showed 1 before it was met
    EXPECT_EQ(s.rec.SoundCount("GoalTickSnd.mp3"), 2);
    // Counting stops for a met goal: another move changes nothing and plays no tick.
    s.rec.Clear();
    // Cell 7 is put on the list by hand as one more cell of the finished colour, so goal 0 would
    // change here if it were still counting.
    s.board.MoveList = {7};
    s.Cell(7).tag = 1;
    s.rules.GenerateNumber();
    EXPECT_EQ(s.board.GoalCounts[0], 0);
    EXPECT_EQ(s.rec.SoundCount("GoalTickSnd.mp3"), 0);
}

TEST(EndOfMove, TheLastMoveMeetingEveryGoalWins) {
    // Cells 0 and 4 are the standing pair, worth exactly the goal of two, and there is one move.
    // The moves and the goal reach zero together, and the win has to take precedence.
    Scene s("size 4 2\n0| 1- 0| 1-\n0| 2- 3- 4-\n", {{0, 2}}, 1, {0, 1, 2, 3, 4}, 4);
    s.cycle.StartLevel(0.f);
    s.clock.RunUntilIdle();
    ASSERT_EQ(s.cycle.Phase(), CyclePhase::Ready);
    ASSERT_EQ(s.cycle.Tap(0), TapResult::PathBlast);
    s.clock.RunUntilIdle();
    EXPECT_EQ(s.cycle.Phase(), CyclePhase::Won);
    EXPECT_EQ(s.board.movesLeft, 0);
    EXPECT_FALSE(s.board.IsReady());
    ASSERT_EQ(s.rec.popups.size(), 1u);
    EXPECT_EQ(s.rec.popups[0].kind, PopupKind::LevelComplete);
    EXPECT_GE(s.rec.popups[0].reward, 5);
    EXPECT_LE(s.rec.popups[0].reward, 10);
    EXPECT_EQ(s.rec.SoundCount("LevelCompSnd.mp3"), 1);
    int screenParticles = 0;
    for (const SeenParticle& p : s.rec.particles) screenParticles += p.layer == Layer::PlayScreen ? 1 : 0;
    EXPECT_EQ(screenParticles, 2);  // the burst and the stars, both on the play screen
}

TEST(EndOfMove, OutOfMovesOpensTheOfferAndTakingItResumes) {
    Scene s("size 4 2\n0| 1- 0| 1-\n0| 2- 3- 4-\n", {{0, 20}}, 1);
    s.cycle.StartLevel(0.f);
    s.clock.RunUntilIdle();
    s.cycle.Tap(0);
    s.clock.RunUntilIdle();
    ASSERT_EQ(s.cycle.Phase(), CyclePhase::OutOfMoves);
    ASSERT_EQ(s.rec.popups.size(), 1u);
    EXPECT_EQ(s.rec.popups[0].kind, PopupKind::AddMoves);
    EXPECT_EQ(s.cycle.Tap(3), TapResult::Refused);
    s.cycle.ResumeWithMoves(3);
    EXPECT_EQ(s.board.movesLeft, 3);
    s.clock.RunUntilIdle();
    EXPECT_EQ(s.cycle.Phase(), CyclePhase::Ready);
    EXPECT_TRUE(s.board.IsReady());
}

TEST(EndOfMove, ABoardWhoseChainsNeverTouchIsNotRecolouredForEver) {
    Scene s("size 3 2\n0- bl 1-\nb2 fn b2\n", {{0, 5}}, 5, {0});
    s.cycle.StartLevel(0.f);
    // The two chains are at cells 3 and 5 with a balloon between them, so no choice of colours
    // could give them a touching partner. A re-colouring that kept trying would keep scheduling
    // work, and the clock would not go idle.
    ASSERT_TRUE(s.clock.RunUntilIdle(100));
    EXPECT_EQ(s.cycle.Phase(), CyclePhase::Ready);
    EXPECT_EQ(s.rec.SoundCount("correct_1.mp3"), 0);
    EXPECT_EQ(s.cycle.Tap(1), TapResult::Booster);  // the fan can still be played
}

TEST(EndOfMove, ResumingOnABoardWithoutAMoveRecoloursItFirst) {
    // Out of moves on a board where no two chains of one colour touch.
    Scene s("size 3 2\n0- 1| 0-\n1- 0| 1-\n", {{0, 30}}, 0, {0, 1});
    s.board.boardBackOpacity = board::kBoardBusy;  // as a level starts
    s.cycle.StartLevel(0.f);
    s.clock.RunUntilIdle();
    ASSERT_EQ(s.cycle.Phase(), CyclePhase::OutOfMoves);
    // Being out of moves is decided before re-colouring, so the stuck board is left as it is until
    // moves are added.
    EXPECT_EQ(s.rec.SoundCount("correct_1.mp3"), 0);
    s.cycle.ResumeWithMoves(3);
    EXPECT_FALSE(s.board.IsReady());
    s.clock.RunUntilIdle();
    EXPECT_GE(s.rec.SoundCount("correct_1.mp3"), 1);
    ASSERT_EQ(s.cycle.Phase(), CyclePhase::Ready);
    EXPECT_FALSE(SensibleTapsEmpty(s.board));
}

struct RewardCase {
    int level;
    int highest;
    bool interstitial;
};

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class LevelCompleteReward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(LevelCompleteReward, DependsOnlyOnTheLevelNumber) {
    const RewardCase& c = GetParam();
    int lowSeen = 100;
    int highSeen = 0;
    // One seed gives one reward. Sixty are tried so that both ends of the range turn up, and the
    // two start values lie outside the ranges tested.
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        Scene s("size 2 1\n0| 1|\n", {{0, 0}}, 5, {0, 1}, c.level, seed);
        ASSERT_EQ(s.rules.CheckLast().outcome, Outcome::Won);
        const PopupEffect& p = s.rec.popups.at(0);
        EXPECT_EQ(p.interstitial, c.interstitial);
        EXPECT_EQ(p.rateUsCheck, c.level == 5);
        lowSeen = std::min(lowSeen, p.reward);
        highSeen = std::max(highSeen, p.reward);
    }
    EXPECT_EQ(lowSeen, 5);
    EXPECT_EQ(highSeen, c.highest);
}

// Levels 8 and 11 show that the two settings are separate: 8 has the interstitial with the lower
// limit of 10, and 11 has the limit of 15 without it.
INSTANTIATE_TEST_SUITE_P(Levels, LevelCompleteReward,
                         ::testing::Values(RewardCase{5, 10, false}, RewardCase{7, 10, false},
                                           RewardCase{8, 10, true}, RewardCase{11, 15, false},
                                           RewardCase{41, 15, true}));

struct AutoCase {
    const char* text;
    int boosterTag;  // of cell 0 after the blast; -1 none
};

void PrintTo(const AutoCase& c, std::ostream* os) {
    *os << "booster " << c.boosterTag;
}

class AutoBlastAtStart : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutoBlastAtStart, AConnectedRunBlastsByItselfWithoutAMove) {
    const AutoCase& c = GetParam();
    Scene s(c.text);
    s.cycle.StartLevel(0.f);
    // Advancing by nothing runs what is due now, the check itself, while the blast waits another
    // 0.1 s.
    s.clock.Advance(0.0);
    EXPECT_EQ(s.cycle.LastOutcome(), Outcome::AutoBlast);
    EXPECT_EQ(s.rec.SoundCount("PA_ChainSnd.mp3"), 0);
    // Stopping here keeps the refill from turning cell 0 into a fresh visible chain before it is
    // read.
    s.clock.Advance(0.1);
    EXPECT_EQ(s.rec.SoundCount("PA_ChainSnd.mp3"), 1);
    if (c.boosterTag >= 0) {
        EXPECT_EQ(s.Cell(0).tag, c.boosterTag);
    } else {
        EXPECT_FALSE(s.Cell(0).visible);
    }
    EXPECT_EQ(s.board.movesLeft, 20);
}

// The runs all start at cell 0. Three links leave nothing, four lying links leave a fan, and five
// standing links in the left column leave a rocket.
INSTANTIATE_TEST_SUITE_P(
    Runs, AutoBlastAtStart,
    ::testing::Values(AutoCase{"size 5 2\n1| 2- 3| 4- 1|\n0- 0- 0- 2| 3-\n", -1},
                      AutoCase{"size 5 2\n1| 2- 3| 4- 1|\n0- 0- 0- 0- 3-\n", board::kKindFan},
                      AutoCase{"size 2 6\n1- 2-\n0| 3-\n0| 4-\n0| 1-\n0| 3-\n0| 1|\n", board::kKindRocket}));

TEST(EndOfMove, AConnectedPairShowsItsJointAndTheBoardIsReady) {
    Scene s("size 3 2\n1| 2- 3|\n0- 0- 4|\n");
    s.cycle.StartLevel(0.f);
    s.clock.RunUntilIdle();
    EXPECT_EQ(s.cycle.LastOutcome(), Outcome::Ready);
    ASSERT_EQ(s.rec.joints.size(), 1u);
    EXPECT_EQ(play::JointPicture(s.rec.joints[0]), "PA_Chain20.png");
    EXPECT_EQ(s.rec.joints[0].position.x, (s.Cell(0).position.x + s.Cell(1).position.x) / 2);
    EXPECT_EQ(board::CellName(s.Cell(0)), "C");
    EXPECT_EQ(board::CellName(s.Cell(1)), "C");
    EXPECT_TRUE(s.board.IsReady());
    EXPECT_TRUE(s.board.MoveList.empty());
    EXPECT_EQ(s.rules.JointsShown(), 1);
}

TEST(EndOfMove, ABoardWithoutAMoveIsRecolouredUntilOneExists) {
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        Scene s("size 4 3\n0- 1| bl 1-\n1| b3 1- 0|\n0- 1- 0| jg\n", {{0, 50}}, 20, {0, 1}, 3, seed);
        s.cycle.StartLevel(0.f);
        s.clock.Advance(0.0);
        ASSERT_EQ(s.cycle.LastOutcome(), Outcome::Recolour);
        EXPECT_EQ(s.rec.SoundCount("correct_1.mp3"), 1);
        int recoloured = 0;
        for (const CellAnimation& a : s.rec.cells) recoloured += a.anim == CellAnim::Recolour ? 1 : 0;
        // Twelve cells less the jug, the box and the balloon leave nine chains.
        EXPECT_EQ(recoloured, 9);
        EXPECT_EQ(s.Cell(3).tag, board::kKindJug);  // obstacles keep their kind
        EXPECT_EQ(s.Cell(5).tag, board::kKindBox);
        EXPECT_EQ(s.Cell(10).tag, board::kKindBalloon);
        ASSERT_TRUE(s.clock.RunUntilIdle());
        EXPECT_EQ(s.cycle.Phase(), CyclePhase::Ready);
        // One check asks for the new colours, and at least one more has to find the move.
        EXPECT_GE(s.cycle.CheckLastRuns(), 2);
        for (const board::Cell& cell : s.board.Cells) {
            if (cell.IsChain()) {
                EXPECT_TRUE(cell.tag == 0 || cell.tag == 1);
            }
        }
    }
}

}  // namespace
}  // namespace moves::test
