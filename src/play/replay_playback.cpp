// `linkloop --replay FILE`: a recorded level played again on the real play screen. The level is
// built from the replay's seeds on settings held in memory (the player's save stays as it is), and
// every input is made at its recorded time, through the touch dispatch as a player's tap would be,
// with a hand showing where. A rewarded video the player closed early is closed with the back key
// at the same moment; whatever else the host shows over the game (an interstitial) is tapped away. Each input
// waits for the screen to take it (a ready board, an armed button), so a frame's difference in timing changes
// nothing. The replay ends on the level-end popup: the button that would leave the level is not pressed.
//
// After each input the board is compared with the hash the replay holds for it; at the end the
// outcome. Headless, the game then stops: exit 0 when all matched, 1 when not.

#include <cstdio>
#include <memory>

#include "engine/engine.h"
#include "engine/settings_store.h"
#include "src/app/replay_hooks.h"
#include "src/app/settings_keys.h"
#include "src/board/level_catalogue.h"
#include "src/board/level_data.h"
#include "src/host/platform.h"
#include "src/moves/move_cycle.h"
#include "src/moves/replay.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"
#include "src/play/popup_shell.h"
#include "src/play/replay_playback.h"
#include "src/play/replay_recorder.h"
#include "src/play/rules_link.h"

namespace play {

using namespace engine;

namespace {

// How long an input may wait for the screen to take it before the replay counts as lost.
constexpr double kPatienceSeconds = 30.0;
// After the end, the level-end popup finishes opening before a headless run stops.
constexpr double kEndHoldSeconds = 3.0;

class ScreenReplay final : public linkloop::ReplayPlayback {
  public:
    ScreenReplay(moves::Replay replay, bool headless) : replay_(std::move(replay)), headless_(headless) {}
    ~ScreenReplay() override {
        if (started_) Director::Get().GetScheduler().Unschedule(this, "replay");
    }

    void PrepareSettings() override {
        InstallSettings(MakeMemorySettings());
        SettingsStore& s = Settings();
        s.SetBool(keys::isGameLaunchFirstTime, true);
        s.SetBool(keys::Is_Review_Done, true);
        s.SetBool(keys::isMUSIC, true);
        s.SetBool(keys::isSOUND, true);
        s.SetBool(keys::isVIBRATE, false);
        s.SetInt(keys::TotalCoins, replay_.coins);
        s.SetInt(keys::LevelNumber, replay_.level);
        if (replay_.level > board::kCatalogueSize)
            s.SetInt(keys::Level_Rand(replay_.level), replay_.catalogueLevel);
        // The player saw them already, or the replay would hold the taps that closed them.
        for (const char* seen : keys::kTutorialFlags) s.SetBool(seen, true);
        s.SetBool(keys::RATE_ONCE, true);
        s.SetBool(keys::FirstTimeRateUs, true);
    }

    void Start() override {
        started_ = true;
        Log("replay: level %d from %s, %zu inputs", replay_.level, replay_.source.c_str(),
            replay_.inputs.size());
        SetSeedsForNextScreen({replay_.boardSeed, replay_.rulesSeed});
        Director::Get().ReplaceScene(PlayArea::CreateScene(), {TransitionKind::FadeThroughBlack, 0.0f});
        Director::Get().GetScheduler().ScheduleEvery(this, "replay", 0, [this](float) { Tick(); });
    }

    int ExitCode() const override { return verdict_ < 0 ? 1 : verdict_; }

  private:
    void Tick();
    // True when the input was made (or, for a video's answer, has arrived).
    bool Make(PlayArea& area, const moves::ReplayInput& in);
    // `now`: the board's hash when the input after `index` was made (or at the end).
    void CompareAfter(const std::string& now, std::size_t index);
    void End(PlayArea& area);
    void Say(const std::string& line);

    moves::Replay replay_;
    bool headless_;
    bool started_ = false;
    PlayArea* screen_ = nullptr;
    std::size_t next_ = 0;
    int firstDifference_ = -1;
    std::string difference_;
    bool ended_ = false;
    double endedAt_ = 0;
    int verdict_ = -1;  // exit code once known
};

void ScreenReplay::Say(const std::string& line) {
    Log("%s", line.c_str());
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void TapAt(Vec2 world) {
    Director& director = Director::Get();
    // A hand shows where the finger goes, above everything on the screen.
    if (Scene* scene = director.RunningScene()) {
        Sprite* hand = scene->AddChild(Sprite::Create("TutPopHand.png"), 10000);
        hand->SetAnchor({0.3f, 0.9f});
        hand->SetPosition(scene->ToNode(world));  // the scene may be scaled for a banner
        hand->SetScale(0.8f);
        hand->RunAction(
            Sequence(ScaleTo(0.1f, 0.7f), ScaleTo(0.1f, 0.8f), Delay(0.3f), FadeOut(0.2f), RemoveSelf()));
    }
    const Vec2 pixel = director.WorldToScreen().Apply(world);
    director.TouchBeganAt(0, pixel);
    director.TouchEndedAt(0, pixel);
}

bool ScreenReplay::Make(PlayArea& area, const moves::ReplayInput& in) {
    PopupShell* shell = PopupShell::Of(area);
    if (!area.TouchEnabled() || !shell || PopupOfOtherClassOpen()) return false;
    HintTools& hints = shell->Hints();
    const bool boardTakesTaps = BoardSettled(area) && area.BoardReady() &&
                                area.PopupBackdrop->Opacity() == 0 && hints.ShadeOpacity() == 0 &&
                                area.Rules().Cycle().Phase() == moves::CyclePhase::Ready;
    Vec2 world;
    switch (in.kind) {
        case moves::InputKind::Tap:
            if (!boardTakesTaps) return false;
            TapAt(area.CellWorldCentre(in.cell));
            return true;
        case moves::InputKind::HintButton: {
            if (!boardTakesTaps) return false;
            Sprite* button = area.HintButtons[static_cast<std::size_t>(in.tool)];
            TapAt(area.ToWorld(button->Position()));
            return true;
        }
        case moves::InputKind::HintCancel:
            if (!hints.Placing() || hints.HintCancel->Scale() < 1.0f || hints.HintCancel->IsRunningAction())
                return false;
            TapAt(area.BoardLayer->ToWorld(hints.HintCancel->Position()));
            return true;
        case moves::InputKind::Hint:
            if (!hints.Placing() || area.SelectedHint != in.tool) return false;
            TapAt(area.CellWorldCentre(in.cell));
            return true;
        case moves::InputKind::Choice:
            if (!shell->Popups().ChoiceTap(in.choice, world)) return false;
            TapAt(world);
            return true;
        case moves::InputKind::Reward: {
            const int outcome = host::Platform().RewardedOutcome();
            // Watched to the end: the video closes by itself, and the answer arrives.
            if (in.watched || outcome != 0) return outcome == (in.watched ? 1 : 2);
            // Closed early: as the player did, with the back key.
            if (!shell->Coins().VideoPending()) return false;
            Director::Get().KeyPressed(Key::Back);
            Director::Get().KeyReleased(Key::Back);
            return true;
        }
    }
    return false;
}

void ScreenReplay::CompareAfter(const std::string& now, std::size_t index) {
    const moves::ReplayInput& in = replay_.inputs[index];
    if (firstDifference_ >= 0 || in.board.empty() || now == in.board) return;
    firstDifference_ = static_cast<int>(index);
    difference_ = "replay: the boards first differ after " + moves::DescribeInput(replay_, index) +
                  ": recorded " + in.board + ", on screen " + now;
    Say(difference_);
}

void ScreenReplay::End(PlayArea& area) {
    ended_ = true;
    endedAt_ = Director::Get().Time();
    const moves::CyclePhase phase = area.Rules().Cycle().Phase();
    const moves::ReplayResult result = phase == moves::CyclePhase::Won ? moves::ReplayResult::Won
                                       : phase == moves::CyclePhase::OutOfMoves
                                           ? moves::ReplayResult::Lost
                                           : moves::ReplayResult::Abandoned;
    const std::string board = moves::BoardHash(area.model);
    const int goals = moves::GoalsLeft(area.model);
    const moves::ReplayEnd& want = replay_.end;
    const bool sameEnd = result == want.result && area.model.movesLeft == want.movesLeft &&
                         goals == want.goalsLeft && board == want.board;
    if (firstDifference_ < 0 && sameEnd) {
        verdict_ = 0;
        Say(std::string("replay: level ") + std::to_string(replay_.level) +
            " matches: " + std::to_string(next_) + " inputs, " + moves::ResultName(result) + " with " +
            std::to_string(area.model.movesLeft) + " moves left, board " + board);
        return;
    }
    verdict_ = 1;
    if (!sameEnd)
        Say(std::string("replay: the end differs: recorded ") + moves::ResultName(want.result) + ", " +
            std::to_string(want.movesLeft) + " moves left, " + std::to_string(want.goalsLeft) +
            " goals left, board " + want.board + "; on screen " + moves::ResultName(result) + ", " +
            std::to_string(area.model.movesLeft) + " moves left, " + std::to_string(goals) +
            " goals left, board " + board);
}

void ScreenReplay::Tick() {
    Director& director = Director::Get();
    if (director.InTransition()) return;
    PlayArea* area = PlayArea::Running();
    if (!area) return;
    if (screen_ && area != screen_) {
        // The level was left by something the replay did not hold.
        if (!ended_) {
            verdict_ = 1;
            ended_ = true;
            endedAt_ = director.Time();
            Say("replay: the level was left before the replay ended, at " +
                moves::DescribeInput(replay_, next_));
        }
        return;
    }
    screen_ = area;
    area->Recording().Stop();
    // What the host shows over the level (an interstitial) is not part of it: tapped away.
    Vec2 world;
    switch (host::Platform().OverlayOnTop(world)) {
        case host::HostOverlay::Tappable:
            TapAt(world);
            return;
        case host::HostOverlay::Busy:
            return;
        case host::HostOverlay::None:
            break;
    }
    if (ended_) {
        if (headless_ && director.Time() - endedAt_ >= kEndHoldSeconds) RequestQuit();
        return;
    }
    const double now = director.Time() - area->builtAt;
    const bool more = next_ < replay_.inputs.size() && !replay_.inputs[next_].unfinished &&
                      !replay_.inputs[next_].LeavesTheLevel();
    if (!more) {
        // Past the last input: the end, once its move has played out.
        if (!BoardSettled(*area) || area->Rules().Cycle().Phase() == moves::CyclePhase::Starting) return;
        if (next_ > 0) CompareAfter(moves::BoardHash(area->model), next_ - 1);
        End(*area);
        return;
    }
    const moves::ReplayInput& in = replay_.inputs[next_];
    if (now < in.time) return;
    // The input is made on the board the one before it ended on: taken before the tap changes it.
    const std::string before = moves::BoardHash(area->model);
    if (!Make(*area, in)) {
        if (now > in.time + kPatienceSeconds) {
            // Most often the game went another way before: say where, if the boards show it.
            if (next_ > 0) CompareAfter(before, next_ - 1);
            verdict_ = 1;
            ended_ = true;
            endedAt_ = director.Time();
            Say("replay: " + moves::DescribeInput(replay_, next_) +
                " could not be made: the screen never took it");
        }
        return;
    }
    if (next_ > 0) CompareAfter(before, next_ - 1);
    ++next_;
}

}  // namespace

std::unique_ptr<linkloop::ReplayPlayback> LoadScreenReplay(const std::string& file, bool headless,
                                                           std::string& error) {
    moves::ReplayRead read = moves::ReadReplayFile(file, board::BuiltInCatalogue());
    if (!read.replay) {
        error = read.error;
        return nullptr;
    }
    return std::make_unique<ScreenReplay>(std::move(*read.replay), headless);
}

}  // namespace play
