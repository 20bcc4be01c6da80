#pragma once
// The play screen's side of the move rules: it runs the move cycle on the engine's scheduler and
// turns every effect the rules report into sprites, motions and sounds on the screen.

#include <memory>

namespace moves {
class MoveCycle;
}

namespace play {

class PlayArea;

class RulesLink {
  public:
    explicit RulesLink(PlayArea& area);
    ~RulesLink();
    RulesLink(const RulesLink&) = delete;
    RulesLink& operator=(const RulesLink&) = delete;

    // The level intro's end: the first end-of-move check after `delay`, which settles the board
    // and makes it ready.
    void ScheduleFirstCheck(float delay);
    // A tap on `cell` of a ready board (the first unmarked cell under the touch). True when a move
    // started: a path of chains, or a booster. A chain with no partner shakes and costs nothing.
    bool Tap(int cell);

    // Steps run so far (tests).
    int StepsRun() const;
    // The cycle itself, for the hint tools and the add-moves offer.
    moves::MoveCycle& Cycle();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace play
