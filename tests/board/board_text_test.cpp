/*
 * Pins down the text form of a board in both directions: ParseBoardText turns text into a Board or
 * an error with line and column, and FormatBoardText writes a Board back as text. Rows are written
 * top first, but cells are numbered from the bottom row up, and holes get no number. The tests
 * share no state; each one reads its own board from a fixture or a string. Valid boards are
 * checked by their cells, positions and slot lists, bad ones by the exact error message.
 */
#include "src/board/board_text.h"

#include "src/board/kind_table.h"

#include "tests/board/board_fixtures.h"

#include <gtest/gtest.h>

namespace board {
namespace {

using testing::FixtureBoard;

TEST(BoardText, NumbersSlotsFromTheBottomRowAndSkipsHoles) {
    const Board board = FixtureBoard("shaped_mix.txt");
    // Bottom row "b0 e3 4| 4- ..", then "bm rk- rk| fn 3-*", "e1 bl* jg lb 2|", ".. 0- 1| b5* ..".
    ASSERT_EQ(board.CellCount(), 17);
    struct Expect {
        int cell, tag;
        float rotation;
        const char* name;
    };
    // The table follows the rows quoted above from left to right. The bottom row gives cells 0 to
    // 3 and ends in a hole, so "bm" in the next row is cell 4. A chain's digit is its tag, with
    // "-" for rotation 0 and "|" for 90; a box or egg keeps its digit as its name.
    for (const Expect e :
         {Expect{0, kKindBox, 0, "0"}, Expect{1, kKindEgg, 0, "3"}, Expect{2, 4, 90, ""}, Expect{3, 4, 0, ""},
          Expect{4, kKindBomb, 0, ""}, Expect{5, kKindRocket, 0, ""}, Expect{6, kKindRocket, 90, ""},
          Expect{7, kKindFan, 0, ""}, Expect{8, 3, 0, ""}, Expect{9, kKindEgg, 0, "1"},
          Expect{10, kKindBalloon, 0, ""}, Expect{11, kKindJug, 0, ""}, Expect{12, kKindLetterBox, 0, ""},
          Expect{13, 2, 90, ""}, Expect{14, 0, 0, ""}, Expect{15, 1, 90, ""}, Expect{16, kKindBox, 0, "5"}}) {
        EXPECT_EQ(board.Cells[e.cell].tag, e.tag) << e.cell;
        EXPECT_EQ(board.Cells[e.cell].rotation, e.rotation) << e.cell;
        EXPECT_EQ(board::CellName(board.Cells[e.cell]), e.name) << e.cell;
    }
    // 5 x 4 is not a game size: the 8 x 9 origin, then whole pitches. Cell 14 is column 1, row 3.
    EXPECT_EQ(board.Cells[0].position, (Point{60.f, 375.f}));
    // That is x = 134 and y = 597. The hole in column 0 of that row has no cell number but still
    // takes up its place, so the cell stands one pitch to the right.
    EXPECT_EQ(board.Cells[14].position, (Point{60.f + 74.f, 375.f + 3 * 74.f}));
    // These are the cells marked with "*": "3-*" is cell 8, "bl*" is cell 10 and "b5*" is cell 16.
    EXPECT_EQ(board.GrassSlots, (std::vector<int>{8, 10, 16}));
    // Box slots are grouped by the digit of the box, so "b0" is found under 0 and "b5" under 5.
    EXPECT_EQ(board.BoxSlots[0], std::vector<int>{0});
    EXPECT_EQ(board.BoxSlots[5], std::vector<int>{16});
    EXPECT_EQ(board.EggSlots, (std::vector<int>{1, 9}));
    EXPECT_TRUE(board.IsReady());
    EXPECT_EQ(board.HomePositions, board.Slots);
}

TEST(BoardText, GameSizesUseTheirOwnOrigin) {
    std::string text = "size 6 6\n";
    for (int r = 0; r < 6; ++r) text += "0- 1- 2- 3- 4- 0|\n";
    const BoardTextResult parsed = ParseBoardText(text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.board.Cells.front().position, (Point{134.f, 485.f}));
    // The last cell is column 5, row 5, five pitches of 74 from the origin: 134 + 370 = 504 and
    // 485 + 370 = 855.
    EXPECT_EQ(parsed.board.Cells.back().position, (Point{504.f, 855.f}));
}

TEST(BoardText, FormatsWhatItReads) {
    const std::string text =
        "size 5 4\n.. 0- 1| b5* ..\ne1 bl* jg lb 2|\nbm rk- rk| fn 3-*\nb0 e3 4| 4- ..\n";
    const BoardTextResult parsed = ParseBoardText("# a comment\n" + text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    // The comment line is read past and not kept, so the result equals the text without it.
    EXPECT_EQ(FormatBoardText(parsed.board), text);
}

TEST(BoardText, FormatLeavesOutHiddenCellsAndCollectedGrass) {
    Board board = ParseBoardText("size 3 1\n0- 1-* 2-*\n").board;
    board.Cells[0].visible = false;
    board.Cells[0].position = kParkingPoint;
    // Grass is numbered in its own order, not by cell. The two pieces lie on cells 1 and 2, so
    // Grass[1] is the one on cell 2, and only that cell loses its "*".
    board.Grass[1].visible = false;
    EXPECT_EQ(FormatBoardText(board), "size 3 1\n.. 1-* 2-\n");
}

TEST(BoardText, BadInputNamesLineAndColumn) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Lines and columns count from 1, and comment lines are counted too. A row that is too short
    // is reported just past its end: "0- 0-" has five characters, hence column 6. A row that is
    // too long is reported where the first extra cell starts.
    for (const Case c : {
             Case{"", "t:1:1: missing \"size COLS ROWS\" line"},
             Case{"# only a comment\n", "t:2:1: missing \"size COLS ROWS\" line"},
             Case{"grid 2 2\n", "t:1:1: expected \"size COLS ROWS\""},
             Case{"size 2\n", "t:1:1: expected \"size COLS ROWS\""},
             Case{"size 0 2\n", "t:1:6: columns must be 1 to 8"},
             Case{"size 9 2\n", "t:1:6: columns must be 1 to 8"},
             Case{"size 2 x\n", "t:1:8: rows must be 1 to 9"},
             Case{"size 2 10\n", "t:1:8: rows must be 1 to 9"},
             Case{"size 2 2\n0- 0-\n", "t:3:1: expected 2 rows, found 1"},
             Case{"size 2 1\n0- 0-\n1- 1-\n", "t:3:1: expected 1 rows, found 2"},
             Case{"size 3 1\n0- 0-\n", "t:2:6: expected 3 cells, found 2"},
             Case{"size 2 1\n0- 0- 1-\n", "t:2:7: expected 2 cells, found 3"},
             Case{"size 2 1\n0- 5-\n", "t:2:4: unknown token \"5-\""},
             Case{"size 2 1\n0-  b6\n", "t:2:5: unknown token \"b6\""},
             Case{"size 2 2\n# between rows\n0- e4\n0- 0-\n", "t:3:4: unknown token \"e4\""},
             Case{"size 2 1\n0- ..*\n", "t:2:4: grass needs a cell, not a hole"},
             Case{"size 2 1\n0- *\n", "t:2:4: unknown token \"*\""},
         }) {
        const BoardTextResult parsed = ParseBoardText(c.text, "t");
        EXPECT_FALSE(parsed.ok) << c.text;
        EXPECT_EQ(parsed.error, c.error) << c.text;
    }
}

// A token is quoted back short and printable, whatever the file holds.
TEST(BoardText, ABadTokenIsQuotedShortWithOddBytesEscaped) {
    // The length is given explicitly because the string holds a zero byte, which would otherwise
    // end it after two characters.
    const std::string nul("0-\0\x7f\"\\", 6);
    // One "b" and five million nines make the 5000001 characters named in the message.
    const std::string huge = "b" + std::string(5'000'000, '9');
    struct Case {
        std::string token;
        std::string quoted;
    };
    // Quoting stops after 40 characters of the token. Forty of "z" appear whole, while the huge
    // token shows "b" and 39 nines, then dots and its full length. Escapes go byte by byte, so a
    // two-byte letter gives two of them.
    for (const Case& c : {
             Case{nul, "\"0-\\x00\\x7F\\x22\\x5C\""},
             Case{"\xc3\xa9", "\"\\xC3\\xA9\""},
             Case{std::string(40, 'z'), "\"" + std::string(40, 'z') + "\""},
             Case{huge, "\"b" + std::string(39, '9') + "...\" (5000001 characters)"},
         }) {
        const BoardTextResult parsed = ParseBoardText("size 2 1\n0- " + c.token + "\n", "t");
        EXPECT_EQ(parsed.error, "t:2:4: unknown token " + c.quoted);
    }
}

}  // namespace
}  // namespace board
