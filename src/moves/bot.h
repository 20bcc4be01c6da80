#pragma once
// Players for the simulator and the fuzzer. They look at a ready board and name the cell to tap,
// as a player would: only chains that have a touching chain of their colour, and boosters.
// docs/bot.md describes the greedy policy.

#include "src/board/board.h"
#include "src/board/path_choice.h"
#include "src/moves/move_rules.h"
#include "src/moves/step_scheduler.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace moves {

enum class Policy { Greedy, Random, Lookahead };

// Cells a player could tap with effect: chains with a touching chain of their kind, and boosters.
std::vector<int> SensibleTaps(const board::Board& board);

struct TouchingPairs;

// The greedy policy's value of tapping `cell` (higher is better); exposed for the tests.
double GreedyValue(const board::Board& board, int cell);
// The same, also giving the path choice a chain tap makes (left alone for a booster).
double GreedyValue(const board::Board& board, int cell, board::TapChoice& choice);
// The same with the board's touching pairs already listed (the bot lists them once per choice).
// `known`, when given, is the path choice already made for `cell` on a board where its group was
// the same.
double GreedyValue(const board::Board& board, int cell, board::TapChoice& choice, const TouchingPairs* near,
                   const board::TapChoice* known = nullptr);

// The touching pairs of same-colour chains on a board, as the greedy bot lists them.
struct CellPair {
    int a, b;         // a < b
    bool near;        // within touching distance by the bot's measure
    bool touch;       // touching by the board's
    bool sameChains;  // both chains of one colour
};

struct TouchingPairs {
    std::vector<int> first;  // per cell, where its partners start in `partners` (size cells + 1)
    std::vector<int> partners;
    std::vector<int> nearFirst;  // the same for all cells within touching distance, any kinds
    std::vector<int> near;
    std::vector<int> groupFirst;  // same-kind chains touching by the board's measure
    std::vector<int> groupPartners;
    std::vector<int> pathGroup;    // per cell, its group by that measure; -1 for others
    std::vector<int> memberFirst;  // per group, where its members (in cell order) start
    std::vector<int> members;
    std::vector<int> stack;
    std::vector<int> fill;  // buffers for building them
    std::vector<float> xs, ys;
    std::vector<int> square, head, next;  // cells by square of the board
};

// A tap with its greedy value and, for a chain, the path it takes.
struct RankedTap {
    double value;
    int cell;
    board::TapChoice choice;
};

// What a move played on a copy of `before` earned by the time the copy reached `after`: goal units
// (10 or 30 points each), egg stages gained while birds are wanted, 1000 for a win, and half the
// value of every booster left on `after` (docs/bot.md).
double PlayOutScore(const board::Board& before, const board::Board& after, bool won);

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
    // The greedy ranking of every sensible tap on a ready board, best first; one tap stands for a
    // group of two or three. Empty when nothing can be tapped. Valid until the next call.
    const std::vector<RankedTap>& Rank(const board::Board& board);

  private:
    Policy policy_;
    std::mt19937 random_;  // the bot's own: it never touches the rules' randomness
    int lookahead_ = 0;    // greedy: how many of the best taps are played out on a copy first
    board::TapChoice lastChoice_;
    int lastChoiceCell_ = -1;
    board::Board playOutBoard_;  // the play-outs' copy of the board, its storage kept between them

    // The rules the play-outs run on playOutBoard_, kept from choice to choice while the slots stay
    // the same: `like` holds the seed of a choice, `runner` starts each play-out from it. A copied
    // or moved bot makes its own (they refer to this bot's board).
    struct PlayOutRules {
        std::unique_ptr<MoveRules> like;
        std::unique_ptr<MoveRules> runner;
        std::vector<board::Point> slots;  // the slots they were made for
        float pitch = 0.f;
        PlayOutRules() = default;
        PlayOutRules(const PlayOutRules&) {}
        PlayOutRules& operator=(const PlayOutRules&) {
            like.reset();
            runner.reset();
            slots.clear();
            return *this;
        }
    };
    PlayOutRules playOutRules_;
    VirtualClock playOutClock_;

    // The touching pairs and their buffers, kept between choices.
    TouchingPairs touching_;
    std::vector<CellPair> pairs_;
    std::vector<int> randomTaps_;
    std::vector<RankedTap> ranked_;
    // The path choices of the last choice's chain taps, by cell, with the group each was made in.
    struct KnownPath {
        bool valid = false;
        std::vector<float> group;
        board::TapChoice choice;
    };
    std::vector<KnownPath> knownPaths_;
    std::vector<float> groupState_;
    board::TapChoice smallChoice_;  // a small group's path choice, made without a search
};

}  // namespace moves
