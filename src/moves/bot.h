#pragma once
// Players for the simulator and the fuzzer. They look at a ready board and name the cell to tap,
// as a player would: only chains that have a touching chain of their colour, and boosters.
// docs/bot.md describes the greedy policy.

#include "src/board/board.h"
#include "src/board/path_choice.h"

#include <cstdint>
#include <random>
#include <vector>

namespace moves {

enum class Policy { Greedy, Random };

// Cells a player could tap with effect: chains with a touching chain of their kind, and boosters.
std::vector<int> SensibleTaps(const board::Board& board);

// The greedy policy's value of tapping `cell` (higher is better); exposed for the tests.
double GreedyValue(const board::Board& board, int cell);
// The same, also giving the path choice a chain tap makes (left alone for a booster).
double GreedyValue(const board::Board& board, int cell, board::TapChoice& choice);

class Bot {
public:
    // The greedy policy plays out its best few taps before it chooses (docs/bot.md).
    static constexpr int kGreedyPlayOuts = 3;

    Bot(Policy policy, std::uint32_t seed, int playOuts = kGreedyPlayOuts)
        : policy_(policy), random_(seed), lookahead_(playOuts) {}
    // The cell to tap on a ready board; -1 when nothing can be tapped.
    int ChooseTap(const board::Board& board);
    // The path choice the last ChooseTap found for `cell` on the unchanged `board`, so the tap
    // need not search again; null when there is none.
    const board::TapChoice* ChoiceFor(int cell, const board::Board& board) const;

private:
    Policy policy_;
    std::mt19937 random_;  // the bot's own: it never touches the rules' randomness
    int lookahead_ = 0;    // greedy: how many of the best taps are played out on a copy first
    board::TapChoice lastChoice_;
    int lastChoiceCell_ = -1;
    board::Board playOutBoard_;  // the play-outs' copy of the board, its storage kept between them
};

}  // namespace moves
