// The play screen's build: the heads-up display where it belongs, the goals laid out, the level
// intro's timing, and the level-1 hint.

#include "tests/play/play_fixture.h"

#include "src/app/screen_adaptation.h"
#include "src/play/board_effects.h"
#include "src/play/goal_layout.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"

namespace play_test {
namespace {

using engine::Vec2;

// A 6 x 6 board of alternating colours (no two touching chains of one colour would make the first
// check re-colour it; this one has touching pairs but no connected run of three).
constexpr const char* kSixBySix = R"(size 6 6
0- 1- 0- 1- 0- 1-
2| 3| 2| 3| 2| 3|
0- 1- 0- 1- 0- 1-
2| 3| 2| 3| 2| 3|
0- 0- 1- 1- 2- 2-
3| 3| 2| 2| 1| 1|
)";

// Gives the layout tests one known board, so that their expected numbers don't hang on what the
// level catalogue holds.
class PlayLayoutTest : public ScreenTest {
  protected:
    // The level number and the board go in before the scene is created, because the screen takes
    // both up while it is being built. No frame is run here: a test sees the screen as it stands
    // at time zero and advances the clock itself. The pointer is good until the director is reset.
    play::PlayArea* Start(int level, std::vector<int> goalKinds = {5}, std::vector<int> goalCounts = {30}) {
        engine::Settings().SetInt("LevelNumber", level);
        board::Board b = BoardFrom(kSixBySix);
        b.GoalKinds = std::move(goalKinds);
        b.GoalCounts = std::move(goalCounts);
        b.movesLeft = 20;
        // The four colours that kSixBySix is written in.
        b.LevelColours = {0, 1, 2, 3};
        play::SetBoardForNextScreen(b);
        engine::Director::Get().RunScene(play::PlayArea::CreateScene());
        return play::PlayArea::Running();
    }
};

// The order of the positions matters, since they are goal indices. An odd count puts goal 0 at 175
// and then alternates left and right; an even count starts with a pair about the centre, as 140
// and 210 for four goals. Six goals stand 60 apart, exactly one icon width, so that is the last
// count shown here at full scale.
TEST(GoalLayout, IconsFillOutwardsFromTheCentre) {
    const std::vector<std::vector<float>> expected = {{175},
                                                      {125, 225},
                                                      {175, 100, 250},
                                                      {140, 210, 70, 280},
                                                      {175, 105, 245, 40, 310},
                                                      {160, 220, 100, 280, 40, 320}};
    for (std::size_t n = 1; n <= expected.size(); ++n) {
        const play::GoalLayout layout = play::LayOutGoalIcons(static_cast<int>(n), 356, 60);
        EXPECT_EQ(layout.x, expected[n - 1]) << n << " goals";
        EXPECT_EQ(layout.iconScale, 1.0f);
    }
}

TEST(GoalLayout, MoreThanSixGoalsSpreadAndShrinkWithoutOverlap) {
    for (int n : {7, 8, 12}) {
        const play::GoalLayout layout = play::LayOutGoalIcons(n, 356, 60);
        ASSERT_EQ(layout.x.size(), static_cast<std::size_t>(n));
        for (std::size_t i = 1; i < layout.x.size(); ++i)
            EXPECT_GE(layout.x[i] - layout.x[i - 1], 60 * layout.iconScale) << n << " goals, icon " << i;
        // Positions are icon centres, so half a scaled icon has to fit at each end of the panel.
        EXPECT_GE(layout.x.front() - 30 * layout.iconScale, 0);
        EXPECT_LE(layout.x.back() + 30 * layout.iconScale, 356);
    }
}

// No frame runs in this test, so it checks the screen as built, before the intro moves anything.
// Most positions are relative to the node's own parent, not to the world.
TEST_F(PlayLayoutTest, HudSitsWhereTheLayoutPutsIt) {
    play::PlayArea* area = Start(2, {0, 2, 7}, {10, 12, 4});
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->PlayBackground->Position(), Vec2(320, 568));
    EXPECT_EQ(area->MovesBox->Position(), Vec2(80, 125));
    EXPECT_EQ(area->CoinPanel->Position(), Vec2(80, 40));
    EXPECT_EQ(area->GoalPanel->Position(), Vec2(330, 100));
    EXPECT_EQ(area->SettingsButton->Position(), Vec2(570, 110));
    EXPECT_EQ(area->LevelLabel->Text(), "LVL - 2");
    EXPECT_EQ(area->LevelLabel->Position(), Vec2(570, 40));
    EXPECT_EQ(area->MovesLabel->Text(), "20");
    // The tag carries the remaining moves as a number beside the text, so the two have to change
    // together.
    EXPECT_EQ(area->MovesLabel->Tag(), 20);
    // The 200 coins come from the settings written in SetUp.
    EXPECT_EQ(area->CoinLabel->Text(), "200");
    EXPECT_EQ(area->HintButtons[0]->Position(), Vec2(220, 190));
    EXPECT_EQ(area->HintButtons[1]->Position(), Vec2(420, 190));
    EXPECT_EQ(area->BottomStrip->Position(), Vec2(320, 100));
    EXPECT_EQ(area->BottomStrip->ZOrder(), 1000);
    EXPECT_EQ(area->PopupBackdrop->ZOrder(), 5);
    EXPECT_EQ(area->BoardLayer->ZOrder(), 1);
    // Board coordinates are those of the frame, 75 units lower.
    EXPECT_EQ(area->BoardLayer->ToWorld({320, 668}), Vec2(320, 593));
    // Three goals: the first in the middle, the second left of it, the third right.
    ASSERT_EQ(area->GoalIcons.size(), 3u);
    const float y = area->GoalPanel->ContentSize().height * 0.5f;
    EXPECT_EQ(area->GoalIcons[0]->Position(), Vec2(175, y));
    EXPECT_EQ(area->GoalIcons[1]->Position(), Vec2(100, y));
    EXPECT_EQ(area->GoalIcons[2]->Position(), Vec2(250, y));
    // The picture follows the goal's kind, here 7, and not its index 2.
    EXPECT_EQ(area->GoalIcons[2]->PictureFile(), "PA_Goal7.png");
    EXPECT_EQ(area->GoalLabels[1]->Text(), "12");
    // The label and the tick share one place because the tick takes over from the count once the
    // goal is met.
    EXPECT_EQ(area->GoalLabels[1]->Position(), Vec2(100, y - 45));
    EXPECT_EQ(area->GoalTicks[1]->Position(), Vec2(100, y - 45));
    EXPECT_FALSE(area->GoalTicks[1]->Visible());
    // The board: one sprite per cell on its slot, the backdrop busy, the joints parked.
    ASSERT_EQ(area->Cells.size(), 36u);
    // Cell 0 is the bottom left and cell 35 the top right, with slots 74 apart: 134 + 5 * 74 = 504
    // and 485 + 5 * 74 = 855. The last text row is therefore the bottom one, and its first entry
    // "3|" gives cell 0 colour 3 and a rotation of 90.
    EXPECT_EQ(area->Cells[0]->Position(), Vec2(134, 485));
    EXPECT_EQ(area->Cells[35]->Position(), Vec2(504, 855));
    EXPECT_EQ(area->Cells[0]->PictureFile(), "PA_Chain13.png");
    EXPECT_EQ(area->Cells[0]->Rotation(), 90);
    // The backdrop's opacity doubles as the board's state: 254 is busy and 255 is ready, a
    // difference the eye can't see.
    EXPECT_EQ(area->BoardBack->Opacity(), 254);
    EXPECT_FLOAT_EQ(area->BoardBack->ScaleX(), 0.75f);
    EXPECT_NEAR(area->BoardBack->ScaleY(), 0.6667f, 1e-4);
    EXPECT_EQ(area->JointPool.size(), 50u);
    // Unused joints wait far outside the frame; the move tests tell placed ones by an x below
    // 1000.
    EXPECT_EQ(area->JointPool[49]->Position(), Vec2(100000, 100000));
}

// The checks stand just before and after each change, so a shift of a few frames in the intro
// shows up. Run rounds to whole frames: the steps below add up to 226 frames, one more than the
// 225 that make 3.75 s.
TEST_F(PlayLayoutTest, IntroSlidesTheTopPanelHomeAndWakesTheSettingsButton) {
    play::PlayArea* area = Start(3);
    // During the intro the panel's order is one above the backdrop's 5; on arrival it falls to 0.
    EXPECT_EQ(area->TopPanel->ZOrder(), 6);
    EXPECT_EQ(area->PopupBackdrop->Opacity(), 255);
    Run(0.05);
    EXPECT_EQ(area->TopPanel->Position(), Vec2(320, 620));
    Run(2.9);  // 2.95 s
    EXPECT_EQ(area->TopPanel->Position(), Vec2(320, 620));
    EXPECT_EQ(area->PopupBackdrop->Opacity(), 255);
    EXPECT_FLOAT_EQ(area->SettingsButton->Scale(), 0);
    Run(0.3);  // 3.25 s: half way
    EXPECT_GT(area->TopPanel->Y(), 620);
    EXPECT_LT(area->TopPanel->Y(), 1035);
    EXPECT_GT(area->PopupBackdrop->Opacity(), 0);
    EXPECT_LT(area->PopupBackdrop->Opacity(), 255);
    Run(0.27);  // 3.52 s: arrived
    EXPECT_NEAR(area->TopPanel->X(), 320, 1e-3);
    EXPECT_NEAR(area->TopPanel->Y(), 1035, 1e-3);
    EXPECT_EQ(area->TopPanel->ZOrder(), 0);
    EXPECT_EQ(area->PopupBackdrop->Opacity(), 0);
    EXPECT_EQ(area->BoardBack->Opacity(), 254);  // still busy until the first check
    Run(0.2);                                    // 3.72 s: the first check is due at 3.75 s
    EXPECT_EQ(area->BoardBack->Opacity(), 254);
    Run(0.05);
    EXPECT_FLOAT_EQ(area->SettingsButton->Scale(), 1);
    EXPECT_EQ(area->BoardBack->Opacity(), 255);  // the first check made the board ready
    // The hint belongs to level 1, and this is level 3.
    EXPECT_EQ(area->FirstLevelHint, nullptr);
}

// The frame size and the published layout are set before Start, so that the screen is built for
// the tall frame. The intro should then end 40 units below the usual scaled place.
TEST_F(PlayLayoutTest, TallScreenLowersTheTopPanel) {
    engine::Director::Get().SetFrameSize({1080, 2160});
    PublishScreenLayout(ComputeScreenLayout({1080, 2160}));
    // The last check below relies on this 40, so the test stops here if the layout gives another
    // value.
    ASSERT_FLOAT_EQ(Screen().LongdeviceScaleYDiff, 40);
    play::PlayArea* area = Start(3);
    Run(3.6);
    const Vec2 home = ScaledPos(320, 1035);
    EXPECT_FLOAT_EQ(area->TopPanel->X(), home.x);
    EXPECT_FLOAT_EQ(area->TopPanel->Y(), home.y - 40);
}

// The label is there from the start but transparent, and has faded in fully by 4.1 s. Its tag
// names the text on show: 1 here, and 2 after the first move.
TEST_F(PlayLayoutTest, LevelOneShowsItsHintAfterTheIntro) {
    play::PlayArea* area = Start(1);
    ASSERT_NE(area->FirstLevelHint, nullptr);
    EXPECT_EQ(area->FirstLevelHint->Text(), "Tap on the Chain to connect it with\nnearBy same color chain !");
    EXPECT_EQ(area->FirstLevelHint->Opacity(), 0);
    EXPECT_EQ(area->FirstLevelHint->Tag(), 1);
    EXPECT_EQ(area->FirstLevelHint->Position(), Vec2(320, 300));
    Run(4.1);
    EXPECT_EQ(area->FirstLevelHint->Opacity(), 255);
}

// Zero and negative numbers both fall back to level 1, hint included. SetUp clears the captured
// log, so the count of 2 means one line for each of the two starts.
TEST_F(PlayLayoutTest, LostLevelNumberStartsLevelOne) {
    for (int saved : {0, -3}) {
        play::PlayArea* area = Start(saved);
        EXPECT_EQ(area->levelNumber, 1) << saved;
        EXPECT_EQ(area->LevelLabel->Text(), "LVL - 1");
        EXPECT_NE(area->FirstLevelHint, nullptr);
        engine::Director::Get().Reset();
    }
    EXPECT_EQ(LogLinesContaining("is not a level; starting level 1"), 2);
}

TEST_F(PlayLayoutTest, LevelsFromTheCatalogueHaveTheirBoardsGoalsAndMoves) {
    // No fixture: the screen looks the level up and builds its board.
    struct Case {
        int level;
        // Null where the test leaves the number of moves unchecked.
        const char* moves;
        std::size_t goals;
        std::size_t cells;
        const char* backdrop;
        float scaleX;
    };
    const Case cases[] = {
        {1, "22", 1, 36, "PA_Back0.png", 0.75f},     // 6 x 6
        {2, "23", 4, 42, "PA_Back0.png", 0.75f},     // 6 x 7
        {11, nullptr, 3, 40, "PA_Back2.png", 1.0f},  // the diamond
        {4, nullptr, 3, 43, "PA_Back3.png", 1.0f},   // the triangle
    };
    for (const Case& c : cases) {
        engine::Settings().SetInt("LevelNumber", c.level);
        engine::Director::Get().RunScene(play::PlayArea::CreateScene());
        play::PlayArea* area = play::PlayArea::Running();
        if (c.moves) {
            EXPECT_EQ(area->MovesLabel->Text(), c.moves) << c.level;
        }
        EXPECT_EQ(area->GoalIcons.size(), c.goals) << c.level;
        EXPECT_EQ(area->Cells.size(), c.cells) << c.level;
        EXPECT_EQ(area->BoardBack->PictureFile(), c.backdrop) << c.level;
        EXPECT_FLOAT_EQ(area->BoardBack->ScaleX(), c.scaleX) << c.level;
        // Every cell sprite sits on its slot, drawn from its kind.
        for (std::size_t i = 0; i < area->Cells.size(); ++i) {
            // Cells, model.Slots and model.Cells share one index, also on the shaped boards, where
            // the cells don't fill a rectangle.
            EXPECT_EQ(area->Cells[i]->Position(), play::ToVec(area->model.Slots[i]))
                << c.level << " cell " << i;
            EXPECT_EQ(area->Cells[i]->PictureFile(), play::CellPicture(area->model.Cells[i])) << c.level;
        }
        // Clears this level's screen before the next one is built; area must not be used after it.
        engine::Director::Get().Reset();
    }
}

// The checks fall at 1.45 s and 1.55 s, either side of the wake-up. The key is pressed only once
// it is enabled, so the unchanged screen shows that an awake key does nothing, not that a sleeping
// one was ignored.
TEST_F(PlayLayoutTest, BackKeyWakesAfterOneAndAHalfSecondsAndDoesNothing) {
    play::PlayArea* area = Start(3);
    EXPECT_FALSE(area->BackKeyEnabled());
    Run(1.45);
    EXPECT_FALSE(area->BackKeyEnabled());
    Run(0.1);
    EXPECT_TRUE(area->BackKeyEnabled());
    engine::Director::Get().KeyPressed(engine::Key::Back);
    engine::Director::Get().KeyReleased(engine::Key::Back);
    Run(0.1);
    EXPECT_EQ(play::PlayArea::Running(), area);
}

}  // namespace
}  // namespace play_test
