// The drop over fixed obstacles and holes, and the refill.
#include "tests/moves/rules_harness.h"

#include "src/board/kind_table.h"

#include <ostream>

#include "src/board/kinds.h"
#include "src/moves/invariants.h"

#include <fstream>
#include <sstream>

namespace moves::test {
namespace {

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(LINKLOOP_TEST_FIXTURES) + "/moves/" + name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in.good() || in.eof()) << name;
    return text.str();
}

struct FallCase {
    const char* fixture;
    int faller;  // the chain on top of the test column
};

void PrintTo(const FallCase& c, std::ostream* os) {
    *os << c.fixture;
}

class FallOverFixed : public ::testing::TestWithParam<FallCase> {};

// Column 0 holds a removed chain at the bottom, fixed obstacles (boxes, letter boxes) above it and
// a chain on top: the chain jumps them all and lands on the bottom slot; nothing fixed moves.
TEST_P(FallOverFixed, ChainLandsBelowTheStack) {
    const FallCase& c = GetParam();
    Scene s(Fixture(c.fixture));
    const Point bottom = s.Cell(0).position;
    std::vector<Point> fixedBefore;
    for (const board::Cell& cell : s.board.Cells)
        if (cell.tag == board::kKindBox || cell.tag == board::kKindLetterBox)
            fixedBefore.push_back(cell.position);
    s.TapAndRunTo(0, Step::TouchBlast);
    const Next next = s.rules.DropChain();
    EXPECT_EQ(next.step, Step::GenerateNumber);
    EXPECT_FLOAT_EQ(next.delay, 0.7f);
    EXPECT_EQ(s.board.HomePositions[static_cast<std::size_t>(c.faller)], bottom);
    EXPECT_EQ(s.Cell(c.faller).position, bottom);
    EXPECT_EQ(s.rec.AnimCount(c.faller, CellAnim::DropTo), 1);
    std::vector<Point> fixedAfter;
    for (const board::Cell& cell : s.board.Cells)
        if (cell.tag == board::kKindBox || cell.tag == board::kKindLetterBox)
            fixedAfter.push_back(cell.position);
    EXPECT_EQ(fixedAfter, fixedBefore);
    // After the refill every slot holds exactly one cell, at rest and unmarked.
    s.rules.GenerateNumber();
    EXPECT_EQ(CheckEndOfMove(s.rules, s.board.CellCount()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Stacks, FallOverFixed,
                         ::testing::Values(FallCase{"drop_one_box.txt", 4}, FallCase{"drop_two_boxes.txt", 6},
                                           FallCase{"drop_four_fixed.txt", 10},
                                           FallCase{"drop_five_fixed.txt", 12},
                                           FallCase{"drop_over_hole.txt", 3}));

// The wait before the count is for falls: nothing stands above the gap but fixed cells. Boxes
// above it keep the move from waiting; letter boxes, which never fall either, still make it wait.
TEST(Drop, FixedCellsAboveTheGapAndTheWaitForFalls) {
    const struct {
        const char* above;
        float wait;
    } cases[] = {{"b1 b1", 0.4f}, {"lb lb", 0.7f}, {"4- 3-", 0.7f}};
    for (const auto& c : cases) {
        Scene s(std::string("size 3 2\n") + c.above + " 2-\n0| 0| 1-\n");
        s.TapAndRunTo(0, Step::TouchBlast);
        ASSERT_EQ(s.board.MoveList, (std::vector<int>{0, 1})) << c.above;
        EXPECT_FLOAT_EQ(s.rules.DropChain().delay, c.wait) << c.above;
    }
}

TEST(Drop, ThreeRemovedCellsBelowMakeOneFallOfThreeRows) {
    // Column 0: three standing links of colour 0, then a chain of colour 1 on top (cell 9).
    Scene s("size 3 4\n1- 2- 3-\n0| 4- 2-\n0| 3- 4-\n0| 2- 1-\n");
    const Point bottom = s.Cell(0).position;
    s.TapAndRunTo(0, Step::TouchBlast);
    ASSERT_EQ(s.board.MoveList.size(), 3u);
    s.rules.DropChain();
    EXPECT_EQ(s.Cell(9).position, bottom);
    EXPECT_EQ(s.rec.AnimCount(9, CellAnim::DropTo), 1);
}

TEST(Drop, RemovingOnlyTheTopRowDropsNothingAndCountsSooner) {
    Scene s("size 3 2\n0| 0| 1-\n2- 3- 4-\n", {}, 20, {3});
    s.TapAndRunTo(3, Step::TouchBlast);
    const Next drop = s.rules.DropChain();
    EXPECT_FLOAT_EQ(drop.delay, 0.4f);
    const Next refill = s.rules.GenerateNumber();
    EXPECT_EQ(refill.step, Step::CheckLast);
    EXPECT_FLOAT_EQ(refill.delay, 0.35f);
    // New chains take the level's colours and land in the empty slots in slot order, from one row
    // above the top.
    std::vector<int> refilled;
    for (const CellAnimation& a : s.rec.cells)
        if (a.anim == CellAnim::RefillFromAbove) {
            refilled.push_back(a.cell);
            EXPECT_EQ(a.kind, 3);
            EXPECT_EQ(a.from.y, s.board.Slots.back().y + 74.f);
            EXPECT_EQ(a.from.x, a.to.x);
        }
    EXPECT_EQ(refilled, (std::vector<int>{3, 4}));
    EXPECT_EQ(s.Cell(3).position, s.board.Slots[3]);
    EXPECT_EQ(s.Cell(4).position, s.board.Slots[4]);
    EXPECT_EQ(s.Cell(3).tag, 3);
}

TEST(Drop, BrokenObstaclesAreRecycledAsChains) {
    Scene s("size 3 2\nbl jg 1-\n0| 0| 2-\n", {{board::kKindBalloon, 3}, {board::kKindJug, 1}});
    s.TapAndRunTo(0, Step::GenerateNumber);
    EXPECT_EQ(s.board.GoalCounts[0], 2);
    EXPECT_EQ(s.board.GoalCounts[1], 0);
    for (int i = 0; i < s.board.CellCount(); ++i) {
        EXPECT_TRUE(s.Cell(i).visible) << i;
        EXPECT_EQ(board::CellOpacity(s.Cell(i)), 255) << i;
    }
    EXPECT_TRUE(s.Cell(3).IsChain());
    EXPECT_TRUE(s.Cell(4).IsChain());
}

}  // namespace
}  // namespace moves::test
