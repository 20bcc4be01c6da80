#include "src/play/play_setup.h"

#include "engine/random.h"
#include "src/app/rate_us_popup.h"

namespace play {

namespace {
std::optional<board::Board>& NextBoard() {
    static std::optional<board::Board> next;
    return next;
}
TutorialHooks g_tutorialHooks;
}  // namespace

// The shared generator, so --seed reproduces the boards and the moves.
std::mt19937& RulesRandom() {
    return engine::SharedRandom();
}
void SeedRules(std::uint32_t seed) {
    engine::SeedRandom(seed);
}

void SetBoardForNextScreen(board::Board board) {
    NextBoard() = std::move(board);
}

std::optional<board::Board> TakeBoardForNextScreen() {
    std::optional<board::Board> taken = std::move(NextBoard());
    NextBoard().reset();
    return taken;
}

bool PopupOfOtherClassOpen() {
    return isRateUsPopup || (g_tutorialHooks.isOpen && g_tutorialHooks.isOpen());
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
