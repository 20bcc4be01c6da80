#pragma once
// The play screen's entries of the --open list (src/app/named_screens.h).

#include <functional>

namespace play {

class PlayArea;

// Runs `then` once the level intro is over and the board has settled (takes taps): the moment a
// screen opened by name sets up its popup or tool.
void WhenBoardSettled(PlayArea& area, std::function<void(PlayArea&)> then);

// Makes sure the entries are in the list; the game library has them from load time on.
void InstallNamedPlayScreens();

}  // namespace play
