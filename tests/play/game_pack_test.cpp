// The desktop game playing a level pack (--levels): through the home and play screens from the
// pack's first level, its progress under the pack's own key, the main game's level untouched; a
// pack with faults lists them and starts nothing.

#include <gtest/gtest.h>

#include "engine/settings_store.h"
#include "tests/common/game_process.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using testing_support::ReadAll;
using testing_support::RunGame;
using testing_support::Scratch;

// Level 1 is quick to win or lose: few moves, small goals. Level 2 cannot be won in its moves, so
// the pack's saved level says how level 1 ended.
constexpr char kPack[] = R"({"format": 1, "id": "e2e", "name": "End To End", "levels": [
{"level": 1, "moves": 14, "cols": 7, "rows": 8, "colours": [0, 1, 2, 3], "goals": [[0, 6], [6, 2]], "balloons": [10, 12]},
{"level": 2, "moves": 14, "cols": 8, "rows": 9, "colours": [0, 1, 2, 3, 4], "goals": [[1, 100], [2, 100]]}
]})";

TEST(GamePack, AutoplayPlaysThePackFromItsFirstLevelAndKeepsItsOwnProgress) {
    const fs::path dir = Scratch("linkloop-pack");
    const fs::path data = dir / "data";
    std::ofstream(dir / "pack.json") << kPack;
    // The main game is at level 30 before the pack is played.
    ASSERT_EQ(RunGame({"--headless", "--level", "30", "--data-dir", data.string(), "--quit-after", "10"}), 0);

    ASSERT_EQ(RunGame({"--headless", "--autoplay", "--levels", (dir / "pack.json").string(), "--seed", "3",
                       "--data-dir", data.string(), "--quit-after", "100"}),
              0);
    const std::string log = ReadAll(data / "linkloop.log");
    EXPECT_NE(log.find("autoplay: level 1, tap 1 "), std::string::npos) << log;
    const bool won = log.find("play: level 1 won") != std::string::npos;
    const bool lost = log.find("play: level 1 failed") != std::string::npos;
    EXPECT_TRUE(won || lost) << log;
    EXPECT_EQ(log.find("autoplay: level 30"), std::string::npos);

    auto settings = engine::OpenSettingsFile((data / "settings.db").string());
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetInt("LevelNumber"), 30);
    EXPECT_EQ(settings->GetInt("Pack_e2e_LevelNumber"), won ? 2 : 0);
    settings.reset();
    fs::remove_all(dir);
}

TEST(GamePack, APackWithFaultsStartsNothing) {
    const fs::path dir = Scratch("linkloop-bad-pack");
    std::string broken = kPack;
    broken.replace(broken.find("\"moves\": 14"), 11, "\"moves\": 99");
    std::ofstream(dir / "pack.json") << broken;
    EXPECT_EQ(RunGame({"--headless", "--levels", (dir / "pack.json").string(), "--data-dir",
                       (dir / "data").string(), "--quit-after", "2"}),
              2);
    EXPECT_FALSE(fs::exists(dir / "data" / "settings.db"));
    fs::remove_all(dir);
}

}  // namespace
