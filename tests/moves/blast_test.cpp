// The path blast: boosters by path length, the fly-off joints, sounds and what stays on the board.
#include "tests/moves/rules_harness.h"

#include "src/board/kind_table.h"

#include "src/play/effect_names.h"

#include <ostream>

namespace moves::test {
namespace {

struct LengthCase {
    const char* row;  // one row; the path is the run of colour 0 from the left
    int pathLength;
    int boosterType;
    int tagAfter;  // of the tapped cell
    float rotationAfter;
};

void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << "length " << c.pathLength << (c.row[1] == '|' ? " standing" : " lying");
}

class BoosterByLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(BoosterByLength, TappedChainBecomesTheBoosterOfItsPathLength) {
    const LengthCase& c = GetParam();
    Scene s(std::string("size 7 1\n") + c.row + "\n");
    s.TapAndRunTo(0, Step::TouchBlast);
    EXPECT_EQ(static_cast<int>(s.board.MoveList.size()), c.pathLength);
    EXPECT_EQ(s.board.BoosterType, c.boosterType);
    EXPECT_EQ(s.Cell(0).tag, c.tagAfter);
    EXPECT_EQ(s.Cell(0).rotation, c.rotationAfter);
    const bool booster = c.boosterType > 0;
    EXPECT_EQ(s.Cell(0).visible, booster);
    EXPECT_EQ(board::CellOpacity(s.Cell(0)), booster ? 255 : 254);
    EXPECT_EQ(s.rec.AnimCount(0, CellAnim::BoosterBirth), booster ? 1 : 0);
    for (int i = 1; i < c.pathLength; ++i) {
        EXPECT_FALSE(s.Cell(i).visible) << i;
        EXPECT_EQ(board::CellOpacity(s.Cell(i)), 254) << i;
    }
    if (c.pathLength < s.board.CellCount()) {
        EXPECT_TRUE(s.Cell(c.pathLength).visible);
    }

    // The refill keeps the booster's cell and turns every other path cell into a new chain.
    s.rules.DropChain();
    s.rules.GenerateNumber();
    EXPECT_EQ(s.Cell(0).tag, c.tagAfter);
    for (int i = booster ? 1 : 0; i < c.pathLength; ++i) {
        EXPECT_TRUE(s.Cell(i).visible) << i;
        EXPECT_EQ(board::CellOpacity(s.Cell(i)), 255) << i;
        EXPECT_TRUE(s.Cell(i).IsChain()) << i;
    }
    EXPECT_TRUE(s.board.MoveList.empty());
}

INSTANTIATE_TEST_SUITE_P(Paths, BoosterByLength,
                         ::testing::Values(LengthCase{"0| 0| 1| 2| 3| 4| 1|", 2, 0, 0, 90.f},
                                           LengthCase{"0| 0| 0| 1| 2| 3| 4|", 3, 0, 0, 90.f},
                                           LengthCase{"0| 0| 0| 0| 1| 2| 3|", 4, 1, 17, 0.f},
                                           LengthCase{"0| 0| 0| 0| 0| 1| 2|", 5, 2, 16,
                                                      90.f},  // a rocket keeps its rotation
                                           LengthCase{"0- 0- 0- 0- 0- 1| 2|", 5, 2, 16, 0.f},
                                           LengthCase{"0| 0| 0| 0| 0| 0| 1|", 6, 3, 15, 0.f},
                                           LengthCase{"0| 0| 0| 0| 0| 0| 0|", 7, 3, 15, 0.f}));

TEST(PathBlast, PlaysTheChainSoundAndVibrationOncePerBlast) {
    Scene s("size 3 1\n0| 0| 1-\n");
    s.TapAndRunTo(0, Step::TouchBlast);
    EXPECT_EQ(s.rec.SoundCount("PA_ChainSnd.mp3"), 1);
    EXPECT_FLOAT_EQ(s.rec.SoundGain("PA_ChainSnd.mp3"), 0.3f);
    EXPECT_EQ(s.rec.vibrations, 1);
    EXPECT_EQ(s.rec.ParticleCount("PA_ChainPar.plist"), 2);
    EXPECT_EQ(s.board.movesLeft, 19);
}

struct JointCase {
    const char* name;
    const char* text;
    int tap;
    std::vector<std::string> textures;
    std::vector<float> rotations;
    std::vector<float> anchors;  // 0.5 where the joint keeps its own anchor
};

void PrintTo(const JointCase& c, std::ostream* os) {
    *os << c.name;
}

class FlyOffJoints : public ::testing::TestWithParam<JointCase> {};

TEST_P(FlyOffJoints, JointPictureRotationAndAnchorFollowTheLinks) {
    const JointCase& c = GetParam();
    Scene s(c.text);
    s.TapAndRunTo(c.tap, Step::TouchBlast);
    ASSERT_EQ(s.rec.flyOffs.size(), 1u);
    const PathFlyOff& fly = s.rec.flyOffs[0];
    ASSERT_EQ(fly.joints.size(), c.textures.size());
    for (std::size_t i = 0; i < fly.joints.size(); ++i) {
        EXPECT_EQ(play::JointPicture(fly.joints[i]), c.textures[i]) << i;
        EXPECT_EQ(fly.joints[i].rotation, c.rotations[i]) << i;
        EXPECT_FLOAT_EQ(fly.joints[i].anchorX, c.anchors[i]) << i;
        EXPECT_EQ(fly.joints[i].customAnchor, c.anchors[i] != 0.5f) << i;
    }
    EXPECT_EQ(fly.copies.size(), c.textures.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FlyOffJoints,
    ::testing::Values(
        // Links lying end to end along a row.
        JointCase{"row",
                  "size 4 1\n2- 2- 2- 1|\n",
                  0,
                  {"PA_Chain22.png", "PA_Chain22.png"},
                  {0.f, 0.f},
                  {0.5f, 0.5f}},
        // Standing links side by side in a row, and lying links stacked in a column.
        JointCase{"sideBySide", "size 3 1\n1| 1| 0-\n", 0, {"PA_Chain41.png"}, {0.f}, {0.5f}},
        JointCase{"stacked", "size 1 3\n3-\n0-\n0-\n", 0, {"PA_Chain40.png"}, {90.f}, {0.5f}},
        // A right angle: lying link 0, standing link above it.
        JointCase{"corner", "size 2 2\n0| 1-\n0- 2|\n", 0, {"PA_Chain30.png"}, {90.f}, {0.42f}},
        // From the lying link on top down to a standing one: the previous link is the higher.
        JointCase{"cornerDown", "size 2 2\n0- 1|\n0| 2-\n", 2, {"PA_Chain30.png"}, {90.f}, {0.58f}},
        // From a standing link to a lying one on its right.
        JointCase{"cornerFlat", "size 3 1\n0| 0- 1|\n", 0, {"PA_Chain30.png"}, {0.f}, {0.58f}}),
    [](const ::testing::TestParamInfo<JointCase>& param) { return std::string(param.param.name); });

TEST(PathBlast, PathGoingOnFromItsFirstChainJoinsThatChain) {
    // Tapping the middle of three standing links: the path is [1, 0, 2]; 0 and 2 lie 148 apart, so
    // the last joint goes between the tapped chain and 2.
    Scene s("size 4 1\n0| 0| 0| 1-\n");
    s.TapAndRunTo(1, Step::TouchBlast);
    ASSERT_EQ(s.board.MoveList, (std::vector<int>{1, 0, 2}));
    const PathFlyOff& fly = s.rec.flyOffs.at(0);
    ASSERT_EQ(fly.joints.size(), 2u);
    const Point a = s.Cell(1).position;
    const Point b = s.Cell(2).position;
    EXPECT_EQ(fly.joints[1].position, (Point{(a.x + b.x) / 2, (a.y + b.y) / 2}));
    EXPECT_EQ(play::JointPicture(fly.joints[1]), "PA_Chain40.png");
}

TEST(PathBlast, WrongTapShakesAndSpendsNoMove) {
    // The only other colour-0 chain is diagonal.
    Scene s("size 2 2\n1- 0-\n0- 2-\n");
    s.cycle.StartLevel(0.f);
    s.clock.RunUntilIdle();
    ASSERT_EQ(s.cycle.Phase(), CyclePhase::Ready);
    EXPECT_EQ(s.cycle.Tap(0), TapResult::WrongChain);
    EXPECT_EQ(s.board.movesLeft, 20);
    EXPECT_EQ(s.rec.SoundCount("wrong_key.mp3"), 1);
    EXPECT_EQ(s.rec.AnimCount(0, CellAnim::Shake), 1);
    EXPECT_FALSE(s.board.IsReady());
    s.clock.Advance(0.2);
    EXPECT_TRUE(s.board.IsReady());
    EXPECT_EQ(s.cycle.Phase(), CyclePhase::Ready);
}

}  // namespace
}  // namespace moves::test
