#pragma once
// Process-wide set-up of the play screens: the rules' random engine (seedable with --seed), a
// board handed to the next play screen instead of the level's own (scenario tests), and the
// flags of the popups of other classes that silence the play screen's touches.

#include <cstdint>
#include <optional>
#include <random>

#include "engine/geometry.h"
#include "src/board/board.h"

namespace play {

// The generator of every rules draw (board construction, and the seed of the move rules' own
// generator). Never used for looks.
std::mt19937& RulesRandom();
void SeedRules(std::uint32_t seed);

// The two seeds a level is played from: the board's construction, and the move rules' own
// generator. Every play screen draws a fresh pair from RulesRandom(), unless it is handed one (a
// replay being played back).
struct LevelSeeds {
    std::uint32_t board = 0;
    std::uint32_t rules = 0;
};
LevelSeeds DrawLevelSeeds();
void SetSeedsForNextScreen(LevelSeeds seeds);
std::optional<LevelSeeds> TakeSeedsForNextScreen();

// The next play screen built takes this board (its level members, cells and moves) in place of the
// one it would construct; used once.
void SetBoardForNextScreen(board::Board board);
std::optional<board::Board> TakeBoardForNextScreen();

// A level tried from the level editor: the play screen plays level `levelNumber` of the pack being
// played, and when that level is won, lost for good or left, calls `back` instead of going on to
// the next level or home. Nothing the trial saves lasts: from SetLevelTrial to its end the
// settings store is a copy of the player's, and the player's own comes back at the end (coins,
// tutorials seen, progress all as they were).
struct LevelTrial {
    int levelNumber = 0;
    void (*back)() = nullptr;
};
void SetLevelTrial(const LevelTrial& trial);
const LevelTrial* CurrentTrial();  // nullptr in the normal game
// Ends the trial and calls its `back`; false (doing nothing) when no level is being tried.
bool EndLevelTrial();
// Ends a trial without going back (the game is closing); nothing when none runs.
void DropLevelTrial();

// The tutorial or the rate-us popup is open over the play screen: it handles its own touches.
bool PopupOfOtherClassOpen();

// The tutorial popup comes from its own library, a layer above this one; whoever starts the game
// connects it (tutorial::InstallPlayHooks). Without the hooks a level plays without tutorials.
class PlayArea;
struct TutorialHooks {
    void (*introEnded)(PlayArea&) = nullptr;  // the first-appearance tutorial may open
    void (*openIndex)(PlayArea&) = nullptr;   // the settings popup's tutorial button
    bool (*isOpen)() = nullptr;               // a tutorial popup is up (its touches are its own)
    // Where a player would tap now to close the open tutorial popup (world coordinates); false
    // when none is open or it is still animating. The autoplay uses it.
    bool (*closeTap)(engine::Vec2& world) = nullptr;
};
void SetTutorialHooks(const TutorialHooks& hooks);
const TutorialHooks& Tutorial();
// The settings popup's tutorial button: the tutorial popup on its index page.
void OpenTutorialIndex(PlayArea& area);

}  // namespace play
