#include "src/play/play_setup.h"

#include "engine/random.h"
#include "engine/settings_store.h"
#include "src/app/rate_us_popup.h"

namespace play {

namespace {
std::optional<board::Board>& NextBoard() {
    static std::optional<board::Board> next;
    return next;
}
std::optional<LevelSeeds>& NextSeeds() {
    static std::optional<LevelSeeds> next;
    return next;
}
TutorialHooks g_tutorialHooks;
std::optional<LevelTrial>& Trial() {
    static std::optional<LevelTrial> trial;
    return trial;
}
// The player's own store while a level is tried; a copy of it is installed in its place.
std::unique_ptr<engine::SettingsStore>& PlayersStore() {
    static std::unique_ptr<engine::SettingsStore> store;
    return store;
}
void GiveBackPlayersStore() {
    if (PlayersStore()) engine::SwapSettings(std::move(PlayersStore()));
}
}  // namespace

void SetLevelTrial(const LevelTrial& trial) {
    // A tried level plays against a copy of the settings: the coins it pays, the tutorials it
    // shows and anything else it saves are dropped with the copy when the trial ends.
    if (!PlayersStore()) PlayersStore() = engine::SwapSettings(engine::MakeMemoryCopy(engine::Settings()));
    Trial() = trial;
}

const LevelTrial* CurrentTrial() {
    return Trial() ? &*Trial() : nullptr;
}

bool EndLevelTrial() {
    if (!Trial()) return false;
    void (*back)() = Trial()->back;
    Trial().reset();
    GiveBackPlayersStore();
    if (back) back();
    return true;
}

void DropLevelTrial() {
    Trial().reset();
    GiveBackPlayersStore();
}

// The shared generator, so --seed reproduces the boards and the moves.
std::mt19937& RulesRandom() {
    return engine::SharedRandom();
}
void SeedRules(std::uint32_t seed) {
    engine::SeedRandom(seed);
}

LevelSeeds DrawLevelSeeds() {
    LevelSeeds seeds;
    // The board seed is drawn first; swapping the two draws would change the levels a given --seed
    // reproduces.
    seeds.board = static_cast<std::uint32_t>(RulesRandom()());
    seeds.rules = static_cast<std::uint32_t>(RulesRandom()());
    return seeds;
}

void SetSeedsForNextScreen(LevelSeeds seeds) {
    NextSeeds() = seeds;
}

std::optional<LevelSeeds> TakeSeedsForNextScreen() {
    std::optional<LevelSeeds> taken = NextSeeds();
    NextSeeds().reset();
    return taken;
}

void SetBoardForNextScreen(board::Board board) {
    NextBoard() = std::move(board);
}

std::optional<board::Board> TakeBoardForNextScreen() {
    std::optional<board::Board> taken = std::move(NextBoard());
    // Moving out of an optional leaves it engaged, so without this reset the next screen would
    // take a moved-from board.
    NextBoard().reset();
    return taken;
}

bool PopupOfOtherClassOpen() {
    return RateUsState().isRateUsPopup || (g_tutorialHooks.isOpen && g_tutorialHooks.isOpen());
}

void SetTutorialHooks(const TutorialHooks& hooks) {
    g_tutorialHooks = hooks;
}
const TutorialHooks& Tutorial() {
    return g_tutorialHooks;
}
void OpenTutorialIndex(PlayArea& area) {
    if (g_tutorialHooks.openIndex) g_tutorialHooks.openIndex(area);
}

}  // namespace play
