// Simulated play on one core: moves per second with the greedy policy on a mid-catalogue level,
// the time for 1,000 whole games of one level, and what a copy of a board costs.
#include "src/board/construction.h"
#include "src/board/level_data.h"
#include "src/moves/simulator.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

const board::LevelRecord& Level(int number) {
    for (const board::LevelRecord& r : board::BuiltInCatalogue())
        if (r.level == number) return r;
    return board::BuiltInCatalogue().front();
}

// One iteration is one game; the moves counter gives moves per second. The second argument is the
// number of taps the greedy bot plays out before it chooses (1: its static ranking alone). Games
// differ a lot in length and board, so every run plays the same 400 games (seeds 0 to 399): runs
// of two builds compare the same work.
void BM_GreedyGames(benchmark::State& state) {
    const board::LevelRecord& record = Level(static_cast<int>(state.range(0)));
    const int playOuts = static_cast<int>(state.range(1));
    std::uint32_t game = 0;
    long moves = 0;
    for (auto _ : state) {
        moves::GameOptions options;
        options.seed = moves::GameSeed(1, record.level, static_cast<int>(game++));
        options.playOuts = playOuts;
        const moves::GameResult r = moves::PlayGame(record, options);
        moves += r.taps;
        benchmark::DoNotOptimize(r.won);
    }
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GreedyGames)
    ->Args({60, moves::Bot::kGreedyPlayOuts})
    ->Args({112, moves::Bot::kGreedyPlayOuts})
    ->Args({175, moves::Bot::kGreedyPlayOuts})
    ->Args({112, 1})
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);

// 1,000 games of one level on one thread, as `simulate --level N --games 1000 --jobs 1` plays them.
void BM_ThousandGames(benchmark::State& state) {
    const std::vector<board::LevelRecord> one{Level(static_cast<int>(state.range(0)))};
    for (auto _ : state) {
        const auto summary = moves::SimulateLevels(one, 1000, 1, moves::Policy::Greedy, 1);
        benchmark::DoNotOptimize(summary.front().wins);
    }
}
BENCHMARK(BM_ThousandGames)->Arg(112)->Unit(benchmark::kMillisecond)->Iterations(3);

// What a board copy costs: into a board that already has its storage (as the play-outs copy the
// board before each one), and into a new one.
void BM_BoardCopy(benchmark::State& state) {
    const board::LevelRecord& record = Level(static_cast<int>(state.range(0)));
    std::mt19937 construction(7);
    const board::Board original = board::ConstructBoard(record, record.level, construction);
    board::Board copy = original;
    for (auto _ : state) {
        copy = original;
        benchmark::DoNotOptimize(copy.Cells.data());
    }
}
BENCHMARK(BM_BoardCopy)->Arg(112);

void BM_BoardCopyFresh(benchmark::State& state) {
    const board::LevelRecord& record = Level(static_cast<int>(state.range(0)));
    std::mt19937 construction(7);
    const board::Board original = board::ConstructBoard(record, record.level, construction);
    for (auto _ : state) {
        board::Board copy = original;
        benchmark::DoNotOptimize(copy.Cells.data());
    }
}
BENCHMARK(BM_BoardCopyFresh)->Arg(112);

}  // namespace
