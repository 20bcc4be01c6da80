#pragma once
// The play screen's entries of the --open list (src/app/named_screens.h).

#include <functional>

namespace play {

class PlayArea;

// Runs `then` once the level intro is over and the board has settled (takes taps): the moment a
// screen opened by name sets up its popup or tool.
void WhenBoardSettled(PlayArea& area, std::function<void(PlayArea&)> then);

// Adds the entries to the list (linkloop::InstallNamedScreens calls it as the game starts).
void InstallNamedPlayScreens();

}  // namespace play
