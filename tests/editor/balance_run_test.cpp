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

board::LevelPack TwoLevels() {
    const board::PackLoad load = board::ReadLevelPack(R"({"format": 1, "id": "bal", "name": "Bal", "levels": [
{"level": 1, "moves": 20, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[0, 10], [6, 3]], "balloons": [10, 11, 12]},
{"level": 2, "moves": 16, "cols": 7, "rows": 9, "colours": [0, 1, 2, 3, 4], "goals": [[1, 25], [7, 6]], "boxes": {"5": [20, 21, 22, 23, 24, 25]}}
]})");
    EXPECT_TRUE(load.Ok());
    return load.pack;
}

moves::LevelSummary RunToEnd(const board::LevelRecord& record, int games, std::uint32_t seed,
                             moves::Policy policy) {
    editor::BalanceRun run(record, games, seed, policy);
    int lastDone = 0;
    while (!run.Finished()) {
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
    ASSERT_TRUE(editor::SavePackFile(pack, path.string(), error)) << error;
    const struct {
        moves::Policy policy;
        const char* name;
        int games;
    } bots[] = {{moves::Policy::Greedy, "greedy", 24}, {moves::Policy::Lookahead, "lookahead", 4}};
    for (const auto& bot : bots) {
        for (int level : {1, 2}) {
            SCOPED_TRACE(bot.name);
            const moves::LevelSummary mine =
                RunToEnd(pack.levels[static_cast<std::size_t>(level - 1)], bot.games, 11, bot.policy);
            const testing_support::ToolRun tool = testing_support::RunProgram(
                LINKLOOP_TOOL, "simulate --level " + std::to_string(level) + " --games " +
                                   std::to_string(bot.games) + " --seed 11 --jobs 3 --policy " + bot.name +
                                   " --file '" + path.string() + "'");
            ASSERT_EQ(tool.exitCode, 0) << tool.output;
            const nlohmann::json line = nlohmann::json::parse(tool.output);
            EXPECT_EQ(line["level"], level);
            EXPECT_EQ(line["wins"], mine.wins);
            EXPECT_EQ(line["winRate"], mine.WinRate());
            EXPECT_EQ(line["movesUsedMean"], mine.MovesUsedMean());
            EXPECT_EQ(line["movesLeftMean"], mine.MovesLeftMean());
        }
    }
    fs::remove(path);
}

TEST(BalanceRun, StopsWhenCancelledOrDestroyed) {
    const board::LevelPack pack = TwoLevels();
    editor::BalanceRun run(pack.levels[0], 100000, 3);
    run.Cancel();
    while (!run.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_LT(run.GamesDone(), 100000);
    EXPECT_EQ(run.Summary().games, run.GamesDone());
    // Destroying a run that is still playing joins its worker after the current game.
    { editor::BalanceRun running(pack.levels[1], 100000, 4); }
}

}  // namespace
