// The play screen's states that --open can show straight away: levels with one, three and five
// goals, a shaped level, every popup of the screen, the rate-us popup, the hint tools locked and
// unlocked, a tool being placed, and the desktop's interstitial over a won level.

#include <functional>

#include "src/play/named_screens.h"

#include "src/app/named_screens.h"
#include "src/app/native_bridge.h"
#include "src/app/rate_us_popup.h"
#include "src/app/settings_keys.h"
#include "src/play/play_area.h"
#include "src/play/play_popups.h"
#include "src/play/popup_shell.h"

namespace play {
namespace {

using engine::Director;

}  // namespace

void WhenBoardSettled(PlayArea& area, std::function<void(PlayArea&)> then) {
    // The intro is over by 4 s; a board dealt with a run of three clears it by itself first, so
    // the state is set up once the board takes taps, when nothing moves behind it any more. When
    // that is depends on the board dealt, so the opened screen says when its state is set up.
    const double start = Director::Get().Time();
    PlayArea* a = &area;
    area.ScheduleEvery("named screen", 0, [a, then, start](float) {
        if (Director::Get().Time() - start < 4.0 || !a->BoardReady()) return;
        a->Unschedule("named screen");
        engine::Log("named screen: level %d settled at %.2f s", a->levelNumber,
                    Director::Get().Time() - start);
        if (then) then(*a);
        NamedScreenStateSet();
    });
}

namespace {

// The play screen for `level`; `then` runs on it once its board has settled.
void OpenLevel(int level, std::function<void(PlayArea&)> then = nullptr) {
    PrepareForNamedScreen();
    NativeBridge::SetUserDefaultInt(keys::LevelNumber, level);
    Director::Get().RunScene(PlayArea::CreateScene());
    if (PlayArea* area = PlayArea::Running()) WhenBoardSettled(*area, std::move(then));
}

PlayPopups& Popups(PlayArea& area) {
    return PopupShell::Of(area)->Popups();
}

void Won(PlayArea& area, bool interstitial) {
    moves::PopupEffect won;
    won.reward = 25;
    won.interstitial = interstitial;
    Popups(area).OpenLevelComplete(won);
}

// Levels of the built-in catalogue that show what each screen is about.
constexpr int kOneGoal = 1;
constexpr int kThreeGoals = 7;
constexpr int kFiveGoals = 19;  // the hammer open, the bomb still locked
constexpr int kShaped = 11;     // the diamond
constexpr int kBothLocked = 5;
constexpr int kBothOpen = 26;  // five goals too

}  // namespace

void InstallNamedPlayScreens() {
    AddNamedScreen(
        {"play-1-goal", "level 1: one goal and the first-level hint", 9.0, [] { OpenLevel(kOneGoal); }, 3.0});
    AddNamedScreen({"play-3-goals", "level 7: three goals", 13.0, [] { OpenLevel(kThreeGoals); }, 3.0});
    AddNamedScreen({"play-5-goals", "level 19: five goals, the hammer open, the bomb locked", 11.0,
                    [] { OpenLevel(kFiveGoals); }, 3.0});
    AddNamedScreen(
        {"play-shaped", "level 11: a shaped board (the diamond)", 7.0, [] { OpenLevel(kShaped); }, 3.0});
    AddNamedScreen(
        {"hints-locked", "level 5: both tools locked, the hammer just tapped (its unlock note)", 6.5,
         [] { OpenLevel(kBothLocked, [](PlayArea& a) { PopupShell::Of(a)->Hints().ButtonTapped(0); }); },
         0.6});
    AddNamedScreen({"hints-unlocked", "level 26: both tools open, with their prices", 11.0,
                    [] { OpenLevel(kBothOpen); }, 3.0});
    AddNamedScreen(
        {"hint-placing", "level 26: the hammer being placed (the shade over the board)", 11.0,
         [] { OpenLevel(kBothOpen, [](PlayArea& a) { PopupShell::Of(a)->Hints().ButtonTapped(0); }); }, 3.0});
    AddNamedScreen({"settings", "the settings popup over level 7", 13.0,
                    [] { OpenLevel(kThreeGoals, [](PlayArea& a) { Popups(a).OpenSettings(); }); }, 3.0});
    AddNamedScreen({"level-complete", "the level-complete popup, its buttons arrived", 14.5,
                    [] { OpenLevel(kThreeGoals, [](PlayArea& a) { Won(a, false); }); }, 4.5});
    AddNamedScreen({"add-moves", "the add-moves offer", 13.0,
                    [] { OpenLevel(kThreeGoals, [](PlayArea& a) { Popups(a).OpenAddMoves(); }); }, 3.0});
    AddNamedScreen({"level-failed", "the level-failed popup (the offer declined)", 13.0,
                    [] {
                        OpenLevel(kThreeGoals, [](PlayArea& a) {
                            // As after the add-moves popup: the backdrop is already dark.
                            a.PopupBackdrop->SetOpacity(255);
                            Popups(a).OpenLevelFailed();
                        });
                    },
                    3.0});
    AddNamedScreen({"free-coins", "the free-coins popup", 13.0,
                    [] { OpenLevel(kThreeGoals, [](PlayArea& a) { Popups(a).OpenFreeCoins(); }); }, 3.0});
    AddNamedScreen({"rate-us", "the rate-us popup, its buttons arrived", 14.0,
                    [] { OpenLevel(kThreeGoals, [](PlayArea& a) { a.AddChild(RateUsPopup::Create(), 6); }); },
                    4.0});
    AddNamedScreen({"ad-interstitial", "the desktop's interstitial over a won level (needs the ads online)",
                    14.5, [] { OpenLevel(kThreeGoals, [](PlayArea& a) { Won(a, true); }); }, 4.5});
}

}  // namespace play
