#pragma once
// Whole games of a level played by a bot on a virtual clock, through the same move cycle the play
// screen runs: taps only on a ready board; running out of moves is a loss (the add-moves offer is
// never taken).

#include "src/board/level_record.h"
#include "src/moves/bot.h"
#include "src/moves/lookahead_bot.h"
#include "src/moves/replay.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace moves {

struct GameResult {
    bool won = false;
    int movesUsed = 0;
    int movesLeft = 0;                // at the win; 0 on a loss
    int taps = 0;                     // taps the bot made (wrong taps included)
    bool stalled = false;             // the cycle never settled or the bot found nothing to tap
    std::vector<std::string> faults;  // end-of-move faults, when checking
    Replay replay;                    // the game as a replay, when asked for (catalogue left empty)
};

struct GameOptions {
    Policy policy = Policy::Greedy;
    std::uint32_t seed = 1;
    bool checkInvariants = false;
    int levelNumber = 0;                        // the level number played; 0 uses the record's own
    int playOuts = Bot::kGreedyPlayOuts;        // greedy: taps played out before choosing (1: ranking only)
    int budget = LookaheadBot::kDefaultBudget;  // lookahead: play-outs per move
    bool record = false;                        // fill GameResult::replay
    bool packLevel = false;                     // a level pack's level: its number names no shaped board
};

GameResult PlayGame(const board::LevelRecord& record, const GameOptions& options);

struct LevelSummary {
    int level = 0;
    int games = 0;
    int wins = 0;
    double movesUsedSum = 0;
    double movesLeftSum = 0;  // over wins
    int stalls = 0;

    // One more game of this level counted in.
    void Count(const GameResult& r) {
        ++games;
        wins += r.won ? 1 : 0;
        movesUsedSum += r.movesUsed;
        if (r.won) movesLeftSum += r.movesLeft;
        stalls += r.stalled ? 1 : 0;
    }

    double WinRate() const { return games ? static_cast<double>(wins) / games : 0.0; }
    double MovesUsedMean() const { return games ? movesUsedSum / games : 0.0; }
    double MovesLeftMean() const { return wins ? movesLeftSum / wins : 0.0; }
};

// The seed of game `game` of `level` in a run seeded with `seed`: every game of a run differs, and
// a run with the same seed repeats exactly, however the games are shared out between threads.
std::uint32_t GameSeed(std::uint32_t seed, int level, int game);

// A game in which something went wrong (it stalled, or an end-of-move check failed), with its
// replay. Called on one thread at a time.
using FaultHandler = std::function<void(const GameResult&)>;

// How a run is played. A run split into `shards` plays, in shard `shard` (0-based), the games whose
// place in the run (level by level, game by game) leaves `shard` when divided by `shards`; each
// game keeps its seed, so the shards together play exactly the games of the whole run.
struct RunOptions {
    Policy policy = Policy::Greedy;
    int jobs = 1;
    int budget = LookaheadBot::kDefaultBudget;
    int shard = 0;
    int shards = 1;
    bool packLevels = false;  // the records are a level pack's (see GameOptions::packLevel)
};

// How far a run has come.
struct RunProgress {
    long gamesDone = 0;
    long gamesTotal = 0;  // of this shard
    int levelsDone = 0;   // levels whose games (of this shard) are all played
    int levelsTotal = 0;
};

// Plays `games` games of each record (those of the run's shard) on `run.jobs` threads.
// `progress` (may be empty) is called now and then, and once at the end. With `onFault`, every
// game is also checked after each move and recorded, and the faulty ones are handed over.
std::vector<LevelSummary> SimulateLevels(const std::vector<board::LevelRecord>& records, int games,
                                         std::uint32_t seed, const RunOptions& run,
                                         const std::function<void(const RunProgress&)>& progress = {},
                                         const FaultHandler& onFault = {});
// The same, unsharded, with the default budget.
std::vector<LevelSummary> SimulateLevels(const std::vector<board::LevelRecord>& records, int games,
                                         std::uint32_t seed, Policy policy, int jobs);

// Adds one shard's summaries into a run's, level by level (the same levels in the same order).
void AddSummaries(std::vector<LevelSummary>& into, const std::vector<LevelSummary>& shard);

}  // namespace moves
