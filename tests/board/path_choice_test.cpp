#include "src/board/path_choice.h"
#include "src/board/random.h"

#include "src/board/path_search_testing.h"

#include "tests/board/board_fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace board {
namespace {

using testing::BoardFrom;

TEST(TapChoice, AChainWithOnlyADiagonalPartnerIsAWrongTap) {
    const Board board = BoardFrom("size 2 2\n1- 0-\n0- 1-\n");
    const TapChoice choice = ChooseTapPath(board, 0);
    EXPECT_TRUE(choice.wrong);
    EXPECT_TRUE(choice.moveList.empty());
}

TEST(TapChoice, OneNeighbourGivesItsPath) {
    const Board board = BoardFrom("size 4 1\n2- 2| 2- 0-\n");
    const TapChoice choice = ChooseTapPath(board, 0);
    EXPECT_FALSE(choice.wrong);
    EXPECT_EQ(choice.moveList, (std::vector<int>{0, 1, 2}));
}

TEST(TapChoice, TwoNeighboursJoinBothPathsWithoutRepeats) {
    // Tap the middle of a row: left path then right path.
    const Board board = BoardFrom("size 5 1\n3- 3- 3- 3- 1-\n");
    const TapChoice choice = ChooseTapPath(board, 1);
    ASSERT_EQ(choice.candidates.size(), 2u);
    EXPECT_EQ(choice.candidates[0], (Path{1, 0}));
    EXPECT_EQ(choice.candidates[1], (Path{1, 2, 3}));
    EXPECT_EQ(choice.moveList, (std::vector<int>{1, 0, 2, 3}));
}

TEST(TapChoice, TwoNeighboursOnARingDoNotRepeatTheSharedCells) {
    const Board board = testing::FixtureBoard("ring.txt");
    const TapChoice choice = ChooseTapPath(board, 0);
    EXPECT_EQ(choice.moveList, (std::vector<int>{0, 1, 2, 5, 8, 7, 6, 3}));
    // The first path already runs round the whole ring, so the second is not grown.
    EXPECT_EQ(choice.candidates.size(), 1u);
}

int Neighbours(const Board& board, int tapped) {
    int count = 0;
    for (int j = 0; j < board.CellCount(); ++j)
        count += j != tapped && board.Cells[j].tag == board.Cells[tapped].tag && board.Touching(tapped, j);
    return count;
}

// The move as the plain rule makes it: every neighbour's path grown, then merged.
std::vector<int> MergeOfEveryNeighbour(const Board& board, int tapped) {
    std::vector<Path> all;
    for (int j = 0; j < board.CellCount(); ++j)
        if (j != tapped && board.Cells[j].tag == board.Cells[tapped].tag && board.Touching(tapped, j))
            all.push_back(FindIdle(board, {tapped, j}));
    return MergeCandidates(all);
}

// Groups of two and three are answered without the search; the answer must be the search's, path
// for path. Boards of four colours hold many such groups (lines, corners, taps on ends and middles).
TEST(TapChoice, SmallGroupsGetTheChoiceTheSearchMakes) {
    std::mt19937 random(36);
    int small = 0;
    for (int round = 0; round < 200; ++round) {
        std::string text = "size 6 6\n";
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c) {
                const int roll = std::uniform_int_distribution<int>(0, 9)(random);
                text += roll == 0   ? ".. "
                        : roll == 1 ? "b5 "
                                    : std::to_string(roll % 4) + (roll % 3 ? "- " : "| ");
            }
            text += '\n';
        }
        const Board board = BoardFrom(text);
        for (int cell = 0; cell < board.CellCount(); ++cell) {
            if (!board.Cells[cell].IsChain()) continue;
            const TapChoice quick = ChooseTapPath(board, cell);
            const TapChoice searched = SearchTapPath(board, cell);
            ASSERT_EQ(quick.wrong, searched.wrong) << "cell " << cell << "\n" << text;
            ASSERT_EQ(quick.candidates, searched.candidates) << "cell " << cell << "\n" << text;
            ASSERT_EQ(quick.moveList, searched.moveList) << "cell " << cell << "\n" << text;
            const std::size_t size = MergeOfEveryNeighbour(board, cell).size();
            small += size == 2 || size == 3;
        }
    }
    EXPECT_GT(small, 1000);
}

TEST(TapChoice, ThreeChainsThatAllTouchAreLeftToTheSearch) {
    // Off the grid (mid-animation places) three chains can touch one another: every tap then has
    // two neighbours whose paths run through all three.
    Board board = BoardFrom("size 3 1\n2- 2- 2-\n");
    board.Cells[2].position = {board.Cells[0].position.x + 37.f, board.Cells[0].position.y + 60.f};
    ASSERT_TRUE(board.Touching(0, 2) && board.Touching(1, 2) && board.Touching(0, 1));
    for (int cell = 0; cell < 3; ++cell) {
        const TapChoice quick = ChooseTapPath(board, cell);
        EXPECT_EQ(quick.candidates, SearchTapPath(board, cell).candidates);
        EXPECT_EQ(quick.moveList.size(), 3u);
        EXPECT_EQ(quick.candidates.front().size(), 3u);
    }
}

TEST(TapChoice, GrowingOnlyThePathsTheMoveJoinsGivesTheSameMove) {
    // One- and two-colour boards with holes and obstacles: groups that a path covers whole, and
    // groups with pockets that no path covers, with one to four neighbours of the tapped chain.
    std::mt19937 random(4242);
    int shortened = 0;
    int picked = 0;  // taps with three or more neighbours and no path through the whole group
    for (int round = 0; round < 300; ++round) {
        const int colours = 1 + round % 2;
        std::string text = "size 5 5\n";
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 5; ++c) {
                const int roll = board::DrawUniform(random, 0, 11);
                text += roll == 0 ? ".. " : roll == 1 ? "b5 " : std::to_string(roll % colours) + "- ";
            }
            text += '\n';
        }
        const Board board = BoardFrom(text);
        for (int cell = 0; cell < board.CellCount(); ++cell) {
            if (!board.Cells[cell].IsChain()) continue;
            const TapChoice choice = ChooseTapPath(board, cell);
            ASSERT_EQ(choice.moveList, MergeOfEveryNeighbour(board, cell)) << "cell " << cell << "\n" << text;
            if (!choice.wrong && choice.candidates.size() < 2 &&
                MergeOfEveryNeighbour(board, cell).size() > 1)
                ++shortened;
            if (choice.candidates.size() == 2 && Neighbours(board, cell) >= 3) ++picked;
        }
    }
    // Both shortcuts were really taken.
    EXPECT_GT(shortened, 100);
    EXPECT_GT(picked, 20);
}

TEST(TapChoice, OnLargeOneColourGroupsTheMoveIsTheOneTheRowByRowCountGives) {
    // Full-size boards of one colour with a few boxes: paths through nearly the whole group, where
    // a tap's two walks may share the tables of the tapped chain. The expected move comes from
    // paths grown by the row-by-row count alone, after another board has cleared what the tap's
    // searches kept.
    const Board other = BoardFrom("size 2 1\n3- 3-\n");
    std::mt19937 random(77);
    for (int round = 0; round < 2; ++round) {
        std::string text = "size 8 9\n";
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 8; ++c) text += board::DrawUniform(random, 0, 9) == 0 ? "b5 " : "0- ";
            text += '\n';
        }
        const Board board = BoardFrom(text);
        for (int cell = round; cell < board.CellCount(); cell += 5) {
            if (!board.Cells[cell].IsChain()) continue;
            const TapChoice choice = ChooseTapPath(board, cell);
            FindIdle(other, {0, 1});
            std::vector<Path> all;
            for (int j = 0; j < board.CellCount(); ++j)
                if (j != cell && board.Cells[j].IsChain() && board.Touching(cell, j))
                    all.push_back(FindIdleCountingFirst(board, {cell, j}));
            FindIdle(other, {0, 1});
            ASSERT_EQ(choice.moveList, MergeCandidates(all)) << "cell " << cell << "\n" << text;
        }
    }
}

TEST(TapChoice, FourNeighboursTakeALongestAndASecondLongest) {
    // A plus of colour 0 around cell 12 with arms of 1 (down), 2 (left), 1 (right) and 2 (up) cells.
    const Board board = BoardFrom(
        "size 5 5\n"
        "1- 1- 0- 1- 1-\n"
        "1- 1- 0- 1- 1-\n"
        "0- 0- 0- 0- 1-\n"
        "1- 1- 0- 1- 1-\n"
        "1- 1- 1- 1- 1-\n");
    const int centre = 12;
    const TapChoice choice = ChooseTapPath(board, centre);
    // Longest is 3 (first: 11, 10); the second sorted length is also 3: the last such, 17, 22.
    // Only those two are grown.
    ASSERT_EQ(choice.candidates.size(), 2u);
    EXPECT_EQ(choice.candidates[0], (Path{12, 11, 10}));
    EXPECT_EQ(choice.candidates[1], (Path{12, 17, 22}));
    EXPECT_EQ(choice.moveList, (std::vector<int>{12, 11, 10, 17, 22}));
}

TEST(PickLongestAndSecond, FromBoundsItPicksAsFromExactLengthsAndSettlesOnlyWhatItNeeds) {
    // Random true lengths with ties, known at first only within random bounds around them; a
    // settle reveals a length only as far as it is asked (exact at or above the floor, else a top
    // just below it), as the path search does, or sometimes only lowers the top (as the degree
    // bound does).
    std::mt19937 random(99);
    int exactAtEnd = 0;
    int spans = 0;
    for (int round = 0; round < 4000; ++round) {
        const int count = board::DrawUniform(random, 3, 6);
        std::vector<int> lengths;
        std::vector<LengthSpan> known;
        for (int i = 0; i < count; ++i) {
            const int length = board::DrawUniform(random, 2, 9);
            lengths.push_back(length);
            const int below = board::DrawUniform(random, 0, 3);
            const int above = board::DrawUniform(random, 0, 3);
            known.push_back({std::max(2, length - below), length + above});
        }
        auto settle = [&](std::size_t i, int floor, bool) {
            ASSERT_LT(i, known.size());
            ASSERT_FALSE(known[i].Exact()) << "settled twice";
            ASSERT_GT(known[i].atMost, floor - 1) << "asked below what is known";
            if (known[i].atMost > lengths[i] && random() % 2 == 0) {
                known[i].atMost = board::DrawUniform(random, lengths[i], known[i].atMost - 1);
                known[i].atMost = std::max(known[i].atMost, known[i].atLeast);
                return;
            }
            if (lengths[i] >= floor)
                known[i] = {lengths[i], lengths[i]};
            else
                known[i] = {known[i].atLeast, std::max(known[i].atLeast, floor - 1)};
        };
        const auto picked = PickLongestAndSecond(known, settle);
        ASSERT_EQ(picked, PickLongestAndSecond(lengths)) << "round " << round;
        for (const LengthSpan& span : known) {
            exactAtEnd += span.Exact() ? 1 : 0;
            ++spans;
        }
    }
    // Many lengths were never settled: the pick did not need them.
    EXPECT_LT(exactAtEnd, spans * 9 / 10);
}

TEST(MergeCandidates, ThreeOrMoreJoinTheFirstLongestAndTheLastOfTheSecondLength) {
    struct Case {
        const char* name;
        std::vector<Path> candidates;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"one", {{0, 1, 2}}, {0, 1, 2}},
        {"two_in_order", {{0, 1}, {0, 2, 1, 3}}, {0, 1, 2, 3}},
        {"distinct_lengths", {{0, 1, 2}, {0, 3, 4, 5, 6}, {0, 7, 8, 9}}, {0, 3, 4, 5, 6, 7, 8, 9}},
        {"second_length_last_one_wins", {{0, 1, 2}, {0, 3, 4, 5}, {0, 6, 7}}, {0, 3, 4, 5, 6, 7}},
        {"shared_longest_joins_first_and_last", {{0, 1, 2}, {0, 3}, {0, 4, 5}, {0, 6, 7}}, {0, 1, 2, 6, 7}},
        {"overlap_is_not_repeated", {{0, 1, 2, 3}, {0, 4}, {0, 3, 2, 5}}, {0, 1, 2, 3, 5}},
        {"all_short", {{0, 1}, {0, 2}, {0, 3}}, {0, 1, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(MergeCandidates(c.candidates), c.expected) << c.name;
}

}  // namespace
}  // namespace board
