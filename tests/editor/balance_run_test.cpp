// "Balance" on a worker thread gives the figures linkloop-tool simulate prints for the same pack
// level, seed and number of games.

#include "src/editor/balance_run.h"

#include "src/board/level_pack.h"
#include "src/editor/pack_file.h"
#include "tests/common/tool_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Plays the same two levels through several routes and requires equal figures from each. TwoLevels
// parses the pack once per test; RunToEnd plays one level on a worker and hands back its summary.
// The first test saves that pack to a file for the command-line tool, and the last plays the
// levels again in steps. Level, seed, policy and number of games must match on both sides, or the
// figures have no reason to agree. Cancelling is checked in both ways of running.
board::LevelPack TwoLevels() {
    const board::PackLoad load = board::ReadLevelPack(R"({"format": 1, "id": "bal", "name": "Bal", "levels": [
{"level": 1, "moves": 20, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[0, 10], [6, 3]], "balloons": [10, 11, 12]},
{"level": 2, "moves": 16, "cols": 7, "rows": 9, "colours": [0, 1, 2, 3, 4], "goals": [[1, 25], [7, 6]], "boxes": {"5": [20, 21, 22, 23, 24, 25]}}
]})");
    EXPECT_TRUE(load.Ok());
    return load.pack;
}

// Polls from the test's thread while the games are played elsewhere, and reads the summary only
// once Finished says the run is over.
moves::LevelSummary RunToEnd(const board::LevelRecord& record, int games, std::uint32_t seed,
                             moves::Policy policy) {
    editor::BalanceRun run(record, games, seed, policy);
    int lastDone = 0;
    while (!run.Finished()) {
        // The count may grow between this check and the next line's reading. That is harmless,
        // since the later reading becomes the floor for the next round.
        EXPECT_GE(run.GamesDone(), lastDone);
        lastDone = run.GamesDone();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(run.GamesDone(), games);
    return run.Summary();
}

TEST(BalanceRun, GivesTheToolsFiguresForTheSameLevelSeedAndGames) {
    const board::LevelPack pack = TwoLevels();
    const fs::path path = fs::temp_directory_path() / ("balance-" + std::to_string(getpid()) + ".json");
    std::string error;
    // The tool reads this file, so a failed save must end the test here and not show up later as
    // differing figures.
    ASSERT_TRUE(editor::SavePackFile(pack, path.string(), error)) << error;
    const struct {
        moves::Policy policy;
        const char* name;
        int games;
    } bots[] = {{moves::Policy::Greedy, "greedy", 24}, {moves::Policy::Lookahead, "lookahead", 4}};
    for (const auto& bot : bots) {
        for (int level : {1, 2}) {
            SCOPED_TRACE(bot.name);
            // Levels are numbered from 1 but stored from 0, so level 2 is levels[1].
            const moves::LevelSummary mine =
                RunToEnd(pack.levels[static_cast<std::size_t>(level - 1)], bot.games, 11, bot.policy);
            // The tool is given --jobs 3, which RunToEnd has no counterpart for, so equal figures
            // also mean that option does not change them.
            const testing_support::ToolRun tool = testing_support::RunProgram(
                LINKLOOP_TOOL, "simulate --level " + std::to_string(level) + " --games " +
                                   std::to_string(bot.games) + " --seed 11 --jobs 3 --policy " + bot.name +
                                   " --file '" + path.string() + "'");
            ASSERT_EQ(tool.exitCode, 0) << tool.output;
            // RunProgram joins standard error to the output, so a stray warning would make this
            // parse throw.
            const nlohmann::json line = nlohmann::json::parse(tool.output);
            EXPECT_EQ(line["level"], level);
            EXPECT_EQ(line["wins"], mine.wins);
            // Compared exactly, with no tolerance: the printed number has to read back as the very
            // value computed here.
            EXPECT_EQ(line["winRate"], mine.WinRate());
            EXPECT_EQ(line["movesUsedMean"], mine.MovesUsedMean());
            EXPECT_EQ(line["movesLeftMean"], mine.MovesLeftMean());
        }
    }
    fs::remove(path);
}

TEST(BalanceRun, StopsWhenCancelledOrDestroyed) {
    const board::LevelPack pack = TwoLevels();
    // So many games that the cancel comes long before the last one.
    editor::BalanceRun run(pack.levels[0], 100000, 3);
    run.Cancel();
    while (!run.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LT(run.GamesDone(), 100000);
    // A cancelled run still has a usable summary, and it covers exactly the games counted as done.
    EXPECT_EQ(run.Summary().games, run.GamesDone());
    // Destroying a run that is still playing joins its worker after the current game.
    { editor::BalanceRun running(pack.levels[1], 100000, 4); }
}

// Without a worker (the browser page) the run is played a slice per frame: the same games in the
// same order, so the same figures as on the worker; a slice plays at least one game, so a run
// ends however short the slices; a cancelled run ends at once.
TEST(BalanceRun, ByStepsGivesTheWorkersFigures) {
    const board::LevelPack pack = TwoLevels();
    for (const moves::Policy policy : {moves::Policy::Greedy, moves::Policy::Lookahead}) {
        const int games = policy == moves::Policy::Greedy ? 24 : 3;
        for (const auto& record : pack.levels) {
            const moves::LevelSummary onWorker = RunToEnd(record, games, 11, policy);
            editor::BalanceRun stepped(record, games, 11, policy, editor::BalanceRun::Runs::BySteps);
            EXPECT_EQ(stepped.GamesDone(), 0);  // nothing plays until a step
            int steps = 0;
            while (!stepped.Finished()) {
                const int before = stepped.GamesDone();
                // A slice of zero length still plays one game, and no more than one, so 24 games
                // take 24 steps.
                stepped.Step(0);
                ++steps;
                EXPECT_EQ(stepped.GamesDone(), before + 1);
                // Ends the test if the run never finishes: with 24 games the 25th step fails here,
                // where an EXPECT would let the loop go on for ever.
                ASSERT_LE(steps, games);
            }
            EXPECT_EQ(steps, games);
            const moves::LevelSummary mine = stepped.Summary();
            EXPECT_EQ(mine.games, onWorker.games);
            EXPECT_EQ(mine.wins, onWorker.wins);
            EXPECT_EQ(mine.WinRate(), onWorker.WinRate());
            EXPECT_EQ(mine.MovesLeftMean(), onWorker.MovesLeftMean());
            EXPECT_EQ(mine.MovesUsedMean(), onWorker.MovesUsedMean());
            stepped.Step(10);  // a finished run plays no more
            EXPECT_EQ(stepped.GamesDone(), games);
        }
    }
    editor::BalanceRun long_run(pack.levels[0], 100000, 3, moves::Policy::Greedy,
                                editor::BalanceRun::Runs::BySteps);
    // Long enough for at least one game, far too short for 100000, so the cancel below meets a run
    // that is partly played.
    long_run.Step(0.01);
    const int played = long_run.GamesDone();
    EXPECT_GE(played, 1);
    EXPECT_LT(played, 100000);
    long_run.Cancel();
    EXPECT_TRUE(long_run.Finished());
    // A cancelled run must ignore further steps, however long, or its summary would change after
    // it was reported finished.
    long_run.Step(1);
    EXPECT_EQ(long_run.GamesDone(), played);
    EXPECT_EQ(long_run.Summary().games, played);
}

}  // namespace
