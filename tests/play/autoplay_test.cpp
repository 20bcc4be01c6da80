// --autoplay plays through the real screens: it presses play on the home screen and taps the
// board only when the board is ready, through the same touch dispatch a player uses.

#include "tests/play/play_fixture.h"

#include "src/app/mode_scene.h"
#include "src/play/autoplay.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"

namespace play_test {
namespace {

class AutoplayTest : public ScreenTest {
  protected:
    void TearDown() override {
        play::StopAutoplay();
        ScreenTest::TearDown();
    }
};

TEST_F(AutoplayTest, PressesPlayThenTapsOnlyAReadyBoard) {
    engine::Settings().SetInt("LevelNumber", 1);
    play::SeedRules(3);
    engine::Director::Get().RunScene(ModeScene::CreateScene());
    const int tapsBefore = play::AutoplayTaps();
    play::StartAutoplay(0.3f);
    Run(1.4);
    EXPECT_NE(ModeScene::Running(), nullptr) << "waits for the home screen's buttons";
    Run(0.5);  // pressed play; the 0.25 s fade has run
    play::PlayArea* area = play::PlayArea::Running();
    ASSERT_NE(area, nullptr);
    // Through the intro nothing is tapped: the board is busy.
    Run(3.7);
    EXPECT_EQ(play::AutoplayTaps(), tapsBefore);
    EXPECT_EQ(area->MovesLabel->Text(), "22");
    // Once the board is ready it taps within its thinking time, and a move is spent.
    double waited = 0;
    while (area->BoardBack->Opacity() != 255 && waited < 10) {
        Run(1.0 / 60);
        waited += 1.0 / 60;
    }
    ASSERT_EQ(area->BoardBack->Opacity(), 255);
    Run(0.35);
    EXPECT_EQ(play::AutoplayTaps(), tapsBefore + 1);
    EXPECT_EQ(area->MovesLabel->Text(), "21");
    EXPECT_EQ(area->BoardBack->Opacity(), 254);
    // No second tap while that move resolves.
    Run(0.5);
    EXPECT_EQ(play::AutoplayTaps(), tapsBefore + 1);
}

}  // namespace
}  // namespace play_test
