#pragma once
// `linkloop --replay FILE`: a recorded level played again on the real play screen (see
// replay_playback.cpp). The desktop start hands this loader to the run function.

#include <memory>
#include <string>

#include "src/app/replay_hooks.h"

namespace play {

// Reads and checks `file` against the built-in catalogue; nullptr with `error` (one line) when it
// cannot be played.
std::unique_ptr<linkloop::ReplayPlayback> LoadScreenReplay(const std::string& file, bool headless,
                                                           std::string& error);

}  // namespace play
