/*
 * Checks the longest path through a grid of open and closed places, first on small shapes with
 * known answers and then against an exhaustive search on random regions. A place's index is row x
 * columns + column, and the returned path leaves out the start, so its size is the number of
 * steps. Each path is also walked by ExpectRealPath, because a right length could still belong to
 * an impossible path.
 */
#include "src/board/grid_longest_path.h"

#include "tests/board/board_fixtures.h"
#include "tests/board/literal_search.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace board {
namespace {

// The path steps between open neighbours and never repeats a place.
void ExpectRealPath(const GridRegion& region, int start, const std::vector<int>& path) {
    std::vector<bool> seen(region.open.size(), false);
    // The start is marked first, so a path that comes back to it counts as a repeat.
    seen[static_cast<std::size_t>(start)] = true;
    int at = start;
    for (int place : path) {
        // This must stop the walk, since the lines below index by place.
        ASSERT_TRUE(place >= 0 && place < region.cols * region.rows);
        EXPECT_TRUE(region.open[static_cast<std::size_t>(place)]);
        EXPECT_FALSE(seen[static_cast<std::size_t>(place)]);
        seen[static_cast<std::size_t>(place)] = true;
        // Columns and rows are compared separately because neighbouring indices need not touch: in
        // 3 columns, 2 to 3 goes from a row's end to the next row's beginning, and 2 + 1 = 3 is
        // refused. A diagonal step gives 2.
        const int dc = std::abs(place % region.cols - at % region.cols);
        const int dr = std::abs(place / region.cols - at / region.cols);
        EXPECT_EQ(dc + dr, 1) << at << " to " << place;
        at = place;
    }
}

TEST(GridLongestPath, SmallCases) {
    struct Case {
        const char* name;
        GridRegion region;
        int start;
        int expected;
    };
    const std::vector<bool> full72(72, true);
    // From an edge's middle the start is on the checkerboard colour with 4 places out of 9;
    // alternating colours allows 4 + 4 = 8 places, so 7 steps. A closed start gives an empty path.
    const Case cases[] = {
        {"lone_place", {1, 1, {true}}, 0, 0},
        {"pair", {2, 1, {true, true}}, 1, 1},
        {"start_walled_in", {3, 1, {true, false, true}}, 0, 0},
        {"closed_start", {2, 1, {false, true}}, 0, 0},
        {"square_from_corner", {2, 2, {true, true, true, true}}, 0, 3},
        // A 3 x 3 block from the centre spirals out through all eight; from an edge's middle the
        // checkerboard leaves one out.
        {"block_from_centre", {3, 3, std::vector<bool>(9, true)}, 4, 8},
        {"block_from_edge", {3, 3, std::vector<bool>(9, true)}, 1, 7},
        {"block_from_corner", {3, 3, std::vector<bool>(9, true)}, 0, 8},
        {"full_board", {8, 9, full72}, 27, 71},
    };
    for (const Case& c : cases) {
        const std::vector<int> path = LongestGridPath(c.region, c.start);
        EXPECT_EQ(static_cast<int>(path.size()), c.expected) << c.name;
        ExpectRealPath(c.region, c.start, path);
    }
}

TEST(GridLongestPath, AgreesWithTheLiteralSearchOnRandomRegions) {
    std::mt19937 random(11);
    for (int round = 0; round < 600; ++round) {
        const int cols = 1 + static_cast<int>(random() % 5);
        const int rows = 1 + static_cast<int>(random() % 5);
        GridRegion region{cols, rows, std::vector<bool>(static_cast<std::size_t>(cols * rows))};
        std::string text = "size " + std::to_string(cols) + " " + std::to_string(rows) + "\n";
        // The text lists the top row first while index 0 is in the bottom row, so rows are written
        // from the last to the first. Closed places become chains of colour 1, which a colour 0
        // path cannot enter.
        for (int r = rows - 1; r >= 0; --r) {
            for (int c = 0; c < cols; ++c) {
                const bool open = random() % 5 != 0;
                region.open[static_cast<std::size_t>(r * cols + c)] = open;
                text += open ? "0- " : "1- ";
            }
            text += "\n";
        }
        const Board board = testing::BoardFrom(text);
        for (int start = 0; start < cols * rows; ++start) {
            // A closed place is a real chain on the board and could grow a path of colour 1, so
            // the two searches would not be answering the same question.
            if (!region.open[static_cast<std::size_t>(start)]) continue;
            // The literal path includes its start, hence the 1 taken off.
            const int literal = static_cast<int>(testing::LiteralFindIdle(board, {start}).size()) - 1;
            const std::vector<int> path = LongestGridPath(region, start);
            ASSERT_EQ(static_cast<int>(path.size()), literal) << text << "start " << start;
            ExpectRealPath(region, start, path);
            // Asked for at least the longest length it still finds it; asked for more, it cannot.
            EXPECT_EQ(static_cast<int>(LongestGridPath(region, start, literal).size()), literal)
                << text << start;
            // When the wanted length does not exist, a shorter result is accepted; only a longer
            // one would be wrong.
            EXPECT_LE(static_cast<int>(LongestGridPath(region, start, literal + 1).size()), literal)
                << text << start;
        }
    }
}

}  // namespace
}  // namespace board
