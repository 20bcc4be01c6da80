// The hammer and the bomb on the real play screen: locked and unlocked buttons, the placing
// overlay, the cells each tool takes, what each charges, and cancel.

#include "tests/popups/popup_fixture.h"

namespace popups_test {
namespace {

using engine::Vec2;

// An egg (cell 14) and a bomb booster (cell 15) in the middle of the board.
constexpr const char* kEggBoard = R"(size 6 6
1| 2- 3| 1- 2| 3-
2- 3| 1- 2| 3- 1|
3| 1- 2| 3- 1| 2-
1- 2| e1 bm 2- 3|
2| 3- 1| 2- 3| 1-
0- 0| 0- 3| 1- 2|
)";

class HintToolsTest : public PopupTest {
  protected:
    static play::HintTools& Hints(play::PlayArea* area) { return ShellOf(area).Hints(); }
    static void TapButton(play::PlayArea* area, int k) {
        TapNode(area->HintButtons[static_cast<std::size_t>(k)]);
    }
    // Opens the overlay of tool k and waits until it is placing.
    static void Choose(play::PlayArea* area, int k) {
        TapButton(area, k);
        Run(0.7);
        ASSERT_EQ(Hints(area).ShadeOpacity(), 255);
        ASSERT_EQ(area->SelectedHint, k);
    }
    static std::vector<int> Hidden(play::PlayArea* area) {
        std::vector<int> cells;
        for (int i = 0; i < static_cast<int>(area->Cells.size()); ++i)
            if (!area->Cells[static_cast<std::size_t>(i)]->Visible()) cells.push_back(i);
        return cells;
    }
};

TEST_F(HintToolsTest, ButtonsLockUntilTheirLevels) {
    const struct {
        int level;
        bool hammer, bomb;
    } cases[] = {{9, false, false}, {10, true, false}, {19, true, false}, {20, true, true}};
    for (const auto& c : cases) {
        play::PlayArea* area = Start(c.level, {0}, {50});
        play::HintTools& h = Hints(area);
        const bool open[2] = {c.hammer, c.bomb};
        const char* locked[2] = {"Level\n10", "Level\n20"};
        for (int k = 0; k < 2; ++k) {
            const std::size_t i = static_cast<std::size_t>(k);
            SCOPED_TRACE("level " + std::to_string(c.level) + " tool " + std::to_string(k));
            EXPECT_EQ(area->HintButtons[i]->Opacity(), open[k] ? 255 : 254);
            EXPECT_EQ(h.HintIcons[i]->Scale(), open[k] ? 1.0f : 0.0f);
            EXPECT_EQ(h.HintLocks[i]->Visible(), !open[k]);
            EXPECT_EQ(h.HintLevelLabels[i]->Text(), open[k] ? "" : locked[k]);
            // On the frame's own shape the price is lifted onto the button's rim (see below).
            EXPECT_EQ(h.HintPriceTags[i]->Y(), open[k] ? -9.0f : 100000.0f);
        }
    }
}

// The price goes 28 units under its button where all of it shows above the banner strip, and is
// lifted only as far as it must be where it would not: on a 16:9 screen and a tablet its bottom
// edge ends on the top of the banner's band; on a 9:21 screen, with room to spare, it stays at 28
// units under.
TEST_F(HintToolsTest, PricesMoveUpOnlyAsFarAsTheBannerStripNeeds) {
    const struct {
        engine::Size window;
        float tagY;
    } cases[] = {{{640, 1136}, -9.0f}, {{1080, 2520}, -28.0f}, {{1536, 2048}, -9.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        engine::Director::Get().Reset();
        const ScreenLayout layout = ComputeScreenLayout(c.window);
        PublishScreenLayout(layout);
        engine::Settings().SetInt("LevelNumber", 20);
        engine::Director::Get().RunScene(play::PlayArea::CreateScene());
        play::PlayArea* area = play::PlayArea::Running();
        play::HintTools& h = Hints(area);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(h.HintPriceTags[i]->Y(), c.tagY);
            EXPECT_GE(h.HintPriceTags[i]->WorldBoundingBox().MinY(), BannerBandTop() - 1e-3f);
        }
    }
    PublishScreenLayout(ComputeScreenLayout({640, 1136}));
}

TEST_F(HintToolsTest, LockedToolShowsItsLevelOncePerSecond) {
    play::PlayArea* area = Start(9, {0}, {50});
    auto notes = [area] {
        int n = 0;
        for (const auto& child : area->Children()) {
            auto* l = dynamic_cast<engine::Label*>(child.get());
            if (l && !l->IsBeingRemoved() && l->Text() == "Unlock at\nLevel 10") ++n;
        }
        return n;
    };
    TapButton(area, 0);
    Run(0.5);
    TapButton(area, 0);
    Run(0.1);
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(Hints(area).ShadeOpacity(), 0) << "a locked tool opens nothing";
    Run(0.5);  // the guard has run out
    TapButton(area, 0);
    Run(0.1);
    EXPECT_EQ(notes(), 2);
    Run(1.5);
    EXPECT_EQ(notes(), 0) << "the notes rise, fade and go";
    EXPECT_EQ(Coins(), 200);
}

TEST_F(HintToolsTest, ShortWalletOpensFreeCoinsInstead) {
    const struct {
        int k, coins;
        bool overlay;
    } cases[] = {{0, 49, false}, {0, 50, true}, {1, 99, false}, {1, 100, true}};
    for (const auto& c : cases) {
        engine::Settings().SetInt("TotalCoins", c.coins);
        play::PlayArea* area = Start(20, {0}, {50});
        TapButton(area, c.k);
        Run(0.7);
        SCOPED_TRACE("tool " + std::to_string(c.k) + " with " + std::to_string(c.coins));
        EXPECT_EQ(Hints(area).ShadeOpacity(), c.overlay ? 255 : 0);
        EXPECT_EQ(Popups(area).FreeCoinsPopup->Visible(), !c.overlay);
        EXPECT_EQ(Coins(), c.coins) << "choosing a tool charges nothing";
    }
}

TEST_F(HintToolsTest, HammerTakesOneCellForFifty) {
    engine::Settings().SetInt("TotalCoins", 50);
    play::PlayArea* area = Start(20, {0}, {50});
    Choose(area, 0);
    EXPECT_EQ(Hints(area).HintText->Text(), "remove a single chain!");
    TapCell(area, 9);
    EXPECT_EQ(Coins(), 0) << "charged when used";
    EXPECT_EQ(area->model.MoveList, std::vector<int>{9});
    EXPECT_EQ(area->Cells[9]->Opacity(), 254);
    EXPECT_FALSE(area->BoardReady());
    EXPECT_EQ(area->SelectedHint, play::kNoHint);
    Run(0.3);
    EXPECT_EQ(area->CoinLabel->Text(), "0") << "counted down over 0.25 s";
    Run(1.1);
    EXPECT_TRUE(area->Cells[9]->Visible()) << "the hammer is still swinging";
    Run(0.3);
    EXPECT_EQ(Played("HammerTap.mp3"), 1);
    EXPECT_EQ(Hidden(area), std::vector<int>{9});
    EXPECT_EQ(Hints(area).ShadeOpacity(), 0);
    Run(3.0);
    EXPECT_TRUE(area->BoardReady()) << "the move runs to its end";
    EXPECT_EQ(area->model.movesLeft, 20) << "a tool spends no move";
}

TEST_F(HintToolsTest, HammerIgnoresEggsAndBoosters) {
    play::PlayArea* area = Start(20, {0}, {50}, 20, kEggBoard);
    Choose(area, 0);
    TapCell(area, 14);  // egg
    TapCell(area, 15);  // bomb booster
    Run(0.5);
    EXPECT_EQ(Hints(area).ShadeOpacity(), 255) << "the overlay stays open";
    EXPECT_TRUE(area->model.MoveList.empty());
    EXPECT_EQ(Coins(), 200);
    TapCell(area, 13);  // a chain next to them
    EXPECT_EQ(area->model.MoveList, std::vector<int>{13});
    EXPECT_EQ(Coins(), 150);
}

TEST_F(HintToolsTest, BombClearsTheChainAndItsEightNeighboursForAHundred) {
    play::PlayArea* area = Start(20, {0}, {50}, 20, kEggBoard);
    Choose(area, 1);
    TapCell(area, 14);  // the egg is no chain: nothing
    EXPECT_TRUE(area->model.MoveList.empty());
    TapCell(area, 21);  // a chain above the egg
    // The row below, its own row and the row above, columns 2 to 4; the booster (kind 15) in the
    // area stays, the egg takes a hit.
    const std::vector<int> area9 = {14, 16, 20, 21, 22, 26, 27, 28};
    EXPECT_EQ(area->model.MoveList, area9);
    for (int c : area9) EXPECT_EQ(area->Cells[static_cast<std::size_t>(c)]->Opacity(), 254) << c;
    EXPECT_EQ(area->Cells[15]->Opacity(), 255);
    EXPECT_EQ(Coins(), 100);
    Run(0.95);
    EXPECT_TRUE(Hidden(area).empty()) << "the bomb blows after 1 s";
    Run(0.1);
    EXPECT_EQ(Played("bomb.mp3"), 1);
    // Chains go; the egg takes a hit and stays.
    EXPECT_EQ(Hidden(area), (std::vector<int>{16, 20, 21, 22, 26, 27, 28}));
    Run(3.0);
    EXPECT_TRUE(area->BoardReady());
}

TEST_F(HintToolsTest, CancelChargesNothingAndTheToolOpensAgain) {
    play::PlayArea* area = Start(20, {0}, {50});
    for (int round = 0; round < 2; ++round) {
        Choose(area, 1);
        TapNode(Hints(area).HintCancel);
        Run(0.5);
        EXPECT_EQ(Hints(area).ShadeOpacity(), 0);
        EXPECT_EQ(Hints(area).HintCancel->Scale(), 0.0f);
        EXPECT_EQ(Hints(area).HintTool->Scale(), 0.0f);
        EXPECT_EQ(Coins(), 200);
        EXPECT_TRUE(area->BoardReady());
    }
    // Taps on the board are moves again.
    TapCell(area, 0);
    EXPECT_EQ(area->model.movesLeft, 19);
}

}  // namespace
}  // namespace popups_test
