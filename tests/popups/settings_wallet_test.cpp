// The settings popup's switches and buttons, the free-coins popup and its grant, and the wallet's
// coin label: counting, the fit rule and the coin burst.

#include "tests/popups/popup_fixture.h"

#include "engine/platform.h"
#include "src/app/mode_scene.h"
#include "src/app/screen_adaptation.h"
#include "src/app/sound_switches.h"

namespace popups_test {
namespace {

using engine::RecordingAudio;

// Drives the settings popup, the free-coins popup and the wallet on a running play screen, by taps
// or by direct calls to the wallet. The saved TotalCoins changes at once while the coin label
// catches up over time, so many tests read both at chosen moments on the virtual clock.
// WithSettings waits 0.6 s because the popup's buttons can be used only after its touch gate, and
// it clears the recorded sounds so that later counts start from zero. A starting wallet has to be
// saved before Start builds the screen.
class SettingsWalletTest : public PopupTest {
  protected:
    // The settings popup open, its touch gate over.
    play::PlayArea* WithSettings() {
        play::PlayArea* area = Start(3, {0}, {50});
        TapNode(area->SettingsButton);
        Run(0.6);
        EXPECT_TRUE(Popups(area).SettingsPopup->Visible());
        EXPECT_FLOAT_EQ(Popups(area).SettingsPopup->Scale(), 1.0f);
        audio_->Clear();
        return area;
    }
};

TEST_F(SettingsWalletTest, ATapOnAButtonStillAtScaleZeroDuringTheIntroOpensNothing) {
    // The settings button wakes from scale 0 at the end of the intro; its box is a single point
    // until then, and a tap exactly there must not count.
    engine::Settings().SetInt("LevelNumber", 3);
    // The screen is built by hand because Start runs the 3.8 s intro to its end, and this tap has
    // to fall inside it.
    play::SeedRules(11);
    play::SetBoardForNextScreen(BoardFrom(kPathBoard));
    engine::Director::Get().RunScene(play::PlayArea::CreateScene());
    play::PlayArea* area = play::PlayArea::Running();
    Run(1.0);
    ASSERT_FLOAT_EQ(area->SettingsButton->Scale(), 0);
    // TapNode aims at the node's position, not at its box, so the touch lands exactly on the point
    // a button of scale 0 shrinks to.
    TapNode(area->SettingsButton);
    Run(0.6);
    EXPECT_FALSE(Popups(area).SettingsPopup->Visible());
}

TEST_F(SettingsWalletTest, SwitchesWriteTheirKeysAndPictures) {
    const struct {
        const char* key;
        // The flag in memory, which has to change together with the saved key.
        bool* global;
        int which;  // 0 haptics, 1 sound, 2 music
        const char* offIcon;
        const char* onIcon;
    } cases[] = {{"isVIBRATE", &Switches().VIBRATE, 0, "SetPopHaptic2.png", "SetPopHaptic1.png"},
                 {"isSOUND", &Switches().SOUND, 1, "SetPopSound2.png", "SetPopSound1.png"},
                 {"isMUSIC", &Switches().MUSIC, 2, "SetPopMusic2.png", "SetPopMusic1.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        play::PlayArea* area = WithSettings();
        play::PlayPopups& p = Popups(area);
        // Both arrays are indexed by `which`, so their order must stay haptics, sound, music.
        engine::Sprite* toggle[3] = {p.HapticsSwitch, p.SoundSwitch, p.MusicSwitch};
        engine::Sprite* icon[3] = {p.HapticsIcon, p.SoundIcon, p.MusicIcon};
        // The switches start on, so the first tap turns one off and the second turns it on again.
        // The flag, the key and both pictures are checked with no Run after the tap, since they
        // change with it and not after an animation.
        TapNode(toggle[c.which]);
        EXPECT_FALSE(*c.global);
        EXPECT_FALSE(engine::Settings().GetBool(c.key));
        EXPECT_EQ(toggle[c.which]->PictureFile(), "SetPopToggleOff.png");
        EXPECT_EQ(icon[c.which]->PictureFile(), c.offIcon);
        EXPECT_TRUE(area->TouchEnabled()) << "the switches have no touch gate";
        Run(0.3);
        TapNode(toggle[c.which]);
        EXPECT_TRUE(*c.global);
        EXPECT_TRUE(engine::Settings().GetBool(c.key));
        EXPECT_EQ(toggle[c.which]->PictureFile(), "SetPopToggleOn.png");
        EXPECT_EQ(icon[c.which]->PictureFile(), c.onIcon);
        // Only the haptics switch makes its tap sound both ways.
        EXPECT_EQ(Played("button_common.mp3"), c.which == 0 ? 2 : 1);
        Run(0.3);
    }
}

TEST_F(SettingsWalletTest, SoundOnTapIsPlayedBeforeTheVolumeReturns) {
    play::PlayArea* area = WithSettings();
    play::PlayPopups& p = Popups(area);
    TapNode(p.SoundSwitch);
    Run(0.3);
    TapNode(p.SoundSwitch);
    // Two taps leave one effect, because switching the sound off is silent. The recorded volume
    // shows the order: the click of the second tap still went out at 0.0001, and 1.0 was set after
    // it. Raising the volume first would record 1.0 here.
    const std::vector<RecordingAudio::Call> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].file, "button_common.mp3");
    EXPECT_FLOAT_EQ(effects[0].effectsVolume, 0.0001f);
    const std::vector<RecordingAudio::Call> volumes = audio_->CallsOf(RecordingAudio::Op::EffectsVolume);
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_FLOAT_EQ(volumes[0].volume, 0.0001f);
    EXPECT_FLOAT_EQ(volumes[1].volume, 1.0f);
}

TEST_F(SettingsWalletTest, CloseHidesThePopupAndHomeLeavesWithoutSaving) {
    play::PlayArea* area = WithSettings();
    play::PlayPopups& p = Popups(area);
    TapNode(p.SettingsClose);
    // Closing shuts the touch gate at the tap itself; the next tap on the settings button works
    // only because the 0.6 s below let it open again.
    EXPECT_FALSE(area->TouchEnabled());
    Run(0.6);
    EXPECT_FALSE(p.SettingsPopup->Visible());
    EXPECT_EQ(area->PopupBackdrop->Opacity(), 0);
    EXPECT_EQ(Played("PopCloseSnd.mp3"), 1);

    TapNode(area->SettingsButton);
    Run(0.6);
    TapNode(p.HomeButton);
    // Long enough for the change to the mode scene. From here on the checks use Running() and the
    // saved settings, not area or p, which belong to the screen just left.
    Run(1.2);
    EXPECT_EQ(play::PlayArea::Running(), nullptr);
    EXPECT_NE(ModeScene::Running(), nullptr);
    EXPECT_EQ(engine::Settings().GetInt("LevelNumber"), 3);
    EXPECT_EQ(Coins(), 200);
}

TEST_F(SettingsWalletTest, RateButtonAsksForTheReviewUntilItIsDone) {
    std::vector<std::string> links;
    engine::SetOpenLinkHandler([&links](const std::string& url) { links.push_back(url); });
    play::PlayArea* area = WithSettings();
    TapNode(Popups(area).RateButton);
    EXPECT_TRUE(links.empty()) << "the first time goes to the in-app review";
    Run(0.3);
    // Set by hand to stand for a finished review, so that the same button now opens the link.
    engine::Settings().SetBool("Is_Review_Done", true);
    TapNode(Popups(area).RateButton);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_NE(links[0].find("details?id="), std::string::npos);
    engine::SetOpenLinkHandler(nullptr);
}

TEST_F(SettingsWalletTest, FreeCoinsWatchedPaysAHundredAndCountsFast) {
    engine::Settings().SetInt("TotalCoins", 30);
    play::PlayArea* area = Start(20, {0}, {50});
    play::PlayPopups& p = Popups(area);
    // 30 coins are less than the hammer's price of 50, so its button opens the free-coins popup
    // instead of the placing overlay.
    TapNode(area->HintButtons[0]);
    Run(0.3);
    ASSERT_TRUE(p.FreeCoinsPopup->Visible());
    TapNode(p.WatchButton);
    Run(0.3);
    EXPECT_EQ(area->RewardPurpose, play::kRewardFreeCoins);
    Run(0.3);
    EXPECT_FALSE(p.FreeCoinsPopup->Visible()) << "the popup closed while the video plays";
    // SetUp left the answer at 0, so nothing has been paid up to here.
    VideoAnswers(1);
    Run(0.25);
    EXPECT_EQ(Coins(), 130) << "paid the moment it is granted";
    EXPECT_EQ(area->CoinLabel->Text(), "30");
    Run(1.3);
    EXPECT_EQ(area->CoinLabel->Text(), "30") << "the count waits 1.35 s";
    // Counting takes 100 x 0.003 = 0.3 s after the wait of 1.35 s, so it ends 1.65 s after the
    // grant. The three runs since the answer add up to 1.9 s.
    Run(0.35);
    EXPECT_EQ(area->CoinLabel->Text(), "130") << "100 steps of 0.003 s";
    EXPECT_EQ(Played("coin go effect.mp3"), 1);
    EXPECT_EQ(Played("buy_dressup_coin.mp3"), 1);
}

TEST_F(SettingsWalletTest, FreeCoinsCloseGrantsNothing) {
    engine::Settings().SetInt("TotalCoins", 30);
    play::PlayArea* area = Start(20, {0}, {50});
    // The bomb costs 100, so 30 coins lead to the same popup from this button too.
    TapNode(area->HintButtons[1]);
    Run(0.3);
    TapNode(Popups(area).FreeCoinsClose);
    Run(0.6);
    EXPECT_FALSE(Popups(area).FreeCoinsPopup->Visible());
    EXPECT_FALSE(ShellOf(area).Coins().VideoPending());
    EXPECT_TRUE(area->BoardReady());
    EXPECT_EQ(Coins(), 30);
}

TEST_F(SettingsWalletTest, CoinDecreaseCountsDownToTheWallet) {
    engine::Settings().SetInt("TotalCoins", 50);
    play::PlayArea* area = Start(3, {0}, {50});
    play::Wallet& w = ShellOf(area).Coins();
    w.CoinDecrease(50, 0.25f);
    EXPECT_EQ(Coins(), 0);
    // At 0.1 s of 0.25 s the label must be strictly between 50 and 0. A label that jumped straight
    // to the end, or had not started, would fail.
    Run(0.1);
    const int midway = std::stoi(area->CoinLabel->Text());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 50);
    Run(0.2);
    EXPECT_EQ(area->CoinLabel->Text(), "0");
}

TEST_F(SettingsWalletTest, OverlappingCountsEndOnTheWallet) {
    engine::Settings().SetInt("TotalCoins", 150);
    play::PlayArea* area = Start(3, {0}, {50});
    play::Wallet& w = ShellOf(area).Coins();
    w.Earn(100, 150, 0.003f);  // waits 1.35 s before it counts
    Run(0.5);
    // This count runs from 0.5 s to about 0.75 s, inside the wait of the first one, which counts
    // from 1.35 s to about 1.65 s. The wallet goes 150 + 100 - 50 = 200; if the later count ended
    // on the total known when it was started, the label would stay at 250.
    w.CoinDecrease(50, 0.25f);
    Run(2.0);
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(area->CoinLabel->Text(), "200");
}

TEST_F(SettingsWalletTest, CoinLabelFitsItsPanel) {
    play::PlayArea* area = Start(3, {0}, {50});
    play::Wallet& w = ShellOf(area).Coins();
    // The largest amount has to stay last, because the check after the loop reads the scale it
    // leaves behind.
    for (int coins : {7, 200, 99999, 123456789}) {
        // One coin too many is saved and then spent, so the wallet's own count writes the label: 8
        // goes to 7, 200 is reached from 201.
        engine::Settings().SetInt("TotalCoins", coins + 1);
        w.CoinDecrease(1, 0.01f);
        Run(0.05);
        const float width = area->CoinLabel->ContentSize().width;
        // ContentSize is the width before scaling, so a text 130 wide would need scale 0.5 to fill
        // the 65 units.
        if (width > 65)
            EXPECT_NEAR(width * area->CoinLabel->Scale(), 65.0f, 0.01f) << coins;
        else
            EXPECT_EQ(area->CoinLabel->Scale(), 1.0f) << coins;
    }
    EXPECT_LT(area->CoinLabel->Scale(), 1.0f) << "a nine-digit wallet is shrunk";
}

TEST_F(SettingsWalletTest, CoinBurstFliesTwelveCoinsToThePanel) {
    play::PlayArea* area = Start(3, {0}, {50});
    play::Wallet& w = ShellOf(area).Coins();
    w.Diamond_Effets();
    Run(0.7);
    const engine::Vec2 centre = ScaledPos(320, 568);
    for (engine::Sprite* coin : w.CoinSprites) {
        EXPECT_FLOAT_EQ(coin->Scale(), 1.0f);
        EXPECT_LE(std::abs(coin->X() - centre.x), 41.0f);
        EXPECT_LE(coin->Y() - centre.y, 41.0f);
        EXPECT_GE(coin->Y() - centre.y, -41.0f);
    }
    Run(1.0);
    // CoinPanel's position is in TopPanel's space while the coins are children of the area, so it
    // goes through world space first. The coins end 40 units left of the panel's position.
    const engine::Vec2 panel =
        area->ToNode(area->TopPanel->ToWorld(area->CoinPanel->Position())) - engine::Vec2{40, 0};
    for (engine::Sprite* coin : w.CoinSprites) {
        EXPECT_NEAR(coin->X(), panel.x, 0.5f);
        EXPECT_NEAR(coin->Y(), panel.y, 0.5f);
        EXPECT_FLOAT_EQ(coin->Scale(), 0.0f);
    }
    // A second burst replaces the coins rather than adding to them.
    w.Diamond_Effets();
    Run(0.1);
    // Counts the area's children by picture instead of reading CoinSprites, which would not show
    // old coins left on the screen: those would make 24.
    int coins = 0;
    for (const auto& child : area->Children()) {
        auto* s = dynamic_cast<engine::Sprite*>(child.get());
        if (s && s->PictureFile() == "PA_CoinTrim.png") ++coins;
    }
    EXPECT_EQ(coins, 12);
}

TEST_F(SettingsWalletTest, CoinSpotSearchEndsWhenNoSpotIsFree) {
    play::PlayArea* area = Start(3, {0}, {50});
    play::Wallet& w = ShellOf(area).Coins();
    w.Diamond_Effets();
    // A coin whose box covers the whole scatter area can never find a free spot.
    w.CoinSprites[5]->SetScale(20.0f);
    // No Run comes after the burst, so its animation cannot change the scale of 20 before the
    // search. The search must give up at the limit, or it would never return.
    w.posCheck(5);
    EXPECT_EQ(w.LastDraws(), play::Wallet::kMaxSpotDraws);
    // At scale 0 the box is a single point again and no longer covers the area where coin 0 is
    // placed.
    w.CoinSprites[5]->SetScale(0);
    w.posCheck(0);
    EXPECT_EQ(w.LastDraws(), 1) << "the first coin is placed once";
}

}  // namespace
}  // namespace popups_test
