#include "src/board/path_choice.h"

#include "tests/board/board_fixtures.h"

#include <gtest/gtest.h>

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
    ASSERT_EQ(choice.candidates.size(), 2u);
    EXPECT_EQ(choice.moveList, (std::vector<int>{0, 1, 2, 5, 8, 7, 6, 3}));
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
    ASSERT_EQ(choice.candidates.size(), 4u);
    EXPECT_EQ(choice.candidates[0], (Path{12, 7}));
    EXPECT_EQ(choice.candidates[1], (Path{12, 11, 10}));
    EXPECT_EQ(choice.candidates[2], (Path{12, 13}));
    EXPECT_EQ(choice.candidates[3], (Path{12, 17, 22}));
    // Longest is 3 (first: 11, 10); the second sorted length is also 3: the last such, 17, 22.
    EXPECT_EQ(choice.moveList, (std::vector<int>{12, 11, 10, 17, 22}));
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
    for (const Case& c : cases)
        EXPECT_EQ(MergeCandidates(c.candidates), c.expected) << c.name;
}

}  // namespace
}  // namespace board
