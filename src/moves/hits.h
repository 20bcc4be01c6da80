#pragma once
// What a hit does to a cell, read from the kind table: the one reading of the hit rules that the
// move rules act on and the bot values moves by.

#include "src/board/board.h"
#include "src/board/kind_table.h"

namespace moves {

enum class HitFrom {
    Path,     // a path blasted beside the cell
    Booster,  // a booster whose area covers the cell
};

enum class HitResult {
    None,       // not hit
    Breaks,     // taken out by this one hit
    Bounces,    // hit and stays, sending a goal unit each time
    NextState,  // steps on to its next state and stays
    LastState,  // its last hit: taken out, freeing its goal unit
};

// What a hit from `from` does to `cell`; `chainColour` is the path's colour. Marks and the once
// per blast of a bouncing cell are the caller's to check.
inline HitResult HitOn(const board::Cell& cell, HitFrom from, int chainColour) {
    const board::ObstacleKind* k = board::FindObstacleKind(cell.tag);
    if (!k || !k->onCell) return HitResult::None;
    if (from == HitFrom::Booster) {
        if (!k->boosterHits) return HitResult::None;
    } else if (k->pathHit == board::PathReach::None) {
        return HitResult::None;
    } else if (k->pathHit == board::PathReach::SameColour) {
        // The kind's last colour matches a path of every colour.
        const int colour = cell.state;
        if (colour != chainColour && colour != k->lastState - k->firstState) return HitResult::None;
    }
    if (k->hits == 0) return HitResult::Bounces;
    if (k->hits == 1) return HitResult::Breaks;
    return cell.state + 1 < k->hits ? HitResult::NextState : HitResult::LastState;
}

}  // namespace moves
