// The end of a level on the real play screen: the win with its popup, payout and next level; the
// loss through the add-moves offer (coins, video) to the level-failed popup and a restart.

#include "tests/popups/popup_fixture.h"

namespace popups_test {
namespace {

using engine::Vec2;

// Adds nothing to PopupTest. Its tests lean on the order of taps and Run calls: the seconds add up
// from the last tap, so changing one Run shifts every later check in that test.
class LevelEndTest : public PopupTest {};

// Follows one win along its timeline. After the tap on continue the checks fall at 0.3, 1.3, 1.92,
// 2.02 and 2.62 s: wallet paid, label still waiting, label counted, level saved, next scene
// running.
TEST_F(LevelEndTest, WinOpensThePopupPaysTheRewardAndStartsTheNextLevel) {
    play::PlayArea* area = Start(3, {0}, {3});
    play::PlayPopups& p = Popups(area);
    TapCell(area, 0);
    Run(2.2);
    ASSERT_TRUE(p.LevelCompletePopup->Visible());
    // The reward varies within a range, so it is read back from the label's tag and later sums use
    // it instead of a fixed number.
    const int reward = p.RewardLabel->Tag();
    EXPECT_GE(reward, 5);
    EXPECT_LE(reward, 10);  // levels below 11
    EXPECT_EQ(p.RewardLabel->Text(), "+" + std::to_string(reward));
    EXPECT_FALSE(p.ContinueButton->Visible()) << "the buttons arrive after the reward callback";

    Run(2.0);
    EXPECT_EQ(area->PopupBackdrop->Opacity(), 225);
    EXPECT_FLOAT_EQ(p.LevelCompletePopup->Scale(), 1.0f);
    EXPECT_TRUE(p.ContinueButton->Visible());
    EXPECT_TRUE(play::Armed(p.ContinueButton));
    EXPECT_TRUE(play::Armed(p.BonusVideoButton));
    EXPECT_FALSE(area->BoardReady()) << "a won board stays busy";
    EXPECT_EQ(LogLinesContaining("Full Ad Time Diffrent"), 0) << "odd levels up to 40 show no interstitial";

    // A tap beside the buttons does nothing; continue pays.
    TapWorld({30, 620});
    // Touch still being on, with the wallet unchanged, shows that the stray tap did not set off
    // the payout.
    EXPECT_TRUE(area->TouchEnabled());
    EXPECT_EQ(Coins(), 200);
    TapNode(p.ContinueButton);
    Run(0.3);
    // Wallet and label part here: with a reward of 7 the wallet already holds 207 while the label
    // still reads 200.
    EXPECT_EQ(Coins(), 200 + reward) << "the wallet is paid at once";
    EXPECT_EQ(engine::Settings().GetInt("LevelNumber"), 3) << "the next level is saved only after the count";
    EXPECT_EQ(area->CoinLabel->Text(), "200");
    Run(1.0);
    EXPECT_EQ(area->CoinLabel->Text(), "200") << "the count waits 1.35 s";
    Run(0.62);
    EXPECT_EQ(area->CoinLabel->Text(), std::to_string(200 + reward)) << "the label has counted up";
    EXPECT_EQ(engine::Settings().GetInt("LevelNumber"), 3);
    Run(0.1);
    EXPECT_EQ(engine::Settings().GetInt("LevelNumber"), 4);
    Run(0.6);
    play::PlayArea* next = play::PlayArea::Running();
    ASSERT_NE(next, nullptr);
    // The old area now serves only as an address to compare with; everything else is read from the
    // new one.
    EXPECT_NE(next, area);
    EXPECT_EQ(next->levelNumber, 4);
    EXPECT_EQ(next->CoinLabel->Text(), std::to_string(200 + reward));
}

TEST_F(LevelEndTest, InterstitialOnEvenLevelsAndAboveForty) {
    // Both sides of the rule: 7 is odd and low, so no ad; 8 and 40 are even; 41 is odd but above
    // 40, so it asks too.
    const struct {
        int level;
        bool asked;
    } cases[] = {{7, false}, {8, true}, {40, true}, {41, true}};
    for (const auto& c : cases) {
        // Without this, lines logged for an earlier level would count for the next one.
        play_test::CapturedLog().clear();
        WinOneTap(c.level);
        EXPECT_EQ(LogLinesContaining("FullAdDisplayTime") > 0, c.asked) << "level " << c.level;
    }
}

// A second payout would show as a larger wallet, a second advance as level 5.
TEST_F(LevelEndTest, ContinueTwicePaysOnceAndAdvancesOneLevel) {
    play::PlayArea* area = WinOneTap(3);
    play::PlayPopups& p = Popups(area);
    const int reward = p.RewardLabel->Tag();
    TapNode(p.ContinueButton);
    Run(0.55);  // past the touch gate; the button is still on its way out
    TapNode(p.ContinueButton);
    TapNode(p.BonusVideoButton);
    Run(2.5);
    EXPECT_EQ(engine::Settings().GetInt("LevelNumber"), 4);
    EXPECT_EQ(Coins(), 200 + reward);
    ASSERT_NE(play::PlayArea::Running(), nullptr);
    EXPECT_EQ(play::PlayArea::Running()->levelNumber, 4);
}

// The 100 comes on top of the level's own reward: with a reward of 7 the wallet goes from 200 to
// 307 and the popup shows +107.
TEST_F(LevelEndTest, BonusVideoWatchedPaysAHundredMoreAndMovesOn) {
    play::PlayArea* area = WinOneTap(3);
    play::PlayPopups& p = Popups(area);
    const int reward = p.RewardLabel->Tag();
    TapNode(p.BonusVideoButton);
    Run(0.3);
    EXPECT_EQ(area->RewardPurpose, play::kRewardLevelBonus);
    EXPECT_TRUE(ShellOf(area).Coins().VideoPending());
    // An answer of 1 means watched, 2 not watched. It is noticed while frames run, so a Run has to
    // follow before anything is checked.
    VideoAnswers(1);
    Run(0.3);
    EXPECT_EQ(Coins(), 200 + reward + 100);
    EXPECT_EQ(p.RewardLabel->Text(), "+" + std::to_string(reward + 100));
    EXPECT_FALSE(p.BonusVideoButton->Visible());
    Run(1.8);
    EXPECT_EQ(area->CoinLabel->Text(), std::to_string(200 + reward + 100));
    EXPECT_EQ(engine::Settings().GetInt("LevelNumber"), 4) << "moved on without the continue button";
    Run(0.6);
    ASSERT_NE(play::PlayArea::Running(), area);
    EXPECT_EQ(play::PlayArea::Running()->levelNumber, 4);
}

TEST_F(LevelEndTest, BonusVideoNotWatchedLeavesOnlyContinue) {
    play::PlayArea* area = WinOneTap(3);
    play::PlayPopups& p = Popups(area);
    TapNode(p.BonusVideoButton);
    Run(0.3);
    VideoAnswers(2);
    Run(1.0);
    EXPECT_FALSE(ShellOf(area).Coins().VideoPending()) << "the poll stops";
    // The level's own reward is not lost, only unpaid until continue is tapped.
    EXPECT_EQ(Coins(), 200);
    EXPECT_FALSE(p.BonusVideoButton->Visible());
    EXPECT_TRUE(p.ContinueButton->Visible());
    EXPECT_EQ(play::PlayArea::Running(), area);
    VideoAnswers(1);  // a late answer is no longer heard
    Run(0.5);
    EXPECT_EQ(Coins(), 200);
}

// Tries the price from both sides: 199 is refused, 200 is enough and leaves 0, 450 leaves 250.
TEST_F(LevelEndTest, AddMovesCoinsButtonNeedsTwoHundred) {
    const struct {
        int coins;
        bool bought;
    } cases[] = {{199, false}, {200, true}, {450, true}};
    for (const auto& c : cases) {
        play::PlayArea* area = LoseOneTap(c.coins);
        play::PlayPopups& p = Popups(area);
        ASSERT_TRUE(p.AddMovesPopup->Visible());
        ASSERT_TRUE(play::Armed(p.AddMovesCoins));
        // Drops the sounds of the lost level, so the counts below belong to this tap. The click is
        // heard even when the purchase is refused.
        audio_->Clear();
        TapNode(p.AddMovesCoins);
        EXPECT_EQ(Played("button_common.mp3"), 1) << c.coins;
        Run(1.7);
        if (c.bought) {
            EXPECT_EQ(Coins(), c.coins - 200);
            EXPECT_FALSE(p.AddMovesPopup->Visible());
            // The moves left are held in the label's text, its tag and the model; all of them must
            // say 3, or display and rules would drift apart.
            EXPECT_EQ(area->MovesLabel->Text(), "3");
            EXPECT_EQ(area->MovesLabel->Tag(), 3);
            EXPECT_TRUE(area->BoardReady());
            EXPECT_EQ(area->PopupBackdrop->Opacity(), 0);
            EXPECT_EQ(Played("correct_1.mp3"), 1);
            EXPECT_EQ(area->CoinLabel->Text(), std::to_string(c.coins - 200));
            EXPECT_EQ(area->Rules().Cycle().Phase(), moves::CyclePhase::Ready);
            EXPECT_EQ(area->model.movesLeft, 3);
        } else {
            // A refusal changes nothing: the offer stays open, so the video and the close button
            // can still be used.
            EXPECT_EQ(Coins(), 199);
            EXPECT_TRUE(p.AddMovesPopup->Visible());
            EXPECT_FALSE(area->BoardReady());
            EXPECT_EQ(area->MovesLabel->Text(), "0");
        }
    }
}

TEST_F(LevelEndTest, AddMovesVideoWatchedGivesThreeMovesFree) {
    play::PlayArea* area = LoseOneTap(120);
    play::PlayPopups& p = Popups(area);
    TapNode(p.AddMovesVideo);
    Run(0.3);
    EXPECT_EQ(area->RewardPurpose, play::kRewardThreeMoves);
    Run(1.0);
    EXPECT_TRUE(p.AddMovesPopup->Visible()) << "the popup waits for the video";
    VideoAnswers(1);
    Run(1.2);
    EXPECT_FALSE(p.AddMovesPopup->Visible());
    EXPECT_EQ(area->MovesLabel->Text(), "3");
    EXPECT_TRUE(area->BoardReady());
    // 120 coins would not cover the price of 200, so the moves can only have come from the video.
    EXPECT_EQ(Coins(), 120);
}

TEST_F(LevelEndTest, AddMovesVideoNotWatchedThenGivingUpRestartsTheLevel) {
    play::PlayArea* area = LoseOneTap(120);
    play::PlayPopups& p = Popups(area);
    TapNode(p.AddMovesVideo);
    Run(0.3);
    VideoAnswers(2);
    Run(1.0);
    EXPECT_TRUE(p.AddMovesPopup->Visible());
    EXPECT_EQ(area->MovesLabel->Text(), "0");

    audio_->Clear();
    TapNode(p.AddMovesClose);
    Run(0.5);
    EXPECT_FALSE(p.AddMovesPopup->Visible());
    EXPECT_TRUE(p.LevelFailedPopup->Visible());
    EXPECT_EQ(Played("LevelFailedSnd.mp3"), 1);
    EXPECT_EQ(area->PopupBackdrop->Opacity(), 255) << "the backdrop stays dark";
    // The restart button is still arriving; a tap now does nothing.
    Run(0.1);
    // The running arrival action is what makes the button deaf. The first tap must land during it
    // and the second after it, so the waits around them matter.
    EXPECT_TRUE(p.RestartButton->IsRunningAction());
    TapNode(p.RestartButton);
    Run(0.5);
    EXPECT_EQ(play::PlayArea::Running(), area);
    TapNode(p.RestartButton);
    Run(0.6);
    play::PlayArea* again = play::PlayArea::Running();
    ASSERT_NE(again, area);
    EXPECT_EQ(again->levelNumber, 3);
    // A loss leaves the saved level alone, so the restart loads level 3 again.
    EXPECT_EQ(engine::Settings().GetInt("LevelNumber"), 3);
}

}  // namespace
}  // namespace popups_test
