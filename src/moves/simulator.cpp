/*
 * Plays whole levels with a bot on a virtual clock and sums the results per level. One game seeds
 * its board, rules and bot from a single number, then alternates between choosing a tap and
 * running the clock until nothing is scheduled, until the level ends or stalls. A run numbers its
 * games level by level, and worker threads claim them in chunks from a shared atomic counter. Each
 * game's seed comes from its level and game number rather than its thread or shard, so the split
 * does not change the results. Workers count into private summaries and merge them once, under a
 * lock.
 */
#include "src/moves/simulator.h"

#include "src/board/construction.h"
#include "src/moves/invariants.h"
#include "src/moves/move_cycle.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

namespace moves {

// The seed fills the high 32 bits and the level starts at bit 20, leaving the bits below to the
// game: level 3, game 5 gives a low word of 3 * 1048576 + 5 = 3145733.
std::uint32_t GameSeed(std::uint32_t seed, int level, int game) {
    // splitmix-style mixing of the three numbers
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^ (static_cast<std::uint64_t>(level) << 20) ^
                      static_cast<std::uint64_t>(game);
    z += 0x9e3779b97f4a7c15ull;
    // Unsigned 64-bit products wrap by definition, so the seeds are the same on every platform.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

GameResult PlayGame(const board::LevelRecord& record, const GameOptions& options) {
    GameResult result;
    const int levelNumber = options.levelNumber > 0 ? options.levelNumber : record.level;
    // Board, rules and bot each draw from their own seed: 7 gives 7, 8 and 9. A replay stores only
    // the first two, because the bot's draws are already settled in the recorded taps.
    std::mt19937 construction(options.seed);
    board::Board b = board::ConstructBoard(record, levelNumber, construction, !options.packLevel);
    // Taken before any move, so every check is given the cell count of the freshly built board.
    const int cells = b.CellCount();
    MoveRules rules(b, options.seed + 1u);
    VirtualClock clock;
    MoveCycle cycle(rules, clock);
    Bot bot(options.policy, options.seed + 2u, options.playOuts);
    std::unique_ptr<LookaheadBot> planner;
    if (options.policy == Policy::Lookahead)
        planner = std::make_unique<LookaheadBot>(options.seed + 2u, options.budget);
    if (options.checkInvariants) {
        cycle.onCheckLast = [&](Outcome outcome) {
            if (outcome != Outcome::Ready && outcome != Outcome::Won && outcome != Outcome::OutOfMoves)
                return;
            // Keeps the first 20 faults of a game and drops the rest, so a board that fails after
            // every move cannot grow the list without bound.
            for (std::string& f : CheckEndOfMove(rules, cells))
                if (result.faults.size() < 20) result.faults.push_back(std::move(f));
        };
    }
    Replay& replay = result.replay;
    if (options.record) {
        replay.level = levelNumber;
        replay.catalogueLevel = record.level;
        replay.boardSeed = options.seed;
        replay.rulesSeed = options.seed + 1u;
    }
    // Runs once on each way out, after `stalled` is set, because a stall takes precedence over the
    // phase when the replay's result is chosen. With 25 moves in the record and 7 left, 18 were
    // used.
    auto finish = [&] {
        result.won = cycle.Phase() == CyclePhase::Won;
        result.movesUsed = record.moves - b.movesLeft;
        result.movesLeft = result.won ? b.movesLeft : 0;
        if (!options.record) return;
        replay.end.result = result.stalled                            ? ReplayResult::Stalled
                            : result.won                              ? ReplayResult::Won
                            : cycle.Phase() == CyclePhase::OutOfMoves ? ReplayResult::Lost
                                                                      : ReplayResult::Abandoned;
        replay.end.movesLeft = b.movesLeft;
        replay.end.goalsLeft = GoalsLeft(b);
        replay.end.board = BoardHash(b);
        replay.faults = result.faults;
    };
    cycle.StartLevel(0.f);
    // A move is a handful of steps; a board that keeps re-colouring or blasting by itself for this
    // long is stuck.
    constexpr int kStepLimit = 20000;
    // StartLevel's scheduled work has to play out before the first tap. The limit applies to each
    // call, so every tap gets a fresh 20000 steps, and a queue that empties on exactly the last
    // one still counts as settled.
    if (!clock.RunUntilIdle(kStepLimit)) {
        result.stalled = true;
        finish();
        return result;
    }
    while (cycle.Phase() == CyclePhase::Ready) {
        const int cell = planner ? planner->ChooseTap(b) : bot.ChooseTap(b);
        if (cell < 0) {
            result.stalled = true;
            break;
        }
        // Recorded before the tap is made, while the clock still shows the moment of the tap. The
        // board hash is filled in once the clock has run.
        if (options.record) {
            ReplayInput tap;
            tap.time = clock.Now();
            tap.cell = cell;
            replay.inputs.push_back(tap);
        }
        cycle.Tap(cell, planner ? planner->ChoiceFor(cell, b) : bot.ChoiceFor(cell, b));
        ++result.taps;
        const bool settled = clock.RunUntilIdle(kStepLimit);
        if (options.record) replay.inputs.back().board = BoardHash(b);
        if (!settled) {
            result.stalled = true;
            break;
        }
    }
    finish();
    return result;
}

std::vector<LevelSummary> SimulateLevels(const std::vector<board::LevelRecord>& records, int games,
                                         std::uint32_t seed, Policy policy, int jobs) {
    RunOptions run;
    run.policy = policy;
    run.jobs = jobs;
    return SimulateLevels(records, games, seed, run);
}

// Rows are matched by position and `level` is left alone, so `into` must already have its rows: an
// empty one stays empty.
void AddSummaries(std::vector<LevelSummary>& into, const std::vector<LevelSummary>& shard) {
    for (std::size_t i = 0; i < into.size() && i < shard.size(); ++i) {
        into[i].games += shard[i].games;
        into[i].wins += shard[i].wins;
        into[i].movesUsedSum += shard[i].movesUsedSum;
        into[i].movesLeftSum += shard[i].movesLeftSum;
        into[i].stalls += shard[i].stalls;
    }
}

std::vector<LevelSummary> SimulateLevels(const std::vector<board::LevelRecord>& records, int games,
                                         std::uint32_t seed, const RunOptions& run,
                                         const std::function<void(const RunProgress&)>& progress,
                                         const FaultHandler& onFault) {
    std::vector<LevelSummary> summaries(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) summaries[i].level = records[i].level;
    const long shards = std::max(1, run.shards);
    const long shard = std::clamp<long>(run.shard, 0, shards - 1);
    // Place k is game k % games of record k / games. With 10 places and 4 shards, shard 1 plays 1,
    // 5 and 9, so its total is (10 - 1 + 3) / 4 = 3.
    const long runGames = static_cast<long>(records.size()) * games;
    // The shard's games are run places shard, shard + shards, ...; the workers take them by their
    // number within the shard.
    const long total = runGames > shard ? (runGames - shard + shards - 1) / shards : 0;
    // Per level, how many of the shard's games are still to be played.
    std::vector<std::atomic<int>> left(records.size());
    for (long k = shard; k < runGames; k += shards) left[static_cast<std::size_t>(k / games)].fetch_add(1);
    // A level with no games in this shard is never counted down by a worker, so it starts as done;
    // otherwise levelsDone could not reach levelsTotal.
    int emptyLevels = 0;
    for (const std::atomic<int>& l : left) emptyLevels += l.load() == 0;
    std::atomic<long> next{0};
    std::atomic<long> done{0};
    std::atomic<int> levelsDone{emptyLevels};
    std::mutex merge;
    std::mutex faults;
    constexpr long kChunk = 16;

    auto worker = [&] {
        std::vector<LevelSummary> local(records.size());
        for (;;) {
            // Each fetch_add claims a chunk no other worker gets. With a total of 40 the starts
            // are 0, 16 and 32, the last chunk is cut to 8 games, and a later start ends the
            // worker.
            const long start = next.fetch_add(kChunk);
            if (start >= total) break;
            const long end = std::min(total, start + kChunk);
            for (long j = start; j < end; ++j) {
                const long k = shard + j * shards;
                const std::size_t li = static_cast<std::size_t>(k / games);
                const int game = static_cast<int>(k % games);
                GameOptions options;
                options.policy = run.policy;
                options.budget = run.budget;
                options.seed = GameSeed(seed, records[li].level, game);
                options.record = options.checkInvariants = static_cast<bool>(onFault);
                options.packLevel = run.packLevels;
                const GameResult r = PlayGame(records[li], options);
                // The handler runs under its own lock, so a slow one holds up only workers that
                // also have a faulty game. The order of calls depends on thread timing.
                if (onFault && (r.stalled || !r.faults.empty())) {
                    std::lock_guard<std::mutex> lock(faults);
                    onFault(r);
                }
                local[li].Count(r);
                // Counted game by game, so that the games and levels a report shows go together.
                done.fetch_add(1);
                // fetch_sub returns the count before the subtraction, so exactly one worker sees 1
                // and counts the level as done.
                if (left[li].fetch_sub(1) == 1) levelsDone.fetch_add(1);
            }
        }
        // The sums are of whole numbers, which a double holds exactly at this size, so the order
        // in which workers merge does not matter.
        std::lock_guard<std::mutex> lock(merge);
        AddSummaries(summaries, local);
    };

    auto report = [&] {
        RunProgress p;
        p.gamesDone = done.load();
        p.gamesTotal = total;
        p.levelsDone = levelsDone.load();
        p.levelsTotal = static_cast<int>(records.size());
        progress(p);
    };
    // The calling thread is a worker too, so 4 jobs start 3 pool threads, and 1 or fewer start
    // none.
    const int threads = std::max(1, run.jobs);
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    if (progress) {
        // The calling thread reports while the others play, then joins in.
        std::thread reporter([&] {
            // This thread only reports and plays no games. It is joined before the final report,
            // so calls to `progress` never overlap.
            while (done.load() < total) {
                report();
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
        worker();
        reporter.join();
        // `done` reaches `total` before the last worker has merged, so only these joins make the
        // summaries complete.
        for (std::thread& t : pool) t.join();
        report();
    } else {
        worker();
        for (std::thread& t : pool) t.join();
    }
    return summaries;
}

}  // namespace moves
