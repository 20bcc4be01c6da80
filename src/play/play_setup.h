#pragma once
// Process-wide set-up of the play screens: the rules' random engine (seedable with --seed), a
// board handed to the next play screen instead of the level's own (scenario tests), and the
// flags of the popups of other classes that silence the play screen's touches.

#include <cstdint>
#include <optional>
#include <random>

#include "src/board/board.h"

namespace play {

// The generator of every rules draw (board construction, and the seed of the move rules' own
// generator). Never used for looks.
std::mt19937& RulesRandom();
void SeedRules(std::uint32_t seed);

// The next play screen built takes this board (its level members, cells and moves) in place of the
// one it would construct; used once.
void SetBoardForNextScreen(board::Board board);
std::optional<board::Board> TakeBoardForNextScreen();

// The tutorial or the rate-us popup is open over the play screen: it handles its own touches.
bool PopupOfOtherClassOpen();
void SetOtherPopupCheck(bool (*check)());

}  // namespace play
