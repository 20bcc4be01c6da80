#include "src/moves/lookahead_bot.h"

#include "src/moves/move_cycle.h"

#include <algorithm>

namespace moves {

using board::Board;

namespace {

// A won play-out is worth more the more moves it leaves (fewer moves spent is less risk), a lost
// one (out of moves) is worth far less than any unfinished one.
constexpr double kPerMoveLeft = 30.0;
constexpr double kLoss = -1000.0;
// Taps a play-out may make after the first, wrong taps included (they spend no move).
constexpr int kTapLimit = 3 * LookaheadBot::kDepth;

}  // namespace

LookaheadBot::LookaheadBot(std::uint32_t seed, int budget)
    : random_(seed),
      budget_(std::max(1, budget)),
      ranker_(Policy::Greedy, seed ^ 0x5bd1e995u, 1),
      rollout_(Policy::Greedy, seed ^ 0x27d4eb2fu, 1) {}

double LookaheadBot::PlayOut(const Board& b, const RankedTap& tap, std::uint32_t seed) {
    ++playOuts_;
    playBoard_ = b;
    if (!rules_ || rulesSlots_ != b.Slots || rulesPitch_ != b.CellPitch) {
        rules_ = std::make_unique<MoveRules>(playBoard_, seed);
        rulesSlots_ = b.Slots;
        rulesPitch_ = b.CellPitch;
    } else {
        rules_->Reseed(seed);
    }
    clock_.Clear();
    MoveCycle cycle(*rules_, clock_);
    cycle.ForceReady();
    const bool chain = b.Cells[static_cast<std::size_t>(tap.cell)].IsChain();
    cycle.Tap(tap.cell, chain ? &tap.choice : nullptr);
    clock_.RunUntilIdle(2000);
    const int movesAtStart = b.movesLeft;
    for (int taps = 0; cycle.Phase() == CyclePhase::Ready && taps < kTapLimit; ++taps) {
        if (movesAtStart - playBoard_.movesLeft > kDepth) break;
        const int cell = rollout_.ChooseTap(playBoard_);
        if (cell < 0) break;
        cycle.Tap(cell, rollout_.ChoiceFor(cell, playBoard_));
        if (!clock_.RunUntilIdle(2000)) break;
    }
    clock_.Clear();  // nothing may run later on a cycle that is gone
    const bool won = cycle.Phase() == CyclePhase::Won;
    double score = PlayOutScore(b, playBoard_, won);
    if (won) score += kPerMoveLeft * playBoard_.movesLeft;
    if (cycle.Phase() == CyclePhase::OutOfMoves) score += kLoss;
    return score;
}

int LookaheadBot::ChooseTap(const Board& b) {
    lastChoiceCell_ = -1;
    const std::vector<RankedTap>& ranked = ranker_.Rank(b);
    if (ranked.empty()) return -1;
    std::size_t best = 0;
    const std::size_t candidates = std::min<std::size_t>(ranked.size(), kCandidates);
    if (candidates > 1) {
        // Every candidate meets the same refills (the same seeds), so their play-outs differ by
        // the tap alone.
        const int each = std::max(1, budget_ / static_cast<int>(candidates));
        seeds_.resize(static_cast<std::size_t>(each));
        for (std::uint32_t& s : seeds_) s = random_();
        double bestScore = -1e18;
        for (std::size_t i = 0; i < candidates; ++i) {
            double sum = 0;
            for (const std::uint32_t seed : seeds_) sum += PlayOut(b, ranked[i], seed);
            // A quarter of the ranking's value, as the greedy bot adds: what no play-out scores
            // (where a booster lies, the path's length) still tips an even call.
            const double score = sum / static_cast<double>(seeds_.size()) + 0.25 * ranked[i].value;
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
    }
    lastChoice_ = ranked[best].choice;
    lastChoiceCell_ = ranked[best].cell;
    return lastChoiceCell_;
}

const board::TapChoice* LookaheadBot::ChoiceFor(int cell, const Board& b) const {
    if (cell != lastChoiceCell_ || cell < 0 || !b.Cells[static_cast<std::size_t>(cell)].IsChain() ||
        lastChoice_.wrong)
        return nullptr;
    return &lastChoice_;
}

}  // namespace moves
