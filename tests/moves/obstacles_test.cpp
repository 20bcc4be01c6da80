// Obstacle hits by a path and by a booster; grass and letters counted as they are collected;
// the once-per-move sounds.
#include "tests/moves/rules_harness.h"

#include "src/board/kind_table.h"

#include <ostream>

#include "src/board/kinds.h"
#include "src/moves/hint_tool.h"
#include "src/moves/hits.h"

namespace moves::test {
namespace {

struct BoxCase {
    const char* box;
    int pathColour;
    bool breaks;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.box << " by colour " << c.pathColour;
}

class BoxByColour : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxByColour, BreaksOnlyUnderItsColourOrAnyColour) {
    const BoxCase& c = GetParam();
    const std::string colour = std::to_string(c.pathColour);
    // The box (cell 3) stands above the first path chain.
    Scene s("size 3 2\n" + std::string(c.box) + " 4- 4|\n" + colour + "| " + colour + "| 3-\n");
    s.TapAndRunTo(0, Step::TouchBlast);
    const bool listed =
        std::find(s.board.MoveList.begin(), s.board.MoveList.end(), 3) != s.board.MoveList.end();
    EXPECT_EQ(listed, c.breaks);
    EXPECT_EQ(s.Cell(3).HasRemovalMark(), c.breaks);
    EXPECT_EQ(s.Cell(3).visible, !c.breaks);
    EXPECT_EQ(s.rec.SoundCount("PA_BoxBreakSnd.mp3"), c.breaks ? 1 : 0);
    if (c.breaks) {
        ASSERT_EQ(s.rec.ParticleCount("PA_BreakPar.plist"), 2);
        const std::string n(1, c.box[1]);
        EXPECT_EQ(s.rec.particles[0].texture + s.rec.particles[1].texture,
                  "PA_Box" + n + "Piece1.png" + "PA_Box" + n + "Piece2.png");
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxByColour,
                         ::testing::Values(BoxCase{"b2", 1, false}, BoxCase{"b2", 2, true},
                                           BoxCase{"b5", 3, true}, BoxCase{"b5", 0, true}));

struct ReachCase {
    const char* top;  // the row above a two-chain path of colour 2 at cells 0 and 1
    int box;
    bool breaks;
};

void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.top;
}

class PathReach : public ::testing::TestWithParam<ReachCase> {};

// A path hits the cells beside its chains, never the ones only touching a corner.
TEST_P(PathReach, HitsSideNeighboursNotDiagonalOnes) {
    const ReachCase& c = GetParam();
    Scene s("size 3 2\n" + std::string(c.top) + "\n2| 2| 3-\n");
    s.TapAndRunTo(0, Step::TouchBlast);
    EXPECT_EQ(s.Cell(c.box).HasRemovalMark(), c.breaks);
    EXPECT_EQ(s.Cell(c.box).visible, !c.breaks);
    EXPECT_EQ(s.rec.SoundCount("PA_BoxBreakSnd.mp3"), c.breaks ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Places, PathReach,
                         ::testing::Values(ReachCase{"b5 4- 4|", 3, true}, ReachCase{"4- b5 4|", 4, true},
                                           ReachCase{"4- 4| b5", 5, false}));

struct EggCase {
    const char* egg;
    int stageAfter;  // 0: the bird flew out
};

void PrintTo(const EggCase& c, std::ostream* os) {
    *os << c.egg;
}

class EggHit : public ::testing::TestWithParam<EggCase> {};

// The egg (cell 4) is touched by three chains of the path around it, yet advances one stage.
TEST_P(EggHit, AdvancesOneStagePerBlastAndFreesTheBirdAtTheThird) {
    const EggCase& c = GetParam();
    Scene s("size 3 3\n0| 0| 0|\n0| " + std::string(c.egg) + " 0|\n1- 2- 3-\n", {{board::kKindEgg, 1}});
    s.TapAndRunTo(3, Step::TouchBlast);
    ASSERT_EQ(s.board.MoveList.size() >= 5u, true);
    if (c.stageAfter > 0) {
        EXPECT_EQ(board::CellName(s.Cell(4)), std::to_string(c.stageAfter));
        EXPECT_TRUE(s.Cell(4).visible);
        EXPECT_EQ(s.rec.SoundCount("PA_EggCrackSnd.mp3"), 1);
        EXPECT_EQ(s.rec.AnimCount(4, CellAnim::EggCrack), 1);
        EXPECT_EQ(s.rec.FlightCount(FlightKind::Bird), 0);
    } else {
        EXPECT_FALSE(s.Cell(4).visible);
        EXPECT_EQ(s.rec.SoundCount("PA_BirdFlySnd.mp3"), 1);
        ASSERT_EQ(s.rec.FlightCount(FlightKind::Bird), 1);
        EXPECT_EQ(s.rec.flights.back().goal, 0);
    }
    // The bird goal drops only when the bird is out.
    s.rules.DropChain();
    s.rules.GenerateNumber();
    EXPECT_EQ(s.board.GoalCounts[0], c.stageAfter > 0 ? 1 : 0);
    // A cracked egg stays in play; a hatched one is refilled as a chain.
    EXPECT_EQ(s.Cell(4).tag == board::kKindEgg, c.stageAfter > 0);
    EXPECT_TRUE(s.Cell(4).visible);
}

INSTANTIATE_TEST_SUITE_P(Stages, EggHit,
                         ::testing::Values(EggCase{"e1", 2}, EggCase{"e2", 3}, EggCase{"e3", 0}));

TEST(Collection, GrassAndLettersCountWhenCollectedAndFlyToTheirGoals) {
    // Path of three on two grass patches; a letter box above the middle chain.
    Scene s("size 3 2\n2- lb 3|\n0|* 0|* 0|\n", {{board::kKindGrass, 5}, {board::kKindLetterBox, 2}});
    s.TapAndRunTo(0, Step::TouchBlast);
    EXPECT_EQ(s.board.GoalCounts[0], 3);
    EXPECT_EQ(s.board.GoalCounts[1], 1);
    EXPECT_EQ(s.rec.FlightCount(FlightKind::Grass), 2);
    EXPECT_EQ(s.rec.FlightCount(FlightKind::Letter), 1);
    EXPECT_EQ(s.rec.SoundCount("PA_GrassSnd.mp3"), 1);
    EXPECT_FLOAT_EQ(s.rec.SoundGain("PA_GrassSnd.mp3"), 0.5f);
    EXPECT_EQ(s.rec.SoundCount("PA_FastWhooshSnd.mp3"), 1);
    EXPECT_EQ(s.rec.AnimCount(4, CellAnim::LetterBounce), 1);
    EXPECT_FALSE(s.board.Grass[0].visible);
    EXPECT_FALSE(s.board.Grass[1].visible);
    // The labels change when the flights arrive, with the count as it then stands.
    int arrivals = 0;
    for (const GoalEffect& g : s.rec.goals) {
        ASSERT_EQ(g.change, GoalChange::IconArrival);
        EXPECT_FLOAT_EQ(g.delay, 0.8f);
        EXPECT_EQ(g.count, g.goal == 0 ? 3 : 1);
        ++arrivals;
    }
    EXPECT_EQ(arrivals, 3);
    // Nothing more is counted for them when the move's cells are counted.
    s.rules.DropChain();
    s.rules.GenerateNumber();
    EXPECT_EQ(s.board.GoalCounts[0], 3);
    EXPECT_EQ(s.board.GoalCounts[1], 1);
    EXPECT_EQ(board::CellOpacity(s.Cell(4)), 255);
    // CheckLast drops the collected grass.
    s.rules.CheckLast();
    EXPECT_EQ(s.board.Grass.size(), 0u);
}

// The level check counts no grass under a letter box towards a grass goal: not a path beside
// it, a booster over it or the hammer on it collects that grass (the box bounces and stays).
TEST(Collection, GrassUnderALetterBoxStaysThroughPathsBoostersAndTheHammer) {
    struct Case {
        const char* what;
        const char* board;  // the letter box is cell 4, over grass; grass under chain 0 too
        int tap;            // -1: the hammer on the letter box
        bool booster;
        bool chainGrassGoes;  // the grass under chain 0
    };
    const Case cases[] = {
        {"a path beside it", "size 3 2\n2- lb* 3|\n0|* 0| 0|\n", 0, false, true},
        {"a bomb over it", "size 3 2\nbm lb* 1-\n3-* 4- 1-\n", 3, true, true},
        {"the hammer on it", "size 3 2\n2- lb* 3|\n0|* 0| 0|\n", -1, true, false},
    };
    for (const Case& c : cases) {
        Scene s(c.board, {{board::kKindGrass, 2}, {board::kKindLetterBox, 5}});
        if (c.tap < 0) {
            ASSERT_TRUE(HammerCanTake(s.board, 4));
            UseHammer(s.board, 4);
            s.rules.BoostBlast();
        } else if (c.booster) {
            Next next;
            ASSERT_EQ(s.rules.Tap(c.tap, next), TapResult::Booster) << c.what;
            s.rules.BoostBlast();
        } else {
            s.TapAndRunTo(c.tap, Step::TouchBlast);
        }
        EXPECT_EQ(s.board.GoalCounts[1], 4) << c.what;  // the letter box was hit, and stands
        EXPECT_EQ(s.Cell(4).tag, board::kKindLetterBox) << c.what;
        EXPECT_TRUE(s.Cell(4).visible) << c.what;
        ASSERT_EQ(s.board.Grass.size(), 2u) << c.what;
        for (const board::GrassPatch& g : s.board.Grass) {
            const bool underLetterBox = g.position == s.Cell(4).position;
            EXPECT_EQ(g.visible, underLetterBox || !c.chainGrassGoes) << c.what;
        }
        EXPECT_EQ(s.board.GoalCounts[0], c.chainGrassGoes ? 1 : 2) << c.what;
    }
}

TEST(Collection, MetOrMissingGoalsTakeNothingAndSendNothing) {
    Scene s("size 3 2\n2- lb 3|\n0|* 0|* 0|\n", {{board::kKindGrass, 0}});
    s.TapAndRunTo(0, Step::TouchBlast);
    EXPECT_EQ(s.board.GoalCounts[0], 0);
    EXPECT_EQ(s.rec.FlightCount(FlightKind::Grass), 0);
    EXPECT_EQ(s.rec.FlightCount(FlightKind::Letter), 0);
    EXPECT_EQ(s.rec.SoundCount("PA_GrassSnd.mp3"), 0);
    EXPECT_EQ(s.rec.ParticleCount("PA_GrassPar.plist"), 0);
    EXPECT_FALSE(s.board.Grass[0].visible);                    // still collected
    EXPECT_EQ(s.rec.AnimCount(4, CellAnim::LetterBounce), 1);  // still bounces
}

TEST(OnceSounds, PlayOncePerMoveAndAgainAfterTheCount) {
    Scene s("size 4 2\nbl 0| 0| bl\n1- 2- 3- 4-\n");
    s.TapAndRunTo(5, Step::TouchBlast);
    EXPECT_FALSE(s.Cell(4).visible);
    EXPECT_FALSE(s.Cell(7).visible);
    EXPECT_EQ(s.rec.SoundCount("PA_BallonPopSnd.mp3"), 1);
    EXPECT_FLOAT_EQ(s.rec.SoundGain("PA_BallonPopSnd.mp3"), 0.5f);
    EXPECT_EQ(s.rec.ParticleCount("PA_BreakPar.plist"), 4);
    s.rules.Play_Particle(board::kKindBalloon, {0, 0});
    EXPECT_EQ(s.rec.SoundCount("PA_BallonPopSnd.mp3"), 1);
    s.rules.DropChain();
    s.rules.GenerateNumber();  // the count clears the flags
    s.rules.Play_Particle(board::kKindBalloon, {0, 0});
    s.rules.Play_Particle(board::kKindJug, {0, 0});
    s.rules.Play_Particle(board::kKindJug, {0, 0});
    EXPECT_EQ(s.rec.SoundCount("PA_BallonPopSnd.mp3"), 2);
    EXPECT_EQ(s.rec.SoundCount("JugBreakSnd.mp3"), 1);
}

TEST(OnceSounds, EveryFreedBirdPlaysItsSound) {
    Scene s("size 4 2\ne3 0| 0| e3\n1- 2- 3- 4-\n", {{board::kKindEgg, 5}});
    s.TapAndRunTo(5, Step::TouchBlast);
    EXPECT_EQ(s.rec.SoundCount("PA_BirdFlySnd.mp3"), 2);
    EXPECT_EQ(s.rec.FlightCount(FlightKind::Bird), 2);
    s.rules.DropChain();
    s.rules.GenerateNumber();
    EXPECT_EQ(s.board.GoalCounts[0], 3);
}

// The one reading of the hit rules that the move rules act on and the bot values moves by. The
// state counts from the kind's first: a box's colour, an egg's stage less one.
TEST(HitOn, EachKindFromAPathAndFromABooster) {
    const struct {
        int tag;
        int state;
        int pathColour;
        HitResult byPath, byBooster;
    } cases[] = {
        {board::kKindBox, 2, 2, HitResult::Breaks, HitResult::Breaks},
        {board::kKindBox, 2, 1, HitResult::None, HitResult::Breaks},
        {board::kKindBox, 5, 3, HitResult::Breaks, HitResult::Breaks},
        {board::kKindBox, 0, 0, HitResult::Breaks, HitResult::Breaks},
        {board::kKindBox, 0, 4, HitResult::None, HitResult::Breaks},
        {board::kKindBalloon, 0, 1, HitResult::Breaks, HitResult::Breaks},
        {board::kKindJug, 0, 4, HitResult::Breaks, HitResult::Breaks},
        {board::kKindLetterBox, 0, 0, HitResult::Bounces, HitResult::Bounces},
        {board::kKindEgg, 0, 0, HitResult::NextState, HitResult::NextState},
        {board::kKindEgg, 1, 0, HitResult::NextState, HitResult::NextState},
        {board::kKindEgg, 2, 0, HitResult::LastState, HitResult::LastState},
        {2, 0, 2, HitResult::None, HitResult::None},
        {board::kKindFan, 0, 0, HitResult::None, HitResult::None},
        {board::kKindBomb, 0, 0, HitResult::None, HitResult::None},
    };
    for (const auto& c : cases) {
        board::Cell cell;
        cell.tag = c.tag;
        cell.state = c.state;
        EXPECT_EQ(HitOn(cell, HitFrom::Path, c.pathColour), c.byPath) << c.tag << " state " << c.state;
        EXPECT_EQ(HitOn(cell, HitFrom::Booster, -1), c.byBooster) << c.tag << " state " << c.state;
    }
}

// What a cell's sprite is named and how opaque it is, from the typed state: the values the game
// draws and that replays hash.
TEST(CellName, FromTheTypedState) {
    const struct {
        int tag;
        int state;
        bool joined;
        bool marked;
        const char* name;
        int opacity;
    } cases[] = {
        {board::kKindBox, 0, false, false, "0", 255},
        {board::kKindBox, 5, false, true, "5", 254},
        {board::kKindEgg, 0, false, false, "1", 255},
        {board::kKindEgg, 2, false, false, "3", 255},
        {board::kKindBalloon, 0, false, true, "", 254},
        {board::kKindLetterBox, 0, false, false, "", 255},
        {3, 0, false, false, "", 255},
        {3, 0, true, true, "C", 254},
        {board::kKindRocket, 0, true, false, "C", 255},
        {board::kKindFan, 0, false, false, "", 255},
    };
    for (const auto& c : cases) {
        board::Cell cell;
        cell.tag = c.tag;
        cell.state = c.state;
        cell.joined = c.joined;
        cell.marked = c.marked;
        EXPECT_EQ(board::CellName(cell), c.name) << c.tag << " state " << c.state;
        EXPECT_EQ(board::CellOpacity(cell), c.opacity) << c.tag;
    }
}

}  // namespace
}  // namespace moves::test
