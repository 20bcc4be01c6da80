#include "src/play/wallet.h"

#include "src/play/replay_recorder.h"

#include "src/app/settings_keys.h"
#include "src/host/platform.h"
#include "src/play/numbered.h"
#include "src/play/play_area.h"
#include "src/play/popup_shell.h"
#include "src/play/screen_services.h"

namespace play {

using namespace engine;

namespace {
constexpr int kCountTag = 7701;  // the coin label's counting action
constexpr float kCountPause = 1.35f;
constexpr char kPollKey[] = "Get_Rewards_Ads";
}  // namespace

Wallet::Wallet(PlayArea& area, PopupShell& shell) : area_(area), shell_(shell) {}

int Wallet::Coins() {
    return SavedInt(keys::TotalCoins);
}
void Wallet::SetCoins(int coins) {
    SaveInt(keys::TotalCoins, coins);
}

void Wallet::Build() {
    if (area_.CoinLabel) area_.CoinLabel->SetTag(Coins());
}

int Wallet::Shown() const {
    return area_.CoinLabel ? area_.CoinLabel->Tag() : Coins();
}

void Wallet::ShowNumber(int n) {
    Label* label = area_.CoinLabel;
    if (!label) return;
    label->SetTag(n);
    label->SetText(Numbered("", n));
    // A long number is shrunk to the panel's 65 units; a short one is shown at full size.
    const float width = label->ContentSize().width;
    label->SetScale(width > 65 ? 65 / width : 1.0f);
}

void Wallet::RunCount(ActionPtr count) {
    Label* label = area_.CoinLabel;
    if (!label) return;
    // One count at a time, each ending on the wallet: two counts interleaved on the one tag would
    // leave the label showing a number the wallet never held.
    label->StopActionsByTag(kCountTag);
    label->RunAction(std::move(count), kCountTag);
}

void Wallet::CoinDecrease(int amount, float seconds) {
    const int before = Coins();
    SetCoins(before - amount);
    if (!area_.CoinLabel) return;
    area_.CoinLabel->SetTag(before);
    if (amount <= 0) {
        ShowNumber(Coins());
        return;
    }
    Label* label = area_.CoinLabel;
    RunCount(Sequence(
        Repeat(Sequence(Call([this, label] { ShowNumber(label->Tag() - 1); }), Delay(seconds / amount)),
               amount),
        Call([this] { ShowNumber(Coins()); })));
}

void Wallet::Earn(int amount, int from, float stepSeconds, std::function<void()> done) {
    SetCoins(Coins() + amount);
    if (done)
        area_.ScheduleOnce("count ended", kCountPause + stepSeconds * static_cast<float>(amount),
                           std::move(done));
    if (!area_.CoinLabel) return;
    Label* label = area_.CoinLabel;
    label->SetTag(from);
    if (amount <= 0) {
        RunCount(Sequence(Delay(kCountPause), Call([this] { ShowNumber(Coins()); })));
        return;
    }
    RunCount(Sequence(
        Delay(kCountPause),
        Repeat(Sequence(Call([this, label] { ShowNumber(label->Tag() + 1); }), Delay(stepSeconds)), amount),
        Call([this] { ShowNumber(Coins()); })));
}

// ---------------------------------------------------------------- the coin burst

void Wallet::Diamond_Effets() {
    const Vec2 centre = Pos(320, 568);
    for (int i = 0; i < static_cast<int>(CoinSprites.size()); ++i) {
        if (CoinSprites[i]) CoinSprites[i]->RemoveFromParent();
        Sprite* coin = area_.AddChild(Sprite::Create("PA_CoinTrim.png"), 20);
        coin->SetScale(0);
        coin->SetPosition(centre);
        CoinSprites[i] = coin;
        posCheck(i);
    }
    const Vec2 target = area_.ToNode(area_.TopPanel->ToWorld(area_.CoinPanel->Position())) - Vec2{40, 0};
    for (int j = 0; j < static_cast<int>(CoinSprites.size()); ++j) {
        Sprite* coin = CoinSprites[j];
        const Vec2 spot = coin->Position();
        const float fj = static_cast<float>(j);
        coin->RunAction(Sequence(ScaleTo(0, 0), Place(centre), Delay(0.5f + 0.01f * fj), ScaleTo(0, 1.0f),
                                 MoveTo(0.1f, spot)));
        coin->RunAction(Sequence(Delay(1.0f + 0.02f * fj), MoveTo(0.2f, target), ScaleTo(0.1f, 0)));
    }
    area_.RunAction(Sequence(Delay(0.3f), Call([] { PlaySound("coin go effect.mp3"); }), Delay(1.04f),
                             Call([] { PlaySound("buy_dressup_coin.mp3"); })));
}

void Wallet::posCheck(int i) {
    Sprite* coin = CoinSprites[static_cast<std::size_t>(i)];
    std::mt19937& random = area_.LookRandom();
    auto draw = [&] {
        const double u = random() / 4294967296.0;
        const double v = random() / 4294967296.0;
        coin->SetPosition(Pos(280 + static_cast<float>(80 * u), 528 + static_cast<float>(80 * v)));
    };
    draw();
    lastDraws_ = 1;
    // The earlier coins' spots, each a 25-unit square scaled like the frame.
    const Vec2 origin = Pos(0, 0);
    const Size square{Pos(25, 0).x - origin.x, Pos(0, 25).y - origin.y};
    auto clashes = [&] {
        int n = 0;
        for (int j = 0; j < i; ++j) {
            const Vec2 p = CoinSprites[static_cast<std::size_t>(j)]->Position();
            if (coin->BoundingBox().Intersects(Rect{p.x, p.y, square.width, square.height})) ++n;
        }
        return n;
    };
    // Re-drawn until no earlier coin is in the way, but never without end: late coins of a burst
    // can find the box full. Then the spot with the fewest neighbours in the way is kept.
    int fewest = clashes();
    Vec2 best = coin->Position();
    while (fewest > 0 && lastDraws_ < kMaxSpotDraws) {
        draw();
        ++lastDraws_;
        const int n = clashes();
        if (n < fewest) {
            fewest = n;
            best = coin->Position();
        }
    }
    coin->SetPosition(best);
}

// ---------------------------------------------------------------- rewarded video

void Wallet::RequestRewardVideo(int purpose) {
    area_.RewardPurpose = purpose;
    host::Platform().StartRewardedVideo();
    area_.ScheduleEvery(kPollKey, 0, [this](float) { Get_Rewards_Ads(); });
}

bool Wallet::VideoPending() const {
    return area_.IsScheduled(kPollKey);
}

void Wallet::Get_Rewards_Ads() {
    const int result = host::Platform().RewardedOutcome();
    if (result == 1 || result == 2) {
        moves::ReplayInput answer;
        answer.kind = moves::InputKind::Reward;
        answer.purpose = area_.RewardPurpose;
        answer.watched = result == 1;
        area_.Recording().Record(answer);
    }
    if (result == 1) {
        area_.Unschedule(kPollKey);
        area_.ScheduleOnce("reward grant", 0.2f, [this] { Grant(); });
    } else if (result == 2) {
        area_.Unschedule(kPollKey);
    }
}

void Wallet::Grant() {
    PlayPopups& popups = shell_.Popups();
    switch (area_.RewardPurpose) {
        case kRewardFreeCoins: {
            Diamond_Effets();
            const int before = Coins();
            Earn(100, before, 0.003f);
            break;
        }
        case kRewardThreeMoves:
            // Given up meanwhile (the level-failed popup is up): the moves would have no board.
            if (!popups.AddMovesPopup->Visible() || popups.LevelFailedPopup->Visible()) {
                Log("play: the add-moves video paid after the offer was closed; no moves given");
                break;
            }
            popups.ThreeMovesFlight(0.5f, 0);
            popups.CloseAddMoves();
            break;
        case kRewardLevelBonus: {
            Label* reward = popups.RewardLabel;
            if (popups.LeavingLevel()) {
                // Continue was pressed while the video played: the reward is paid already and the
                // next level is on its way; only the bonus itself is added.
                SetCoins(Coins() + 100);
                ShowNumber(Coins());
                break;
            }
            popups.ClaimLeaving();
            Diamond_Effets();
            const int total = reward->Tag() + 100;
            reward->SetTag(total);
            reward->SetText(Numbered("+", total));
            const Vec2 at = reward->Position();
            reward->SetPosition(at - Vec2{0, 100});
            reward->RunAction(MoveTo(0.5f, at));
            Earn(total, Shown(), 0.3f / static_cast<float>(total), [&popups] { popups.NextLevel(); });
            break;
        }
        default:
            break;
    }
}

void Wallet::PayLevelReward(int reward) {
    Diamond_Effets();
    Earn(reward, Shown(), reward > 0 ? 0.3f / static_cast<float>(reward) : 0.f);
}

}  // namespace play
