#pragma once
// The coin wallet on the play screen: the saved "TotalCoins" (written and flushed the moment a
// change is decided), the coin label that counts after it, the coin burst that flies twelve coins
// to the coin panel, and the wait for a rewarded video with the grant it pays.

#include <array>

#include "engine/engine.h"

namespace play {

class PlayArea;
class PopupShell;

// What a rewarded video pays for (the play screen's RewardPurpose).
enum RewardKind { kRewardNothing = 0, kRewardFreeCoins = 1, kRewardThreeMoves = 2, kRewardLevelBonus = 3 };

class Wallet {
  public:
    Wallet(PlayArea& area, PopupShell& shell);

    // The wallet's saved value.
    static int Coins();
    // Saved and flushed at once.
    static void SetCoins(int coins);

    // The coin label starts from the wallet (its tag holds the number it shows).
    void Build();

    // Spends `amount`: the wallet drops at once, the label counts down over `seconds`.
    void CoinDecrease(int amount, float seconds);
    // Adds `amount` to the wallet at once; the label counts up from `from` after 1.35 s, one step
    // each `stepSeconds`. `done` runs when the count ends.
    void Earn(int amount, int from, float stepSeconds, std::function<void()> done = {});
    // The number the coin label shows.
    int Shown() const;

    // The coin burst: twelve coins scatter above the screen's centre and fly to the coin panel.
    void Diamond_Effets();
    // Places coin i of the burst on a free spot near the centre.
    void posCheck(int i);
    // How many spots the last posCheck drew (tests).
    int LastDraws() const { return lastDraws_; }
    static constexpr int kMaxSpotDraws = 64;
    std::array<engine::Sprite*, 12> CoinSprites{};

    // Rewarded video: sets RewardPurpose, asks for the video and polls every frame.
    void RequestRewardVideo(int purpose);
    void Get_Rewards_Ads();
    bool VideoPending() const;

    // The level reward (the continue button): burst, wallet + reward, count-up.
    void PayLevelReward(int reward);

  private:
    void ShowNumber(int n);
    void Grant();
    void RunCount(engine::ActionPtr count);

    PlayArea& area_;
    PopupShell& shell_;
    int lastDraws_ = 0;
};

}  // namespace play
