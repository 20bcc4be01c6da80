#pragma once
// Scenario tests of the popups, the wallet and the hint tools: the real play screen with its full
// shell, headless on the virtual clock, driven by touches at the places a player would tap.

#include "tests/play/play_fixture.h"

#include <algorithm>

#include "src/app/rate_us_popup.h"
#include "src/host/native_ad_network.h"
#include "src/moves/move_cycle.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"
#include "src/play/popup_shell.h"
#include "src/play/rules_link.h"

namespace popups_test {

// Colours 1 to 3 never touch their own colour; the bottom row (cells 0 to 5) starts with a path of
// three colour-0 links (cells 0, 1, 2). Cells count from the bottom-left corner, row by row.
inline constexpr const char* kPathBoard = R"(size 6 6
1| 2- 3| 1- 2| 3-
2- 3| 1- 2| 3- 1|
3| 1- 2| 3- 1| 2-
1- 2| 3- 1| 2- 3|
2| 3- 1| 2- 3| 1-
0- 0| 0- 3| 1- 2|
)";

class PopupTest : public play_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        play::InstallPopups();
        RateUsState().isRateUsPopup = false;
        NativeAdNetwork::getInstance()->RewardAdResult = 0;
    }

    // A play screen for `level` on `text`, run through its intro until the board is ready.
    play::PlayArea* Start(int level, std::vector<int> kinds, std::vector<int> counts, int moves = 20,
                          const char* text = kPathBoard) {
        // A table of cases starts each case on a clean director.
        if (engine::Director::Get().RunningScene()) {
            engine::Director& d = engine::Director::Get();
            d.Reset();
            d.SetFrameSize({640, 1136});
            d.SetDesignResolution({640, 1136}, engine::ResolutionPolicy::FixedWidth);
            RateUsState().isRateUsPopup = false;
        }
        engine::Settings().SetInt("LevelNumber", level);
        board::Board b = BoardFrom(text);
        b.GoalKinds = std::move(kinds);
        b.GoalCounts = std::move(counts);
        b.movesLeft = moves;
        b.LevelColours = {4};  // refills never make a colour the fixture uses
        play::SeedRules(11);
        play::SetBoardForNextScreen(b);
        engine::Director::Get().RunScene(play::PlayArea::CreateScene());
        play::PlayArea* area = play::PlayArea::Running();
        Run(3.8);
        EXPECT_TRUE(area->BoardReady());
        audio_->Clear();
        return area;
    }
    // The level-complete popup of a one-tap win, open and its buttons armed.
    play::PlayArea* WinOneTap(int level) {
        play::PlayArea* area = Start(level, {0}, {3});
        TapCell(area, 0);
        Run(2.2);
        EXPECT_EQ(area->Rules().Cycle().Phase(), moves::CyclePhase::Won);
        Run(2.0);
        return area;
    }
    // The add-moves popup after the last move, all of its buttons arrived.
    play::PlayArea* LoseOneTap(int coins) {
        engine::Settings().SetInt("TotalCoins", coins);
        play::PlayArea* area = Start(3, {0}, {50}, 1);
        TapCell(area, 0);
        Run(2.2);
        EXPECT_EQ(area->Rules().Cycle().Phase(), moves::CyclePhase::OutOfMoves);
        Run(1.8);
        return area;
    }

    static play::PopupShell& ShellOf(play::PlayArea* area) { return *play::PopupShell::Of(*area); }
    static play::PlayPopups& Popups(play::PlayArea* area) { return ShellOf(area).Popups(); }
    static void TapCell(play::PlayArea* area, int cell) { TapWorld(area->CellWorldCentre(cell)); }
    static void TapNode(const engine::Node* node) { TapWorld(node->Parent()->ToWorld(node->Position())); }
    static int Coins() { return engine::Settings().GetInt("TotalCoins"); }
    static void VideoAnswers(int result) { NativeAdNetwork::getInstance()->RewardAdResult = result; }
    int Played(const std::string& file) const {
        const std::vector<std::string> names = EffectNames();
        return static_cast<int>(std::count(names.begin(), names.end(), file));
    }
    static RateUsPopup* RateUs(play::PlayArea* area) {
        for (const auto& child : area->Children()) {
            auto* p = dynamic_cast<RateUsPopup*>(child.get());
            if (p && !p->IsBeingRemoved()) return p;
        }
        return nullptr;
    }
};

}  // namespace popups_test
