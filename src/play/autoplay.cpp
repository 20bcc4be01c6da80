/*
 * Plays the game by sending touches from a scheduled tick, with one state object shared by the
 * whole process. A tick finds the running screen, starts the wait again if it changed, then tries
 * in order the helpers, a tutorial to close, a popup button, and last the play button or the bot's
 * cell. The branches share one wait counter, and at most one tap goes out per tick.
 */
#include "src/play/autoplay.h"

#include "engine/engine.h"
#include "src/app/game_options.h"
#include "src/app/mode_scene.h"
#include "src/play/bot_link.h"
#include "src/play/play_area.h"
#include "src/play/play_setup.h"

namespace play {

using namespace engine;

namespace {

struct AutoplayState {
    bool running = false;
    float think = 0.3f;
    float waited = 0;
    const void* screen = nullptr;  // the screen being watched; waiting starts again on a new one
    int taps = 0;
    bool helpers = false;
    bool hammerUsed = false;  // on the screen being watched
    bool movesBought = false;
};

AutoplayState& State() {
    static AutoplayState state;
    return state;
}

// Begins and ends the touch at one pixel within a single call, so it arrives as a tap without any
// drag.
void TapAt(Vec2 world) {
    const Vec2 pixel = Director::Get().WorldToScreen().Apply(world);
    Director::Get().TouchBeganAt(0, pixel);
    Director::Get().TouchEndedAt(0, pixel);
}

// The helpers' part of a tick: true when it acted or waits for what it started.
bool Helpers(PlayArea& area, AutoplayState& s, float dt) {
    Vec2 world;
    const PlayShell::HelperTap tap = area.Shell().AutoplayHelper(area, s.hammerUsed, s.movesBought, world);
    if (tap == PlayShell::HelperTap::None) return false;
    if (tap == PlayShell::HelperTap::Wait) return true;
    s.waited += dt;
    if (s.waited < s.think) return true;
    // The once-a-level flags are set only past this point, so a tick that is still waiting does
    // not use up the hammer or the video.
    s.waited = 0;
    const char* what = "3 more moves for a video";
    if (tap == PlayShell::HelperTap::MoreMovesVideo) s.movesBought = true;
    if (tap == PlayShell::HelperTap::HammerButton) {
        s.hammerUsed = true;
        what = "the hammer button";
    }
    if (tap == PlayShell::HelperTap::HammerCell) what = "the hammer on the bot's cell";
    Log("autoplay: level %d, %s", area.levelNumber, what);
    TapAt(world);
    return true;
}

void Tick(float dt) {
    AutoplayState& s = State();
    Director& director = Director::Get();
    if (director.InTransition()) return;
    const void* screen = nullptr;
    bool canAct = false;
    ModeScene* home = ModeScene::Running();
    PlayArea* area = PlayArea::Running();
    if (home) {
        screen = home;
        // The home screen's buttons have all arrived after 1.2 s.
        canAct = home->TouchEnabled();
    } else if (area) {
        screen = area;
        canAct = area->TouchEnabled() && area->BoardReady() && area->PopupBackdrop->Opacity() == 0 &&
                 area->Shell().HintShadeOpacity(*area) == 0 && !PopupOfOtherClassOpen();
    }
    // Having no screen at all also counts as a change, so the flags and the wait are cleared
    // between two screens too.
    if (screen != s.screen) {
        s.screen = screen;
        s.waited = 0;
        s.hammerUsed = s.movesBought = false;
    }
    if (area && s.helpers && Helpers(*area, s, dt)) return;
    // A tutorial popup over the board: close it as a player would, then play on.
    Vec2 tutorialClose;
    if (area && Tutorial().closeTap && Tutorial().closeTap(tutorialClose)) {
        s.waited += dt;
        if (s.waited < s.think) return;
        s.waited = 0;
        Log("autoplay: level %d, closing the tutorial popup", area->levelNumber);
        TapAt(tutorialClose);
        return;
    }
    // A popup waiting for a button (continue, give up, restart, rate us): press it as a player would.
    Vec2 popupTap;
    // Asked before canAct is tested: canAct is false while the popup backdrop shows, so after that
    // test the button would never be pressed.
    if (area && area->Shell().AutoplayTap(*area, popupTap)) {
        s.waited += dt;
        if (s.waited < s.think) return;
        s.waited = 0;
        Log("autoplay: level %d, pressing a popup button", area->levelNumber);
        TapAt(popupTap);
        return;
    }
    if (!screen || !canAct) {
        // Holding the wait at zero while the board is busy makes the think time count from the
        // moment it is ready.
        if (area) s.waited = 0;
        return;
    }
    s.waited += dt;
    if (home) {
        if (s.waited < 1.5f) return;
        s.waited = 0;
        TapAt(home->ToWorld(home->PlayButton->Position()));
        return;
    }
    if (s.waited < s.think) return;
    s.waited = 0;
    const int cell = BotChooseTap(area->model);
    // A negative cell means the bot has no choice; as the wait was just cleared, it is asked again
    // after another full think time.
    if (cell < 0) return;
    ++s.taps;
    Log("autoplay: level %d, tap %d on cell %d at %.2f s (%d moves left)", area->levelNumber, s.taps, cell,
        Director::Get().Time(), area->model.movesLeft);
    TapAt(area->CellWorldCentre(cell));
}

}  // namespace

void SetAutoplayHelpers(bool on) {
    State().helpers = on;
}

void StartAutoplay(float thinkSeconds) {
    AutoplayState& s = State();
    s.think = thinkSeconds;
    if (linkloop::CurrentOptions().autoplayHelpers) s.helpers = true;
    // A second start still updates the think time but must not schedule a second tick.
    if (s.running) return;
    s.running = true;
    Director::Get().GetScheduler().ScheduleEvery(&s, "autoplay", 0, Tick);
}

void StopAutoplay() {
    AutoplayState& s = State();
    if (!s.running) return;
    s.running = false;
    Director::Get().GetScheduler().Unschedule(&s, "autoplay");
}

int AutoplayTaps() {
    return State().taps;
}

}  // namespace play
