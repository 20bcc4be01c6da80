// The hint tools on the board: which cells the hammer may take and what the bomb marks.
#include "tests/moves/rules_harness.h"

#include "src/moves/hint_tool.h"

#include <set>

namespace moves::test {
namespace {

// Rows top first; cells count from the bottom row:
//   10 11 12 13 14
//    5  6  7  8  9
//    0  1  2  3  4
constexpr const char* kTools =
    "size 5 3\n"
    "1- e2 rk| bl 4-\n"
    "fn 2- 3| jg 1-\n"
    "0- b3 lb bm 2-\n";

TEST(Hammer, TakesChainsAndObstaclesButNotEggsOrBoosters) {
    const board::Board b = ParseOrFail(kTools);
    const struct {
        int cell;
        bool takes;
    } cases[] = {{0, true},   {1, true},  {2, true},  {6, true},   {8, true},   {13, true},
                 {11, false}, {3, false}, {5, false}, {12, false}, {-1, false}, {15, false}};
    for (const auto& c : cases) EXPECT_EQ(HammerCanTake(b, c.cell), c.takes) << "cell " << c.cell;
}

TEST(BombTool, MarksTheThreeByThreeBlockAndLeavesItsBoosters) {
    board::Board b = ParseOrFail(kTools);
    ASSERT_TRUE(BombCanGoOn(b, 7));
    UseBomb(b, 7);
    // Around cell 7: the rocket at 12 and the bomb at 3 stay; the egg, balloon, jug, box and
    // letter box are marked with the chains.
    const std::set<int> marked(b.MoveList.begin(), b.MoveList.end());
    EXPECT_EQ(marked, (std::set<int>{1, 2, 6, 7, 8, 11, 13}));
    EXPECT_EQ(marked.size(), b.MoveList.size());
    for (int i = 0; i < b.CellCount(); ++i)
        EXPECT_EQ(b.Cells[static_cast<std::size_t>(i)].HasRemovalMark(), marked.count(i) == 1) << i;
    EXPECT_EQ(b.boardBackOpacity, board::kBoardBusy);
}

TEST(BombTool, GoesOnlyOnAChain) {
    const board::Board b = ParseOrFail(kTools);
    const struct {
        int cell;
        bool goes;
    } cases[] = {{0, true}, {7, true}, {1, false}, {3, false}, {11, false}, {-1, false}, {15, false}};
    for (const auto& c : cases) EXPECT_EQ(BombCanGoOn(b, c.cell), c.goes) << "cell " << c.cell;
}

}  // namespace
}  // namespace moves::test
