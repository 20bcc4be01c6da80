// Each cell's picture as the view's kind table and the rules' state give it.

#include "src/play/play_area.h"

#include <gtest/gtest.h>

namespace play_test {
namespace {

// Sets tag, state and joined on an otherwise default cell and compares the file name CellPicture
// returns. A box's state appears unchanged in its picture name, while an egg's is one higher:
// state 1 gives PA_Egg2.png. The two rows of kind 3 differ only in joined and must give the same
// picture.
TEST(CellPicture, EveryKindWithItsStateOrTheDefault) {
    const struct {
        int tag;
        int state;
        bool joined;
        const char* picture;
    } cases[] = {
        {3, 0, false, "PA_Chain13.png"},
        {3, 0, true, "PA_Chain13.png"},
        {board::kKindBox, 4, false, "PA_Box4.png"},
        {board::kKindBox, 0, false, "PA_Box0.png"},
        {board::kKindEgg, 1, false, "PA_Egg2.png"},
        {board::kKindEgg, 0, false, "PA_Egg1.png"},
        {board::kKindBalloon, 0, false, "PA_Ballon.png"},
        {board::kKindJug, 0, false, "PA_Jug1.png"},
        {board::kKindLetterBox, 0, false, "PA_Post.png"},
        {board::kKindBomb, 0, false, "PA_Bomb.png"},
        {board::kKindRocket, 0, true, "PA_Rocket0.png"},
        {board::kKindFan, 0, false, "PA_FanAn5.png"},
    };
    for (const auto& c : cases) {
        board::Cell cell;
        cell.tag = c.tag;
        cell.state = c.state;
        cell.joined = c.joined;
        // The failure message carries tag and state because the loop goes on to the remaining
        // rows.
        EXPECT_EQ(play::CellPicture(cell), c.picture) << c.tag << " state " << c.state;
    }
}

}  // namespace
}  // namespace play_test
