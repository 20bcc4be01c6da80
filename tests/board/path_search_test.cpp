#include "src/board/path_search_testing.h"
#include "src/board/random.h"

#include "src/board/grid_longest_path.h"

#include "tests/board/board_fixtures.h"
#include "tests/board/literal_search.h"

#include <gtest/gtest.h>

#include <random>

namespace board {
namespace {

using testing::BoardFrom;
using testing::FixtureBoard;

struct SearchCase {
    const char* name;
    const char* board;  // inline text, or a fixture file name ending in .txt
    bool idle;          // FindIdle, else FindDefault
    Path start;
    Path expected;
};

Board CaseBoard(const SearchCase& c) {
    const std::string text = c.board;
    return text.ends_with(".txt") ? FixtureBoard(text) : BoardFrom(text);
}

class PathSearchCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(PathSearchCases, ReturnsTheLongestPathWithTheLowerIndexWinningTies) {
    const SearchCase& c = GetParam();
    const Board board = CaseBoard(c);
    const Path found = c.idle ? FindIdle(board, c.start) : FindDefault(board, c.start);
    EXPECT_EQ(found, c.expected);
    // The reference procedure agrees on every case of the table.
    const Path literal =
        c.idle ? testing::LiteralFindIdle(board, c.start) : testing::LiteralFindDefault(board, c.start);
    EXPECT_EQ(literal, c.expected);
}

// Square: a (0) bottom left, b (1) bottom right, e (2) top left, d (3) top right.
constexpr const char* kSquare = "size 2 2\n0- 0|\n0| 0-\n";
constexpr const char* kPair = "size 3 1\n2- 2- 1-\n";
constexpr const char* kDiagonal = "size 2 2\n1- 0-\n0- 1-\n";
constexpr const char* kMixedRow = "size 4 1\n0- 0- 0| 0-\n";
constexpr const char* kRowOfFive = "size 5 2\n1| 1| 1| 1| 1|\n3- 3- 3- 3- 3-\n";
constexpr const char* kColumn = "size 2 4\n2| 0-\n2| 1-\n2| 0-\n2- 1-\n";
// Two connected runs side by side in one colour: the horizontal search stays on its row.
constexpr const char* kTwoRows = "size 3 2\n4- 4- 4-\n4- 4- 4-\n";
constexpr const char* kObstacles = "size 4 1\n0- b0 0- 0-\n";

INSTANTIATE_TEST_SUITE_P(
    Table, PathSearchCases,
    ::testing::Values(
        SearchCase{"lone_pair", kPair, true, {0, 1}, {0, 1}},
        SearchCase{"square_along_bottom", kSquare, true, {0, 1}, {0, 1, 3, 2}},
        SearchCase{"square_up_first", kSquare, true, {0, 2}, {0, 2, 3, 1}},
        SearchCase{"diagonals_never_join", kDiagonal, true, {1, 2}, {1, 2}},
        SearchCase{"fork_takes_longer_arm", "t_fork.txt", true, {2, 8}, {2, 8, 14, 15, 16, 17}},
        SearchCase{"fork_tie_takes_lower_index", "t_even.txt", true, {2, 8}, {2, 8, 14, 13, 12}},
        SearchCase{"ring_ends_beside_its_start", "ring.txt", true, {0, 1}, {0, 1, 2, 5, 8, 7, 6, 3}},
        SearchCase{"ring_other_way", "ring.txt", true, {0, 3}, {0, 3, 6, 7, 8, 5, 2, 1}},
        SearchCase{"idle_ignores_rotation", kMixedRow, true, {0, 1}, {0, 1, 2, 3}},
        SearchCase{"default_stops_at_other_rotation", kMixedRow, false, {0, 1}, {0, 1}},
        SearchCase{"default_runs_ahead_only", kRowOfFive, false, {1, 2}, {1, 2, 3, 4}},
        SearchCase{"default_vertical_row_is_not_a_run", kRowOfFive, false, {6, 7}, {6, 7}},
        SearchCase{"default_column", kColumn, false, {2, 4}, {2, 4, 6}},
        SearchCase{"default_column_broken_by_rotation", kColumn, false, {4, 2}, {4, 2}},
        SearchCase{"default_keeps_to_its_row", kTwoRows, false, {0, 1}, {0, 1, 2}},
        SearchCase{"idle_snakes_both_rows", kTwoRows, true, {0, 1}, {0, 1, 2, 5, 4, 3}},
        SearchCase{"single_cell_start_picks_longer_side", kRowOfFive, false, {1}, {1, 2, 3, 4}},
        SearchCase{"obstacles_break_a_path", kObstacles, true, {2, 3}, {2, 3}}),
    [](const ::testing::TestParamInfo<SearchCase>& param) { return std::string(param.param.name); });

TEST(FindDefault, FromARotationOtherThanRowOrColumnReturnsTheStart) {
    Board board = BoardFrom(kRowOfFive);
    for (float rotation : {45.f, 30.f, 180.f}) {
        for (Cell& cell : board.Cells) cell.rotation = rotation;
        EXPECT_EQ(FindDefault(board, {1, 2}), (Path{1, 2})) << rotation;
    }
}

TEST(FindIdleGroup, NeighboursInCellOrderAndTheWholeTouchingGroup) {
    // Colour 0: a group of seven winding round the box (rotations mixed), and cell 0 walled in by
    // colour 1; the colour-1 chains touch only diagonally (1 and 4) or not at all.
    const Board board = BoardFrom(
        "size 4 3\n"
        "0| 0- b5 0-\n"
        "1- 0| 0- 0|\n"
        "0- 1- 0| 1-\n");
    struct Case {
        int cell;
        std::vector<int> neighbours;
        int size;
    };
    const Case cases[] = {
        {6, {2, 5, 7}, 7},
        {11, {7}, 7},  // reached round the box
        {0, {}, 1},
        {1, {}, 1},  // 4 is its diagonal neighbour only
    };
    for (const Case& c : cases) {
        const IdleGroup group = FindIdleGroup(board, c.cell);
        EXPECT_EQ(group.neighbours, c.neighbours) << "cell " << c.cell;
        EXPECT_EQ(group.size, c.size) << "cell " << c.cell;
    }
    EXPECT_TRUE(FindIdleGroup(board, 99).neighbours.empty());
}

TEST(FindIdle, StartOutsideTheBoardIsReturnedAsGiven) {
    const Board board = BoardFrom(kPair);
    EXPECT_EQ(FindIdle(board, {0, 7}), (Path{0, 7}));
    EXPECT_EQ(FindIdle(board, {}), Path{});
}

TEST(FindIdle, OneColourBoardGivesAPathThroughEveryCell) {
    // The full 8 x 9 board: the literal walk needs hours here. 72 cells are even, so a path
    // through all of them exists from every start; check it is a real path of touching cells.
    std::string text = "size 8 9\n";
    for (int r = 0; r < 9; ++r) text += "3- 3- 3- 3- 3- 3- 3- 3-\n";
    const Board board = BoardFrom(text);
    for (const Path& start : {Path{0, 1}, Path{27, 35}, Path{36, 28}, Path{71, 63}}) {
        const Path path = FindIdle(board, start);
        ASSERT_EQ(path.size(), 72u);
        EXPECT_EQ(Path(path.begin(), path.begin() + 2), start);
        std::vector<bool> seen(72, false);
        for (std::size_t i = 0; i < path.size(); ++i) {
            EXPECT_FALSE(seen[path[i]]);
            seen[path[i]] = true;
            if (i > 0) {
                EXPECT_TRUE(board.Touching(path[i - 1], path[i]));
            }
        }
    }
    // From the bottom-left corner along the bottom row, the lowest-index way through is the
    // serpentine: every row in turn, reversing direction.
    Path serpentine;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 8; ++c) serpentine.push_back(r * 8 + (r % 2 == 0 ? c : 7 - c));
    EXPECT_EQ(FindIdle(board, {0, 1}), serpentine);
}

// Random boards the literal procedure can finish: small grids, few colours, some obstacles and
// holes, rotations mostly 0 / 90 with an odd one, and now and then cells parked on one point (all
// touching each other, which the search must survive).
// A board of one colour, `cols` x `rows`, each place `gap` instead of `chain` one time in `oneIn`.
std::string OneColourText(std::mt19937& random, int cols, int rows, int oneIn, const char* gap = "..",
                          const char* chain = "0-") {
    std::string text = "size " + std::to_string(cols) + " " + std::to_string(rows) + "\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            text += std::string(board::DrawUniform(random, 0, oneIn - 1) == 0 ? gap : chain) + " ";
        text += '\n';
    }
    return text;
}

// The cells that may follow `a` in a start of two: touching it, of its kind, in cell order.
std::vector<int> Partners(const Board& board, int a) {
    std::vector<int> partners;
    for (int b = 0; b < board.CellCount(); ++b)
        if (b != a && board.Touching(a, b) && board.Cells[a].tag == board.Cells[b].tag) partners.push_back(b);
    return partners;
}

// Every start of three distinct cells, each touching the one before, in cell order.
std::vector<Path> ThreeCellStarts(const Board& board) {
    std::vector<Path> starts;
    for (int a = 0; a < board.CellCount(); ++a)
        for (int b = 0; b < board.CellCount(); ++b)
            for (int d = 0; d < board.CellCount(); ++d)
                if (a != b && b != d && a != d && board.Touching(a, b) && board.Touching(b, d))
                    starts.push_back({a, b, d});
    return starts;
}

Board RandomBoard(std::mt19937& random) {
    auto draw = [&](int lo, int hi) { return board::DrawUniform(random, lo, hi); };
    const int colours = draw(1, 3);
    int cols = draw(1, 6);
    int rows = draw(1, 6);
    if (colours == 1) {  // a one-colour group of 30 cells is too much for the literal walk
        cols = std::min(cols, 4);
        rows = std::min(rows, 4);
    }
    const char* obstacles[] = {"b0", "bl", "e1", "jg", "lb", "bm", "fn", ".."};
    std::string text = "size " + std::to_string(cols) + " " + std::to_string(rows) + "\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c > 0) text += ' ';
            if (draw(0, 9) == 0) {
                text += obstacles[draw(0, 7)];
                continue;
            }
            text += std::to_string(draw(0, colours - 1));
            text += draw(0, 1) ? '|' : '-';
        }
        text += '\n';
    }
    BoardTextResult parsed = ParseBoardText(text);
    EXPECT_TRUE(parsed.ok) << parsed.error << "\n" << text;
    Board board = parsed.board;
    for (Cell& cell : board.Cells) {
        const int odd = draw(0, 59);
        if (odd == 0)
            cell.rotation = 45.f;
        else if (odd == 1 && board.CellCount() < 30) {
            cell.position = kParkingPoint;
            cell.visible = false;
        }
    }
    return board;
}

TEST(PathSearchOracle, AgreesWithTheLiteralProcedureOnRandomBoards) {
    std::mt19937 random(20261223);
    int compared = 0;
    for (int round = 0; round < 4000; ++round) {
        const Board board = RandomBoard(random);
        const int n = board.CellCount();
        for (int a = 0; a < n; ++a) {
            // Single-cell starts, and every touching pair of one kind.
            ASSERT_EQ(FindIdle(board, {a}), testing::LiteralFindIdle(board, {a}))
                << "round " << round << " start " << a;
            ASSERT_EQ(FindDefault(board, {a}), testing::LiteralFindDefault(board, {a}))
                << "round " << round << " start " << a;
            for (int b : Partners(board, a)) {
                ++compared;
                // The length first, as a tap asks it; the path after it starts from what that learnt.
                const Path literal = testing::LiteralFindIdle(board, {a, b});
                ASSERT_EQ(FindIdleLength(board, {a, b}), static_cast<int>(literal.size()));
                ASSERT_EQ(FindIdle(board, {a, b}), literal)
                    << "round " << round << " start " << a << " " << b << "\n"
                    << FormatBoardText(board);
                ASSERT_EQ(FindDefault(board, {a, b}), testing::LiteralFindDefault(board, {a, b}))
                    << "round " << round << " start " << a << " " << b << "\n"
                    << FormatBoardText(board);
            }
        }
    }
    EXPECT_GT(compared, 10000);  // the boards really had pairs to grow from
}

TEST(PathSearchOracle, AgreesOnLongerStartsAndOneColourGroupsOfTwentyCells) {
    // 5 x 4 one-colour boards with a few holes: groups the literal walk still finishes, where
    // forks, dead ends and parity all matter. Starts of three cells test growing a given path.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const std::string text = OneColourText(random, 5, 4, 8);
        const Board board = BoardFrom(text);
        for (const Path& start : ThreeCellStarts(board))
            ASSERT_EQ(FindIdle(board, start), testing::LiteralFindIdle(board, start)) << text;
    }
}

TEST(PathSearchOracle, RowByRowCountAnswersAgreeWithTheLiteralProcedure) {
    // On groups this small the bounded search settles nearly every question itself, so the
    // count's answers (its region turned on its side when wider than high, its "at least" cut,
    // its path taken as the witness) are checked here with every question sent to it.
    std::mt19937 random(31);
    for (int round = 0; round < 1500; ++round) {
        const Board board = RandomBoard(random);
        for (int a = 0; a < board.CellCount(); ++a) {
            ASSERT_EQ(FindIdleCountingFirst(board, {a}), testing::LiteralFindIdle(board, {a}))
                << FormatBoardText(board);
            for (int b : Partners(board, a))
                ASSERT_EQ(FindIdleCountingFirst(board, {a, b}), testing::LiteralFindIdle(board, {a, b}))
                    << "start " << a << " " << b << "\n"
                    << FormatBoardText(board);
        }
    }
    // One-colour groups of up to twenty cells with holes, wider than high and higher than wide.
    for (const int cols : {5, 4}) {
        for (int round = 0; round < 20; ++round) {
            const std::string text = OneColourText(random, cols, 9 - cols, 7);
            const Board board = BoardFrom(text);
            for (int a = 0; a < board.CellCount(); ++a)
                for (int b : Partners(board, a))
                    ASSERT_EQ(FindIdleCountingFirst(board, {a, b}), testing::LiteralFindIdle(board, {a, b}))
                        << text;
        }
    }
}

TEST(PathSearchOracle, PathTableAnswersAgreeWithTheLiteralProcedure) {
    // Every question asked of the tapped chain's path table from the first: its layers laid out
    // below the length asked and again lower when that was too high, one table answering the
    // starts through each neighbour in turn, on grids turned on their side or not.
    std::mt19937 random(57);
    for (int round = 0; round < 1500; ++round) {
        const Board board = RandomBoard(random);
        for (int a = 0; a < board.CellCount(); ++a) {
            const Path alone = testing::LiteralFindIdle(board, {a});
            ASSERT_EQ(FindIdleByTable(board, {a}), alone) << FormatBoardText(board);
            ASSERT_EQ(FindIdleLengthByTable(board, {a}), static_cast<int>(alone.size()))
                << FormatBoardText(board);
            for (int b : Partners(board, a)) {
                const Path literal = testing::LiteralFindIdle(board, {a, b});
                ASSERT_EQ(FindIdleLengthByTable(board, {a, b}), static_cast<int>(literal.size()))
                    << "start " << a << " " << b << "\n"
                    << FormatBoardText(board);
                ASSERT_EQ(FindIdleByTable(board, {a, b}), literal) << "start " << a << " " << b << "\n"
                                                                   << FormatBoardText(board);
            }
        }
    }
    for (const int cols : {5, 4}) {
        for (int round = 0; round < 20; ++round) {
            const std::string text = OneColourText(random, cols, 9 - cols, 7);
            const Board board = BoardFrom(text);
            for (const Path& start : ThreeCellStarts(board))
                ASSERT_EQ(FindIdleByTable(board, start), testing::LiteralFindIdle(board, start)) << text;
        }
    }
}

TEST(PathSearchOracle, PathTableAndRowByRowCountAgreeOnFullSizeBoards) {
    // Beyond the literal walk: two exact ways of settling the walk's questions must give the same
    // path, on one-colour 8 x 9 boards dotted with boxes (the case the table is for).
    std::mt19937 random(808);
    for (int round = 0; round < 3; ++round) {
        const std::string text = OneColourText(random, 8, 9, 10, "b5", "0|");
        const Board board = BoardFrom(text);
        for (int a = 0; a < board.CellCount(); a += 11) {
            if (!board.Cells[a].IsChain()) continue;
            for (int b : Partners(board, a)) {
                const Path counted = FindIdleCountingFirst(board, {a, b});
                ASSERT_EQ(FindIdleByTable(board, {a, b}), counted) << "start " << a << " " << b << "\n"
                                                                   << text;
                ASSERT_EQ(FindIdle(board, {a, b}), counted) << "start " << a << " " << b << "\n" << text;
            }
        }
    }
}

TEST(PathSearchOracle, LargeOneColourGroupsWithPocketsGiveTheLongestPath) {
    // Too large for the literal walk: the row-by-row count gives the longest length, and the
    // path must be a real one of that length.
    std::mt19937 random(404);
    for (int round = 0; round < 6; ++round) {
        const std::string text = OneColourText(random, 8, 9, 10, "b5", "0|");
        const Board board = BoardFrom(text);
        for (int a = 0; a < board.CellCount(); a += 7) {
            if (!board.Cells[a].IsChain()) continue;
            for (int b : Partners(board, a)) {
                const Path path = FindIdle(board, {a, b});
                GridRegion region{8, 9, std::vector<bool>(72)};
                for (int i = 0; i < 72; ++i)
                    region.open[static_cast<std::size_t>(i)] = board.Cells[i].IsChain() && i != a;
                ASSERT_EQ(path.size(), 2 + LongestGridPath(region, b).size()) << text << a << " " << b;
                std::vector<bool> seen(72, false);
                for (std::size_t i = 0; i < path.size(); ++i) {
                    ASSERT_FALSE(seen[path[i]]);
                    seen[path[i]] = true;
                    ASSERT_EQ(board.Cells[path[i]].tag, 0);
                    if (i > 0) {
                        ASSERT_TRUE(board.Touching(path[i - 1], path[i]));
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace board
