// The tutorial over the real play screen: opening by itself at the end of the level intro, the
// settings button's index, the board deaf while it is up, and the autoplay closing it.

#include <functional>

#include "src/board/level_data.h"
#include "src/play/autoplay.h"
#include "src/play/bot_link.h"
#include "src/play/play_area.h"
#include "src/play/play_popups.h"
#include "src/play/play_setup.h"
#include "src/play/popup_shell.h"
#include "src/tutorial/tutorial_state.h"
#include "tests/tutorial/tutorial_fixture.h"

namespace tutorial_test {
namespace {

using tutorial::TutorialPopup;

class PlayScenario : public TutorialTest {
  protected:
    void TearDown() override {
        play::StopAutoplay();
        play::SetPlayShellFactory(nullptr);
        TutorialTest::TearDown();
    }
    // A fresh play screen for `level`, run through its 3.5 s intro.
    play::PlayArea* StartLevel(int level) {
        engine::Director::Get().Reset();
        engine::Settings().SetInt("LevelNumber", level);
        play::SeedRules(5);
        engine::Director::Get().RunScene(play::PlayArea::CreateScene());
        area_ = play::PlayArea::Running();
        Run(3.55);
        return area_;
    }
    TutorialPopup* Popup() const { return tutorial::FindTutorialPopup(*area_); }

    play::PlayArea* area_ = nullptr;
};

// The first catalogue level whose record satisfies `want`, or 0.
int FirstLevel(const std::function<bool(const board::LevelRecord&)>& want) {
    for (const board::LevelRecord& r : board::BuiltInCatalogue())
        if (want(r)) return r.level;
    return 0;
}

bool ColouredBoxes(const board::LevelRecord& r) {
    for (int c = 0; c < 5; ++c)
        if (!r.boxes[static_cast<std::size_t>(c)].empty()) return true;
    return false;
}

TEST_F(PlayScenario, OneTutorialPerLevelStartEachKindOnce) {
    const int letters = FirstLevel([](const board::LevelRecord& r) {
        return !r.letterBoxes.empty() && r.boxes[5].empty() && r.eggs.empty() && r.balloons.empty() &&
               r.jugs.empty() && r.grass.empty();
    });
    const int colouredOnly = FirstLevel([](const board::LevelRecord& r) {
        return ColouredBoxes(r) && r.boxes[5].empty() && r.eggs.empty() && r.balloons.empty() &&
               r.jugs.empty() && r.grass.empty() && r.letterBoxes.empty();
    });
    const int boxesAndEggs = FirstLevel([](const board::LevelRecord& r) {
        return !r.boxes[5].empty() && !r.eggs.empty() && r.balloons.empty() && r.jugs.empty() &&
               r.grass.empty();
    });
    const int balloons = FirstLevel(
        [](const board::LevelRecord& r) { return !r.balloons.empty() && r.jugs.empty() && r.grass.empty(); });
    ASSERT_TRUE(letters && colouredOnly && boxesAndEggs && balloons)
        << "the catalogue lacks a level this test needs";
    struct Start {
        int level;
        int topic;  // -1: none opens
    };
    const Start starts[] = {{letters, 10},      {letters, 6},      {letters, -1},
                            {colouredOnly, -1}, {boxesAndEggs, 2}, {boxesAndEggs, 1},
                            {boxesAndEggs, -1}, {balloons, 0},     {1, -1}};
    for (const Start& s : starts) {
        StartLevel(s.level);
        SCOPED_TRACE("level " + std::to_string(s.level));
        TutorialPopup* popup = Popup();
        if (s.topic < 0) {
            EXPECT_EQ(popup, nullptr);
            EXPECT_EQ(TutorialFlags().DemoNum, -1);
            EXPECT_FALSE(TutorialFlags().isTutorialPop);
            continue;
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(TutorialFlags().DemoNum, s.topic);
        EXPECT_EQ(popup->ZOrder(), 6);
        Run(0.6);
        EXPECT_TRUE(popup->TopicShown());
        EXPECT_EQ(popup->TitleLabel->Text(), tutorial::TopicTitle(s.topic));
        EXPECT_EQ(popup->Demo->Topic(), s.topic);
    }
    for (const char* flag : {"Demo_First", "Letter_First", "Box_First", "Egg_First", "Balon_First"})
        EXPECT_TRUE(engine::Settings().GetBool(flag)) << flag;
    for (const char* flag : {"Jug_First", "Grass_First"})
        EXPECT_FALSE(engine::Settings().GetBool(flag)) << flag;
}

TEST_F(PlayScenario, TheBoardIgnoresTapsWhileTheTutorialIsUpAndPlaysAfterItCloses) {
    play::PlayArea* area = StartLevel(1);
    TutorialPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Demo->Topic(), 10);
    // The first check settles the board: at once, or after a run that blasts by itself.
    for (int frame = 0; frame < 600 && !area->BoardReady(); ++frame) Run(1.0 / 60);
    ASSERT_TRUE(area->BoardReady());
    const int moves = area->model.movesLeft;
    const int cell = play::BotChooseTap(area->model);
    ASSERT_GE(cell, 0);
    TapWorld(area->CellWorldCentre(cell));
    EXPECT_EQ(area->model.movesLeft, moves);
    EXPECT_TRUE(area->BoardReady());

    Tap(popup->TopicClose);  // opened on a topic: closes the whole popup
    Run(0.6);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(TutorialFlags().isTutorialPop);
    TapWorld(area->CellWorldCentre(cell));
    EXPECT_EQ(area->model.movesLeft, moves - 1);
}

TEST_F(PlayScenario, SettingsButtonOpensTheIndexOnce) {
    engine::Settings().SetBool("Demo_First", true);
    play::PlayArea* area = StartLevel(2);
    ASSERT_EQ(Popup(), nullptr);
    TutorialFlags().DemoNum = 4;  // whatever the last popup left
    play::OpenTutorialIndex(*area);
    play::OpenTutorialIndex(*area);  // a second press while it is up opens no second popup
    int popups = 0;
    for (const auto& child : area->Children())
        if (dynamic_cast<TutorialPopup*>(child.get())) ++popups;
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(TutorialFlags().DemoNum, -1);
    Run(0.6);
    EXPECT_TRUE(Popup()->IndexShown());
    EXPECT_TRUE(play::PopupOfOtherClassOpen());
}

// Through the real settings popup: its tutorial button opens the index over it; closing the
// tutorial leaves the settings popup as it was.
TEST_F(PlayScenario, TheSettingsPopupsTutorialButtonOpensTheIndex) {
    play::InstallPopups();
    engine::Settings().SetBool("Demo_First", true);
    play::PlayArea* area = StartLevel(2);
    Run(0.5);
    Tap(area->SettingsButton);
    Run(0.6);
    play::PopupShell* shell = play::PopupShell::Of(*area);
    ASSERT_NE(shell, nullptr);
    play::PlayPopups& popups = shell->Popups();
    ASSERT_TRUE(popups.SettingsPopup->Visible());
    Tap(popups.TutorialButton);
    Run(0.6);
    TutorialPopup* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IndexShown());
    EXPECT_EQ(TutorialFlags().DemoNum, -1);
    Tap(popups.SettingsClose);  // under the tutorial: not heard
    Run(0.6);
    EXPECT_TRUE(popups.SettingsPopup->Visible());
    Tap(popup->IndexClose);
    Run(0.6);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(popups.SettingsPopup->Visible());
}

TEST_F(PlayScenario, AutoplayClosesTheTutorialAndPlaysOn) {
    StartLevel(1);
    ASSERT_NE(Popup(), nullptr);
    const int taps = play::AutoplayTaps();
    play::StartAutoplay(0.3f);
    Run(1.5);
    EXPECT_EQ(Popup(), nullptr);
    // Its first tap waits for the board to settle.
    for (int frame = 0; frame < 600 && play::AutoplayTaps() == taps; ++frame) Run(1.0 / 60);
    EXPECT_GT(play::AutoplayTaps(), taps);
    EXPECT_LT(area_->model.movesLeft, 22);
}

}  // namespace
}  // namespace tutorial_test
