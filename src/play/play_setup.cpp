#include "src/play/play_setup.h"

namespace play {

namespace {
std::mt19937& Generator() {
    static std::mt19937 generator(std::random_device{}());
    return generator;
}
std::optional<board::Board>& NextBoard() {
    static std::optional<board::Board> next;
    return next;
}
bool (*g_otherPopupCheck)() = nullptr;
}  // namespace

std::mt19937& RulesRandom() { return Generator(); }
void SeedRules(std::uint32_t seed) { Generator().seed(seed); }

void SetBoardForNextScreen(board::Board board) { NextBoard() = std::move(board); }

std::optional<board::Board> TakeBoardForNextScreen() {
    std::optional<board::Board> taken = std::move(NextBoard());
    NextBoard().reset();
    return taken;
}

bool PopupOfOtherClassOpen() { return g_otherPopupCheck && g_otherPopupCheck(); }
void SetOtherPopupCheck(bool (*check)()) { g_otherPopupCheck = check; }

}  // namespace play
