// Each cell's picture as the view's kind table and the rules' state give it.

#include "src/play/play_area.h"

#include <gtest/gtest.h>

namespace play_test {
namespace {

TEST(CellPicture, EveryKindWithItsStateOrTheDefault) {
    const struct {
        int tag;
        const char* name;
        const char* picture;
    } cases[] = {
        {3, "", "PA_Chain13.png"},
        {3, "C", "PA_Chain13.png"},
        {board::kKindBox, "4", "PA_Box4.png"},
        {board::kKindBox, "", "PA_Box0.png"},
        {board::kKindEgg, "2", "PA_Egg2.png"},
        {board::kKindEgg, "", "PA_Egg1.png"},
        {board::kKindBalloon, "", "PA_Ballon.png"},
        {board::kKindJug, "", "PA_Jug1.png"},
        {board::kKindLetterBox, "", "PA_Post.png"},
        {board::kKindBomb, "", "PA_Bomb.png"},
        {board::kKindRocket, "", "PA_Rocket0.png"},
        {board::kKindFan, "", "PA_FanAn5.png"},
    };
    for (const auto& c : cases) {
        board::Cell cell;
        cell.tag = c.tag;
        cell.name = c.name;
        EXPECT_EQ(play::CellPicture(cell), c.picture) << c.tag << " " << c.name;
    }
}

}  // namespace
}  // namespace play_test
