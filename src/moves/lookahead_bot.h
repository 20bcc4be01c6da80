#pragma once
// The lookahead player: it plans a few moves ahead, as a skilled player does. Of the taps the greedy
// ranking likes best it plays each out many times through the real move cycle, every play-out a
// few moves deep (the later moves by the greedy ranking), with refills from its own generator, and
// taps the one whose play-outs ended best on average. docs/bot.md describes it.

#include "src/board/board.h"
#include "src/board/path_choice.h"
#include "src/moves/bot.h"
#include "src/moves/move_rules.h"
#include "src/moves/step_scheduler.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace moves {

class LookaheadBot {
  public:
    // Play-outs per move when none is asked for.
    static constexpr int kDefaultBudget = 64;
    // How many of the best-ranked taps are weighed against each other.
    static constexpr int kCandidates = 4;
    // Moves a play-out runs after the tap it tries.
    static constexpr int kDepth = 5;

    // `budget`: play-outs per move, shared out evenly between the candidates (at least one each).
    LookaheadBot(std::uint32_t seed, int budget = kDefaultBudget);
    LookaheadBot(const LookaheadBot&) = delete;
    LookaheadBot& operator=(const LookaheadBot&) = delete;

    // The cell to tap on a ready board; -1 when nothing can be tapped.
    int ChooseTap(const board::Board& board);
    // The path choice the last ChooseTap made for `cell` on the unchanged board; null when none.
    const board::TapChoice* ChoiceFor(int cell, const board::Board& board) const;

    // Play-outs run so far (all choices), for the report's time per play-out.
    long PlayOuts() const { return playOuts_; }

  private:
    double PlayOut(const board::Board& board, const RankedTap& tap, std::uint32_t seed);

    std::mt19937 random_;  // the bot's own: the play-outs' refills come from it, never the game's
    int budget_;
    Bot ranker_;   // the greedy ranking of the board being decided
    Bot rollout_;  // the greedy ranking playing the later moves of a play-out
    board::Board playBoard_;
    std::unique_ptr<MoveRules> rules_;  // on playBoard_, reseeded per play-out
    std::vector<board::Point> rulesSlots_;
    float rulesPitch_ = 0.f;
    VirtualClock clock_;
    std::vector<std::uint32_t> seeds_;
    board::TapChoice lastChoice_;
    int lastChoiceCell_ = -1;
    long playOuts_ = 0;
};

}  // namespace moves
