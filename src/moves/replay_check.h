#pragma once
// Plays a replay again from the rules alone, on a virtual clock, and says whether it ends as it
// did: every input is made once the board has settled after the one before, as on the screen, and
// the board after each input is compared with the hash the replay holds for it.

#include "src/moves/replay.h"

#include <functional>
#include <string>
#include <vector>

namespace moves {

struct ReplayCheck {
    bool matched = false;
    // The first input after which the board differs from the recorded one; -1 when none does.
    int firstDifference = -1;
    std::string message;              // one line: what matched, or where and how it parted
    std::vector<std::string> faults;  // end-of-move faults found on the way (invariants)
    ReplayEnd end;                    // how this run ended
    int inputsPlayed = 0;
};

// `show` (may be empty) sees the board when the level has settled (index -1) and after each
// input that was played (its index).
ReplayCheck CheckReplay(const Replay& replay, const std::vector<board::LevelRecord>& catalogue,
                        const std::function<void(int, const board::Board&)>& show = {});

}  // namespace moves
