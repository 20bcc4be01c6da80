#pragma once
// The move cycle: which step follows which and after what delay. A tap on a chain runs TouchBlast
// 0.1 s later, a booster BoostBlast 1.0 s later; every blast is followed by DropChain after 0.9 s,
// the drop by GenerateNumber after 0.7 s (cells fell) or 0.4 s, that by CheckLast after 0.35 s.
// CheckLast ends the move or starts the next round (fan flight: BoostBlast after 1.15 s; automatic
// blast: TouchBlast after 0.1 s; re-colouring: CheckLast after 1.0 s).

#include "src/moves/move_rules.h"
#include "src/moves/step_scheduler.h"

#include <functional>

namespace moves {

enum class CyclePhase {
    Starting,    // waiting for the level's first CheckLast
    Ready,       // taps are accepted
    Resolving,   // a move runs
    Won,         // the level-complete popup is open
    OutOfMoves,  // the add-moves popup is open
};

class MoveCycle {
  public:
    MoveCycle(MoveRules& rules, StepScheduler& scheduler) : rules_(rules), scheduler_(scheduler) {}

    // The level start: the first CheckLast after `delay` seconds settles the board and makes it ready.
    void StartLevel(float delay = 0.f);
    // A board tap on `cell` (the first unmarked cell under the touch).
    TapResult Tap(int cell, const board::TapChoice* known = nullptr);
    // The hint tools: take out the cells the caller put into MoveList (marked), after `delay`.
    void StartBoostBlast(float delay);
    // For a copy of a board that is already ready (the bot's play-outs): take taps at once.
    void ForceReady() { phase_ = CyclePhase::Ready; }
    // The add-moves offer taken: the moves are set and CheckLast runs at once, which ends ready
    // (or re-colours, or blasts a run first).
    void ResumeWithMoves(int moves);

    CyclePhase Phase() const { return phase_; }
    Outcome LastOutcome() const { return lastOutcome_; }
    int CheckLastRuns() const { return checkLastRuns_; }

    // Called after every CheckLast, with its outcome (the fuzzer checks the board there).
    std::function<void(Outcome)> onCheckLast;

  private:
    void Schedule(Next next);
    void Run(Step step);

    MoveRules& rules_;
    StepScheduler& scheduler_;
    CyclePhase phase_ = CyclePhase::Starting;
    Outcome lastOutcome_ = Outcome::Ready;
    int checkLastRuns_ = 0;
};

}  // namespace moves
